/*
 * Plays the note's burst and switches off its mesh and collider, so it vanishes and is not
 * collected twice.
 */
#include "game/run/Dollar.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

void Dollar::Hit() {
    if (hl::ParticleSystem* burst = particleSystem.get()) burst->Play();
    if (hl::MeshRenderer* mesh = meshRenderer.get()) mesh->SetEnabled(false);
    if (hl::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
}
