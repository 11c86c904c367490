#include "content/RunnerObjects.h"

#include "content/DesignerLook.h"
#include "content/TrackLayout.h"
#include "content/UiParts.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/run/FashionDesigner.h"
#include "game/run/LockCameraX.h"
#include "game/run/RunStageController.h"

namespace hl::content {
namespace {

// Her object stands kRunnerStartY above the floor; the look and the box reach down to it.
constexpr float kFootY = -Part1Controller::kRunnerStartY;
constexpr glm::vec3 kBoxSize{0.6f, 1.7f, TrackLayout::kRunnerBoxDepth};
constexpr float kAgentRadius = 0.35f;
constexpr float kOverheadHeight = 2.25f;
constexpr float kOverheadScale = 0.004f;
constexpr glm::vec2 kOverheadSize{90.0f, 90.0f};
constexpr float kOverheadBob = 0.08f;        // the arrow bobs this far up and back
constexpr float kOverheadBobSeconds = 0.6f;  // each way

constexpr int kFollowPriority = 10;
constexpr int kIntroPriority = 11;  // over the running view while both are on
constexpr int kDoorPriority = 20;
constexpr glm::vec3 kFollowOffset{0.0f, 4.6f, -5.8f};
constexpr glm::vec3 kFollowAim{0.0f, 0.4f, 4.5f};
constexpr glm::vec3 kIntroOffset{0.4f, 1.1f, 2.4f};
constexpr glm::vec3 kIntroAim{0.0f, 0.9f, 0.0f};
constexpr glm::vec3 kDoorFromEnd{0.0f, 3.8f, -9.0f};
constexpr glm::vec3 kDoorAimFromEnd{0.0f, 1.6f, 4.0f};

const glm::vec4 kTagPink{1.0f, 0.45f, 0.68f, 1.0f};

CanvasGroup& BuildOverheadTag(GameObject& designer) {
    GameObject& tag = GameObject::Create("Overhead", &designer.transform());
    tag.transform().SetLocalPosition({0.0f, kFootY + kOverheadHeight, 0.0f});
    tag.transform().SetLocalScale(glm::vec3(kOverheadScale));
    auto& canvas = tag.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.worldSize = kOverheadSize;
    auto& group = tag.AddComponent<CanvasGroup>();
    // An arrow pointing down at her: it reads the same from the intro view and from
    // behind, and looks like nothing on the track that can be picked up.
    UiParts::AddImage(UiParts::Stretched("Marker", tag.transform()), Shape::Pointer, kTagPink);
    tween::LocalMoveY(tag.transform(), kFootY + kOverheadHeight + kOverheadBob, kOverheadBobSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    return group;
}

VirtualCamera& View(const char* name, int priority) {
    auto& view = GameObject::Create(name).AddComponent<VirtualCamera>();
    view.priority = priority;
    return view;
}

// A view that follows `runner` at `offset` and looks at her `aim`.
GameObject& ViewOn(GameObject& runner, const char* name, int priority, const glm::vec3& offset, const glm::vec3& aim) {
    VirtualCamera& view = View(name, priority);
    view.follow = &runner;
    view.followOffset = offset;
    view.lookAt = &runner;
    view.lookAtOffset = aim;
    return view.gameObject();
}

}  // namespace

FashionDesigner& BuildFashionDesigner(const RunnerRig& rig, GameObject& cashPlate) {
    GameObject& designer = rig.designer;
    auto& runner = designer.AddComponent<FashionDesigner>();
    runner.totalDolarUiParent = &cashPlate;
    auto& box = designer.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = kBoxSize;
    box.center = {0.0f, kFootY + kBoxSize.y * 0.5f, 0.0f};
    auto& agent = designer.AddComponent<NavMeshAgent>();
    agent.baseOffset = Part1Controller::kRunnerStartY;
    agent.radius = kAgentRadius;
    runner.navMeshAgent = &agent;

    const DesignerLook look = BuildDesignerLook(rig.model, kFootY);
    runner.fashionDesignerModel = look.animator;
    runner.blendShape = look.body;
    runner.canvasGroup = &BuildOverheadTag(designer);
    return runner;
}

RunViews BuildRunCameras(FashionDesigner& runner, float endZ) {
    GameObject& intro = ViewOn(runner.gameObject(), "LookBehindCam", kIntroPriority, kIntroOffset, kIntroAim);
    GameObject& follow = ViewOn(runner.gameObject(), "FollowCam", kFollowPriority, kFollowOffset, kFollowAim);
    follow.AddComponent<LockCameraX>();

    GameObject& door = View("DoorCam", kDoorPriority).gameObject();
    const glm::vec3 end{0.0f, 0.0f, endZ};
    door.transform().SetPosition(end + kDoorFromEnd);
    door.transform().LookAt(end + kDoorAimFromEnd);
    door.SetActive(false);

    runner.lookBehindCvc = &intro;
    runner.followCvc = &follow;
    runner.doorCvc = &door;
    // A run after the first of a launch starts on the running view (the runner's start
    // switches to it at once); the first one opens on her face.
    follow.SetActive(false);
    return {intro, follow, door};
}

}  // namespace hl::content
