#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "game/core/AnotherModelManager.h"
#include "game/dressing/ClothesManager.h"
#include "game/run/Dollar.h"
#include "game/run/Enemy.h"
#include "game/run/MovementController.h"
#include "tests/support/RunStage.h"

using hl::Input;
using hl::World;

namespace {

struct RunSoakCase {
    int32_t level;
    int32_t startingMoney;
    uint32_t seed;  // the test's own draws of the finger's path, not the game's
};

void PrintTo(const RunSoakCase& c, std::ostream* os) { *os << "level " << c.level << ", cash " << c.startingMoney; }

// The game's own track and levels, steered by a seeded finger that presses, sweeps from side
// to side and lets go. Every frame until the run ends: the designer stays on the floor, her
// cash is never below 0 and is what the registry shows, it moves only by what she touched this
// frame, each hire is booked once, and every price tag tells whether she can afford its model.
class RunSoakTest : public hl::test::RunStage, public ::testing::WithParamInterface<RunSoakCase> {
protected:
    static constexpr float kRunLimitSeconds = 90.0f;

    // What touching things has done so far, by object.
    struct Touched {
        std::set<const TrackPickup*> notes, hazards;
        size_t hired = 0;
    };
    static Touched Now() {
        Touched t;
        for (const Dollar* note : World::Get().FindObjectsOfType<Dollar>(true))
            if (note->boxCollider && !note->boxCollider->enabled()) t.notes.insert(note);
        for (const Enemy* hazard : World::Get().FindObjectsOfType<Enemy>(true))
            if (hazard->boxCollider && !hazard->boxCollider->enabled()) t.hazards.insert(hazard);
        t.hired = AnotherModelManager::instance->activeAnotherModels.size();
        return t;
    }
    static bool Ended() {
        return World::Get().activeScene() != scenes::kRun || !UIController::instance || UIController::instance->notAgainFailed ||
               !GameManager::instance->leftAndRightFree;
    }

    // The finger's next move: mostly sweeping towards a drawn x, now and then lifted or set down.
    void MoveFinger() {
        std::uniform_int_distribution<int> percent(0, 99);
        if (!down_) {
            if (percent(rng) < 30) {
                down_ = true;
                at_ = {std::uniform_real_distribution<float>(0.1f, 0.9f)(rng) * hl::Screen::width(), 0.3f * hl::Screen::height()};
                Input::FeedDown(at_);
            }
            return;
        }
        if (percent(rng) < 3) {
            down_ = false;
            Input::FeedUp();
            return;
        }
        if (percent(rng) < 10) target_ = std::uniform_real_distribution<float>(-0.2f, 1.2f)(rng) * hl::Screen::width();
        at_.x += std::clamp(target_ - at_.x, -60.0f, 60.0f);
        Input::FeedMove(at_);
    }

    std::mt19937 rng{GetParam().seed};
    bool down_ = false;
    glm::vec2 at_{0.0f};
    float target_ = 0.0f;
};

TEST_P(RunSoakTest, EveryFrameTheRunKeepsItsBooks) {
    const RunSoakCase& c = GetParam();
    GameManager::SessionStarted = true;
    GameManager::SetLevel(c.level);
    GameManager::SetStartingMoney(c.startingMoney);
    Load(hl::content::RunContent::Load(hl::content::RunContent::DataDir()));
    TapToStart();
    Frames(1);
    Touched before = Now();
    int32_t cash = Runner().totalMoney;
    ASSERT_EQ(cash, c.startingMoney);
    int frames = 0, checked = 0;
    std::map<std::string, int> events;
    for (; frames < static_cast<int>(kRunLimitSeconds / kDt) && !Ended(); ++frames) {
        MoveFinger();
        Frames(1);
        if (World::Get().activeScene() != scenes::kRun) break;
        SCOPED_TRACE("frame " + std::to_string(frames));
        const float side = MovementController::instance->transform().localPosition().x;
        ASSERT_LE(std::abs(side), MovementController::kMaxSideOffset);
        const int32_t now = Runner().totalMoney;
        ASSERT_GE(now, 0);
        ASSERT_EQ(AnotherModelManager::totalMoney, now);

        // What changed the cash this frame; with gains and losses in one frame the order is open.
        const Touched after = Now();
        int64_t gained = 0, lost = 0;
        for (const TrackPickup* note : after.notes)
            if (!before.notes.count(note)) gained += note->value, ++events["notes"];
        for (const TrackPickup* hazard : after.hazards)
            if (!before.hazards.count(hazard)) lost += hazard->value, ++events["hazards"];
        const auto& registry = AnotherModelManager::instance->activeAnotherModels;
        for (size_t i = before.hired; i < after.hired; ++i) {
            lost += registry[i]->value;
            ++events["hires"];
            EXPECT_LT(registry[i]->value, cash) << registry[i]->gameObject().name << " hired for more than the cash";
        }
        if (gained == 0 || lost == 0) {
            EXPECT_EQ(now, static_cast<int32_t>(std::max<int64_t>(0, cash + gained - lost)));
            ++checked;
        }
        std::set<const AnotherModel*> seen;
        for (const hl::Ref<AnotherModel>& hired : registry) {
            EXPECT_TRUE(seen.insert(hired.get()).second) << hired->gameObject().name << " booked twice";
            EXPECT_FALSE(hired->gameObject().GetComponent<hl::BoxCollider>()->enabled()) << "a hired model can be touched again";
        }
        for (const hl::Ref<AnotherModel>& model : ClothesManager::instance->anotherModels) {
            if (!model || model->tags.size() < 2) continue;
            const bool affordable = model->value < now;
            EXPECT_EQ(model->tags[0]->activeSelf(), affordable) << model->gameObject().name << " at " << model->value;
            EXPECT_EQ(model->tags[1]->activeSelf(), !affordable) << model->gameObject().name << " at " << model->value;
        }
        cash = now;
        before = after;
        if (HasFailure()) break;
    }
    EXPECT_TRUE(Ended()) << "the run neither ended nor failed in " << kRunLimitSeconds << " s";
    EXPECT_GT(checked, frames / 2);
    EXPECT_GT(events["notes"] + events["hazards"] + events["hires"], 0) << "she touched nothing";
}

INSTANTIATE_TEST_SUITE_P(Levels, RunSoakTest,
                         ::testing::Values(RunSoakCase{4, 148, 128}, RunSoakCase{6, 222, 144}, RunSoakCase{9, 33, 163}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
