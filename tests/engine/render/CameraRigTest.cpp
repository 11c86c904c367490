/*
 * Drives a main camera through its CameraBrain and checks the pose it takes from the virtual
 * cameras in the world. Tests change priorities, targets or enabled states, then call Steps(), and
 * only then read the camera, because the brain's choice and the resulting pose are expected after
 * a step. Covered are the choice of the live view, blends and cuts between views, and the order in
 * which following, extensions and aiming act on a pose.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraExtension.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/VectorExpect.h"

namespace hl {
namespace {

using test::ExpectNear;

// A blend of 0.5 s takes ten of these steps, so five land on its middle.
constexpr float kDt = 0.05f;
constexpr float kNear = 1e-4f;

// Pins the camera's x after the body stage, like the run stage's camera lock.
class PinX : public CameraExtension {
public:
    float x = 0.0f;
    // Only x is replaced; y and z keep the values that following gave them.
    void PostPipelineStage(VirtualCamera&, Stage stage, CameraPose& pose, float) override {
        if (stage == Stage::Body) pose.position.x = x;
    }
};

class CameraRigTest : public hl::test::FreshProcess {
protected:
    Camera& MakeMainCamera() {
        GameObject& go = GameObject::Create("Main Camera");
        go.tag = "MainCamera";
        auto& cam = go.AddComponent<Camera>();
        go.AddComponent<CameraBrain>();
        return cam;
    }
    VirtualCamera& MakeView(const std::string& name, glm::vec3 at, int priority) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& v = go.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    // A view following `target` from 4 up and 6 behind, aiming at it.
    VirtualCamera& Following(GameObject& target) {
        // The position given here does not matter, as following the target replaces it on the
        // first step.
        VirtualCamera& view = MakeView("follow", {0, 0, 0}, 10);
        view.follow = Ref<GameObject>(&target);
        view.followOffset = {0, 4, -6};
        view.lookAt = Ref<GameObject>(&target);
        return view;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kDt);
    }
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTiesGoToTheLatestEnabled) {
    Camera& cam = MakeMainCamera();
    VirtualCamera& low = MakeView("low", {1, 0, 0}, 5);
    VirtualCamera& high = MakeView("high", {2, 0, 0}, 20);
    Steps(1);
    EXPECT_EQ(cam.gameObject().GetComponent<CameraBrain>()->liveCamera(), &high);
    ExpectNear(cam.transform().position(), {2, 0, 0}, kNear);  // the first live view cuts in

    high.gameObject().SetActive(false);
    Steps(1);
    // From here on only liveCamera() is compared, not the position, so the length of the default
    // blend has no bearing on the result.
    EXPECT_EQ(cam.gameObject().GetComponent<CameraBrain>()->liveCamera(), &low);

    // It ties with "low" at priority 5 and wins because it was enabled later.
    VirtualCamera& same = MakeView("same", {3, 0, 0}, 5);
    Steps(1);
    EXPECT_EQ(cam.gameObject().GetComponent<CameraBrain>()->liveCamera(), &same);
    low.SetEnabled(false);
    low.SetEnabled(true);  // enabled again: now the most recent of the two
    Steps(1);
    EXPECT_EQ(cam.gameObject().GetComponent<CameraBrain>()->liveCamera(), &low);
}

TEST_F(CameraRigTest, SwitchingBlendsFromTheOldPoseToTheNewOne) {
    Camera& cam = MakeMainCamera();
    auto& brain = *cam.gameObject().GetComponent<CameraBrain>();
    brain.defaultBlend = 0.5f;
    MakeView("intro", {0, 0, 0}, 10);
    VirtualCamera& run = MakeView("run", {10, 0, 0}, 5);
    Steps(1);
    ExpectNear(cam.transform().position(), {0, 0, 0}, kNear);

    // Raising the priority above intro's 10 is all that starts the switch.
    run.priority = 30;
    Steps(5);  // 0.25 s of 0.5: eased half way
    EXPECT_TRUE(brain.isBlending());
    // An ease that is symmetric about its middle gives one half at half time, so x is halfway from
    // 0 to 10. The check does not fix the rest of the curve.
    ExpectNear(cam.transform().position(), {5, 0, 0}, kNear);
    Steps(5);
    ExpectNear(cam.transform().position(), {10, 0, 0}, kNear);
    EXPECT_FALSE(brain.isBlending());

    brain.defaultBlend = 0.0f;  // a cut
    // This drops the view below intro's 10, so intro is live again, and with no blend time one
    // step reaches it.
    run.priority = 0;
    Steps(1);
    ExpectNear(cam.transform().position(), {0, 0, 0}, kNear);
}

TEST_F(CameraRigTest, FollowsAndAimsAtTargetsWithOffsets) {
    Camera& cam = MakeMainCamera();
    GameObject& runner = GameObject::Create("Runner");
    VirtualCamera& view = Following(runner);
    view.lookAtOffset = {0, 1, 0};
    view.fieldOfView = 45.0f;
    runner.transform().SetPosition({1, 0, 20});
    Steps(1);
    // The target plus the follow offset: (1, 0, 20) + (0, 4, -6).
    ExpectNear(cam.transform().position(), {1, 4, 14}, kNear);
    // The aim point is (1, 1, 20) with the offset added, and from (1, 4, 14) that lies along (0,
    // -3, 6).
    ExpectNear(cam.transform().forward(), glm::normalize(glm::vec3(0, -3, 6)), kNear);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 45.0f);

    runner.transform().SetPosition({-2, 0, 30});
    Steps(1);
    // The full jump is made up in one step, so following does not lag with the settings used here.
    ExpectNear(cam.transform().position(), {-2, 4, 24}, kNear);
}

TEST_F(CameraRigTest, ExtensionAfterTheBodyStageMovesThePositionNotTheAim) {
    Camera& cam = MakeMainCamera();
    GameObject& runner = GameObject::Create("Runner");
    VirtualCamera& view = Following(runner);
    auto& pin = view.gameObject().AddComponent<PinX>();
    pin.x = 0.0f;
    runner.transform().SetPosition({2.5f, 0, 10});
    Steps(1);
    // Following alone would give (2.5, 4, 4); the pin changes x to 0.
    ExpectNear(cam.transform().position(), {0, 4, 4}, kNear);
    // The aim runs after the pin, from the pinned place, towards the runner.
    ExpectNear(cam.transform().forward(), glm::normalize(glm::vec3(2.5f, -4, 6)), kNear);

    pin.SetEnabled(false);
    Steps(1);
    // The runner has not moved, so x returns to the runner's own once the extension is disabled.
    EXPECT_NEAR(cam.transform().position().x, 2.5f, 1e-4f);
}

}  // namespace
}  // namespace hl
