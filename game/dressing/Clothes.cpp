#include "game/core/Clothes.h"

#include <memory>

#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "game/dressing/DressingStageController.h"

void Clothes::Awake() {
    firstPos = transform().localPosition();
    if (isCloth) return;
    meshRenderer = gameObject().GetComponent<hl::SkinnedMeshRenderer>();
    collider = gameObject().GetComponent<hl::MeshCollider>();
}

void Clothes::OnEnable() { isActive = true; }

void Clothes::OnDisable() { isActive = false; }

void Clothes::Start() {
    // The touch shape follows the posed model only where garments are dragged.
    if (Part2Controller::instance && !isCloth) Invoke(&Clothes::UpdateCollider, kColliderRefreshDelay);
}

void Clothes::UpdateCollider() {
    if (isCloth) return;
    hl::SkinnedMeshRenderer* renderer = meshRenderer.get();
    hl::MeshCollider* shape = collider.get();
    if (!renderer || !shape) return;
    auto baked = std::make_shared<hl::Mesh>();
    renderer->BakeMesh(*baked);
    shape->SetSharedMesh(nullptr);
    shape->SetSharedMesh(std::move(baked));
    // The refresh is timed, so the garment may have been taken off meanwhile.
    isActive = isActiveAndEnabled();
}
