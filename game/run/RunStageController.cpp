/*
 * Lays out the track for the saved level index. Start hands the runner her cash, then OpenLevel
 * looks up a definition and SetLevel applies it. The order in SetLevel matters: leaving groups out
 * also removes their models from maxAnotherModels, the list PriceEveryModel walks, and the outfit
 * generator comes last, when it is settled which models are shown. Random draws decide single
 * gates, prices and the obstacle rotation, so adding or moving a draw changes the ones after it.
 */
#include "game/run/RunStageController.h"

#include <algorithm>

#include "engine/runtime/Rounding.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/services/MakerClient.h"
#include "game/core/AnotherModel.h"
#include "game/core/GameManager.h"
#include "game/core/Show.h"
#include "game/dressing/ClothesManager.h"
#include "game/run/FashionDesigner.h"

namespace {

// A saved level index below 0 (a hand-edited save) still picks an entry.
size_t CycleIndex(int64_t index, size_t count) {
    const int64_t n = static_cast<int64_t>(count);
    // The remainder keeps the sign of the index, so n is added and the remainder taken again: -1
    // with 3 entries gives -1, then 2, the last entry. The count must not be zero, which LevelFor
    // checks first.
    return static_cast<size_t>(((index % n) + n) % n);
}

}  // namespace

std::optional<Level> RunStageController::LevelFor(int32_t levelIndex) const {
    if (levelIndex < kOpeningLevels) {
        if (allLevels.empty()) return std::nullopt;
        return allLevels[CycleIndex(levelIndex, allLevels.size())];
    }
    if (allLevelsGeneral.empty()) return std::nullopt;
    // The general list starts over from its own entry 0: with 4 entries, index 3 picks entry 0 and
    // index 8 picks 5 % 4 = 1.
    return allLevelsGeneral[CycleIndex(int64_t{levelIndex} - kOpeningLevels, allLevelsGeneral.size())];
}

void RunStageController::Awake() {
    ClaimInstance();
    GameManager::GenerateSeed();
}

// The runner takes her starting cash before the models are priced: each price tag
// shows whether that cash covers it.
void RunStageController::Start() {
    if (FashionDesigner* runner = FashionDesigner::instance.get()) runner->TakeStartingCash();
    OpenLevel();
}

void RunStageController::OpenLevel() {
    const int32_t levelIndex = GameManager::Level();
    const std::optional<Level> level = LevelFor(levelIndex);
    if (!level) {
        hl::Log::Error("run set-up: no level definition for level index {}; the track stays as laid out", levelIndex);
        // activeLevel keeps its defaults and no level start is reported.
        return;
    }
    SetLevel(*level);
    activeLevel = *level;
    // Reported levels count from 1, so index 0 goes out as 1; the saturating add keeps the largest
    // index from overflowing.
    hl::MakerClient::LevelStarted(hl::SaturatingAdd(levelIndex, 1));
}

void RunStageController::SetLevel(const Level& level) {
    HideLeftOutGroups(level);
    if (level.isRandom)
        PriceWithSingleGates(level);
    else
        PriceEveryModel(level);
    PlaceRunner(level);
    if (level.isObstacleShuffle) SetObstacle();
    if (ClothesManager* generator = ClothesManager::instance.get()) generator->SetModels();
}

void RunStageController::HideLeftOutGroups(const Level& level) {
    // With 10 groups and a gateCount of 6, groups 0 to 3 are left out. A gateCount equal to or
    // above the group count makes this zero or negative and hides nothing; the signed 64-bit type
    // is what allows that.
    const int64_t leftOut = static_cast<int64_t>(gateGroup.size()) - level.gateCount;
    for (int64_t i = 0; i < leftOut; ++i) {
        const auto index = static_cast<size_t>(i);
        // In a shuffled level the obstacles all stay, because SetObstacle deals out the whole
        // list.
        if (!level.isObstacleShuffle && index < obstacles.size()) Show(obstacles[index], false);
        for (const hl::Ref<AnotherModel>& model : gateGroup[index].anotherModels) {
            if (AnotherModel* m = model.get()) m->gameObject().SetActive(false);
            std::erase(maxAnotherModels, model);
        }
    }
}

// Walks every group, hidden ones included: their draws and single gates count too,
// so a level's layout is the same whichever groups it shows.
void RunStageController::PriceWithSingleGates(const Level& level) {
    int32_t singleGates = 0;
    for (const GateGroup& group : gateGroup) {
        bool pending = false;
        for (size_t j = 0; j < group.anotherModels.size(); ++j) {
            AnotherModel* model = group.anotherModels[j].get();
            // Drawn for each model, though the result matters just for the first of a group, where
            // one value in four hides her and makes the next model the single one.
            const int32_t draw = hl::Random::Range(0, kSingleGateDrawBound);
            // Up to singleGateMaxCount + 1 single gates, compared without the + 1 that INT32_MAX would overflow.
            if (draw == kSingleGateDraw && j == 0 && singleGates <= level.singleGateMaxCount) {
                if (model) model->gameObject().SetActive(false);
                pending = true;
                continue;
            }
            if (pending) {
                // Drawn before the null test, so an unset model still uses up this draw.
                const float x = hl::Random::Range(-kSingleGateMaxX, kSingleGateMaxX);
                if (model) {
                    glm::vec3 local = model->transform().localPosition();
                    local.x = x;
                    model->transform().SetLocalPosition(local);
                    model->isSingleGate = true;
                }
                // Counted once the remaining model is reached, not when the first is hidden. With
                // singleGateMaxCount 2 the test passes at counts 0, 1 and 2, giving up to three
                // single gates.
                ++singleGates;
            }
            if (model) Price(*model, level);
            pending = false;
        }
    }
}

// Goes by the pruned list, so models of left-out groups take no draw here, unlike in
// PriceWithSingleGates.
void RunStageController::PriceEveryModel(const Level& level) {
    for (const hl::Ref<AnotherModel>& model : maxAnotherModels)
        if (AnotherModel* m = model.get()) Price(*m, level);
}

void RunStageController::Price(AnotherModel& model, const Level& level) {
    // The upper bound is exclusive: base 100 with bounds 10 and 20 gives 110 to 119. SetPrice is
    // passed no number, so the value has to be stored first.
    model.value = level.gateMoneyMinValue + hl::Random::Range(level.decreaseMoneyValueMin, level.decreaseMoneyValueMax);
    model.SetPrice();
}

void RunStageController::PlaceRunner(const Level& level) {
    if (FashionDesigner* runner = FashionDesigner::instance.get())
        runner->transform().SetPosition({0.0f, kRunnerStartY, level.fashionDesginerZPos});
}

// Keeps the obstacles' cyclic order and changes just the starting one: with 4 obstacles and a
// start of 2, slots 0 to 3 receive obstacles 2, 3, 0 and 1.
void RunStageController::SetObstacle() {
    const int32_t count = static_cast<int32_t>(obstacles.size());
    rnd = hl::Random::Range(0, count);
    for (int32_t i = 0; i < count; ++i) {
        hl::GameObject* obstacle = obstacles[static_cast<size_t>(rnd)].get();
        const hl::GameObject* slot =
            static_cast<size_t>(i) < obstaclePositions.size() ? obstaclePositions[static_cast<size_t>(i)].get() : nullptr;
        // An obstacle whose slot is missing stays where it stands, and the cursor still moves on
        // so later pairs keep their match.
        if (obstacle && slot) obstacle->transform().SetPosition(slot->transform().position());
        ++rnd;
        if (rnd > count - 1) rnd = 0;
    }
}
