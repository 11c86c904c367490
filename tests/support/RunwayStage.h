#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/runtime/World.h"
#include "game/core/Vocabulary.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/dressing/ClothesManager.h"
#include "game/runway/Juri.h"
#include "game/runway/RunwayStageController.h"
#include "game/ui/LevelCompleted.h"
#include "tests/support/DressedModels.h"
#include "tests/support/RunStage.h"

namespace hl::test {

// Plays the real runway scene in process, on models the test hires itself: they wait
// under a fresh registry, dressed as the dressing room leaves them, with the outfit
// generator holding the average accuracy. Stepping and clicks as in RunStage.
class RunwayStage : public RunStage {
protected:
    using DressedModels = test::DressedModels;
    static int32_t BottomOf(int i) { return DressedModels::BottomOf(i); }
    static bool WearsTop(int i) { return DressedModels::WearsTop(i); }
    static int32_t ColourwayOf(int i) { return DressedModels::ColourwayOf(i); }
    static std::vector<AnotherModel*> Hire(int count, float accuracyPercent = 0.0f) {
        return DressedModels::Hire(count, accuracyPercent);
    }

    // Loads scene 3 and runs its first frame.
    void OpenRunway() {
        content::RegisterScenes();
        World::Get().LoadScene(scenes::kRunway);
        Frames(2);
    }

    static AnotherModelManager& registry() { return *World::Get().FindObjectOfType<AnotherModelManager>(true); }
    static Part3Controller& Show() { return *Part3Controller::instance; }
    static AnotherModel& Slot(size_t i) { return *Show().anotherModels[i]; }
    static Juri& Member(size_t i) { return *Show().listOfAllJuri[i]; }
    static bool Scored(const Juri& member) { return member.boardAtHand->activeSelf(); }
    // The reward panel's fade: 0 until the jury show's end opens it.
    static float PanelAlpha() { return Ui().levelCompleted->gameObject().GetComponent<CanvasGroup>()->alpha; }
    // Runs until the jury has scored and the reward panel is opening.
    bool RunToPanel(float limit = 30.0f) {
        return RunUntil([] { return PanelAlpha() > 0.0f; }, limit);
    }
    static UIController& Ui() { return *UIController::instance; }
};

}  // namespace hl::test
