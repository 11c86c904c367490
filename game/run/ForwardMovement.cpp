/*
 * Steps its object along its own forward axis; without a session, its move flag or a
 * MovementController, the step is skipped.
 */
#include "game/run/ForwardMovement.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/run/MovementController.h"

void ForwardMovement::Awake() { ClaimInstance(); }

void ForwardMovement::Move(float deltaTime) {
    const GameManager* session = GameManager::instance.get();
    const MovementController* controller = MovementController::instance.get();
    if (session == nullptr || !session->move || controller == nullptr) return;
    // At speed 2.1 a 0.02 s step covers 0.042 units.
    transform().Translate(transform().forward() * deltaTime * controller->speed);
}
