/*
 * Registers each collider from the base constructor, when the derived shape does not exist yet.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsScene.h"

namespace hl {

Collider::Collider() { PhysicsScene::Get().Add(*this); }

Collider::~Collider() = default;

}  // namespace hl
