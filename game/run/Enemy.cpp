/*
 * Hides the hazard, switches off its collider so one touch costs her once, and plays the puff.
 */
#include "game/run/Enemy.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

void Enemy::Hit() {
    if (hl::MeshRenderer* mesh = meshRenderer.get()) mesh->SetEnabled(false);
    if (hl::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
    if (hl::ParticleSystem* puff = particleSystem.get()) puff->Play();
}
