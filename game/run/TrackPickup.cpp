/*
 * Retires a touched pickup by disabling its mesh and box while its object stays active; a missing
 * part is skipped.
 */
#include "game/run/TrackPickup.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

void TrackPickup::Hit() {
    if (hl::MeshRenderer* mesh = meshRenderer.get()) mesh->SetEnabled(false);
    if (hl::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
    if (hl::ParticleSystem* particles = particleSystem.get()) particles->Play();
}
