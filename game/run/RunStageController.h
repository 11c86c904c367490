#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "game/run/Level.h"

class AnotherModel;

// The run stage's set-up: turns the one fixed track into the current level. Picks
// the level definition by the saved level index, hides the gate groups it leaves out,
// prices the models, may turn gates single or rotate the obstacles, places the runner
// and has the outfit generator dress every model still shown. Its live instance is
// what tells the other stage code that the run stage is running.
class RunStageController : public hl::Component, public hl::LastCreated<RunStageController> {
public:
    // The models standing at one gate, in editor order; a pair names each other as neighbours.
    struct GateGroup {
        std::vector<hl::Ref<AnotherModel>> anotherModels;
    };

    static constexpr int32_t kOpeningLevels = 3;          // level indices served by allLevels
    static constexpr int32_t kSingleGateDraw = 3;         // a draw of this from [0, 4) hides a gate's first model
    static constexpr int32_t kSingleGateDrawBound = 4;
    static constexpr float kSingleGateMaxX = 0.95f;       // a single gate's model stands within ±this local X
    static constexpr float kRunnerStartY = 0.5f;


    int32_t rnd = 0;                                      // cursor of the obstacle rotation
    std::vector<hl::Ref<hl::GameObject>> obstacles;       // entry i is hidden with gate group i
    std::vector<hl::Ref<hl::GameObject>> obstaclePositions;  // the slots shuffled obstacles go to
    std::vector<hl::Ref<AnotherModel>> maxAnotherModels;  // every gate model; hidden groups' leave it
    std::vector<Level> allLevels;                         // level indices 0, 1, 2
    std::vector<Level> allLevelsGeneral;                  // repeating from index 3 on
    Level activeLevel;                                    // chosen at start
    std::vector<GateGroup> gateGroup;                     // nearest first: the first ones are left out

    // The definition for a level index, or none when its list is empty.
    std::optional<Level> LevelFor(int32_t levelIndex) const;
    // Lays the track out for one definition; called from Start.
    void SetLevel(const Level& level);
    // Rotates the obstacles over their slots by a random start.
    void SetObstacle();

    void Awake() override;
    void Start() override;

private:
    // The level for the saved index laid out, and its start reported.
    void OpenLevel();
    void HideLeftOutGroups(const Level& level);
    void PriceWithSingleGates(const Level& level);
    void PriceEveryModel(const Level& level);
    static void Price(AnotherModel& model, const Level& level);
    static void PlaceRunner(const Level& level);
};

// The name the stages, the bot and the tests look the run set-up up by.
using Part1Controller = RunStageController;
