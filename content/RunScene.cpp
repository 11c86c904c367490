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

// Scene 1, the run stage. No start step here leans on the order these are built in:
// the set-up's start has the runner take her cash before it prices the models, and the
// screen flow's start credits passive income before it lays out the upgrade buttons.
void BuildRunScene(const RunContent& content) {
    BuildGameManager();
    BuildAdsManager();
    BuildAnotherModelManager();
    BuildClothesManager();

    RunEnvironmentLayout scenery;
    scenery.trackLength = content.track.endZ + kArchBeyondEnd;
    BuildRunEnvironment(scenery);
    BuildMainCamera();

    const RunHud hud = BuildRunHud();
    FashionDesigner& runner = BuildFashionDesigner(BuildRunnerRig(), hud.stage.cashPlate);
    const RunTrack track = BuildRunTrack(content.track);
    BuildPart1Controller(content, track);
    const RunViews views = BuildRunCameras(runner, content.track.endZ);
    BuildRunFeedback(hud, views.running, content.track.endZ + kArchBeyondEnd);
    RegisterStageSnapshot();
    RegisterTrackSnapshot();
}

void BuildRunScene() { BuildRunScene(RunContent::Get()); }

}  // namespace hl::content
