/*
 * Claims the room's instance on waking and, on request, activates the leading slot models, each
 * animator among them getting its own drawn speed.
 */
#include "game/dressing/DressingRoomHandler.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/dressing/DressingStageController.h"

void DressingRoomHandler::Awake() { ClaimInstance(); }

void DressingRoomHandler::OpenModels(int count) {
    // The count is raised to zero before the unsigned cast, since a negative one would turn huge
    // and show every slot: with three slots, -1 shows none and 5 shows three.
    const size_t shown = std::min(static_cast<size_t>(std::max(count, 0)), anotherModels.size());
    for (size_t i = 0; i < shown; ++i) {
        AnotherModel* model = anotherModels[i].get();
        if (model == nullptr) continue;
        model->gameObject().SetActive(true);
        if (hl::Animator* animator = model->animator.get())
            animator->speed = hl::Random::Range(Part2Controller::kPlaybackSpeedMin, Part2Controller::kPlaybackSpeedMax);
    }
}
