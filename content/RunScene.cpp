#include "content/CoreObjects.h"
#include "content/OutfitObjects.h"
#include "content/RunEffects.h"
#include "content/RunContent.h"
#include "content/RunEnvironment.h"
#include "content/RunHud.h"
#include "content/RunTrack.h"
#include "content/RunnerObjects.h"
#include "content/RunnerRig.h"
#include "content/Scenes.h"
#include "content/ServiceObjects.h"
#include "content/StageSnapshot.h"
#include "game/run/FashionDesigner.h"
#include "game/run/RunStageController.h"

namespace hl::content {
namespace {

constexpr float kArchBeyondEnd = 4.0f;  // the dressing-room arch stands just past the end trigger

Part1Controller& BuildPart1Controller(const RunContent& content, const RunTrack& track) {
    auto& setUp = GameObject::Create("Part1Controller").AddComponent<Part1Controller>();
    setUp.allLevels = content.levels.allLevels;
    setUp.allLevelsGeneral = content.levels.allLevelsGeneral;
    setUp.gateGroup = track.gateGroups;
    setUp.maxAnotherModels = track.models;
    setUp.obstacles = track.obstacles;
    setUp.obstaclePositions = track.obstacleSlots;
    return setUp;
}

}  // namespace

// Scene 1, the run stage. Creation order is wake and start order, and these start
// steps depend on it:
//  - the session object first, so every later object finds GameManager::instance;
//  - the registry and the outfit generator before the track, so gate models find them;
//  - the runner before the set-up: her start takes the starting cash, which the price
//    tags read when the set-up prices the models;
//  - the screen flow after the set-up (it tells the run stage by the live set-up) and
//    before the upgrade buttons: its start credits passive income, then they lay out.
void BuildRunScene(const RunContent& content) {
    BuildGameManager();
    BuildAdsManager();
    BuildAnotherModelManager();
    BuildClothesManager();

    RunEnvironmentLayout scenery;
    scenery.trackLength = content.track.endZ + kArchBeyondEnd;
    BuildRunEnvironment(scenery);
    BuildMainCamera();

    FashionDesigner& runner = BuildFashionDesigner(BuildRunnerRig());
    const RunTrack track = BuildRunTrack(content.track);
    BuildPart1Controller(content, track);
    const RunHud hud = BuildRunHud();
    runner.totalDolarUiParent = &hud.stage.cashPlate;
    BuildRunCameras(runner, content.track.endZ);
    BuildRunFeedback(hud, runner, content.track.endZ + kArchBeyondEnd);
    RegisterStageSnapshot();
    RegisterTrackSnapshot();
}

void BuildRunScene() { BuildRunScene(RunContent::Get()); }

}  // namespace hl::content
