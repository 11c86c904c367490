#include "game/core/Clothes.h"

#include <memory>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "game/dressing/DressingStageController.h"

namespace {

// Every submesh's triangles in one list, in order: a touch shape counts them all alike.
void JoinTriangles(const hl::Mesh& mesh, std::vector<uint32_t>& out) {
    size_t indices = 0;
    for (const auto& submesh : mesh.submeshes) indices += submesh.size();
    out.reserve(indices);
    for (const auto& submesh : mesh.submeshes) out.insert(out.end(), submesh.begin(), submesh.end());
}

}  // namespace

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
    // Each garment shown for the first time bakes its own shape: it costs the heap the shape,
    // its positions and one triangle list (in a list of one), nothing else of the mesh.
    auto baked = std::make_shared<hl::Mesh>();
    renderer->BakePositions(baked->positions);
    if (renderer->mesh) JoinTriangles(*renderer->mesh, baked->submeshes.emplace_back());
    shape->SetSharedMesh(nullptr);
    shape->SetSharedMesh(std::move(baked));
    // The refresh is timed, so the garment may have been taken off meanwhile.
    isActive = isActiveAndEnabled();
}
