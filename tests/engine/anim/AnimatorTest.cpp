/*
 * Steps a world frame by frame and reads back from the bones what an Animator did. The test clips
 * write their own time and a number of their own into the "hips" position, so ClipTime and Mark
 * can tell from the bone alone which clip plays and how far along it is. A small controller picks
 * the clip from the "State" parameter, and the fixture hangs the bones under the model before
 * attaching that controller. The tests then change parameters, speed, time scale or overrides,
 * step some frames and compare with the time that must have passed.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

// A fixed step, so frame counts turn into exact times: 30 frames are half a second and 6 are a
// tenth.
constexpr float kFrame = 1.0f / 60.0f;

// A clip that shows which clip plays and how far along it is: the "hips" bone sits
// at x = clip time, y = the clip's mark.
AnimationClipPtr MarkedClip(const std::string& name, float mark, float length = 10.0f, bool loop = false) {
    // The mark is captured by value because the clip keeps the lambda long after this call has
    // returned.
    return std::make_shared<AnimationClip>(name, length, loop, [mark](float t, Pose& pose) {
        pose.SetPosition("hips", {t, mark, 0});
        // Turns the spine by ten degrees per mark, 40 for mark 4, so that rotations can be checked
        // apart from positions.
        pose.SetEulerAngles("spine", {0, mark * 10.0f, 0});
    });
}

// The character controller: "State" 1 walks, 2 stands, 444 is beaten, anything else
// holds the gate pose.
std::shared_ptr<AnimatorController> ModelController(float crossfade = 0.0f) {
    // With the default crossfade of zero a clip change shows in full on the next frame, so Mark
    // can be compared exactly.
    auto c = std::make_shared<AnimatorController>();
    c->name = "model";
    c->parameters.SetInteger("State", 0);
    // Shares its name with the "pose" clip but has no part in choosing it; the chooser below reads
    // only "State".
    c->parameters.SetInteger("pose", 3);
    c->AddClip(MarkedClip("pose", 1));
    c->AddClip(MarkedClip("walk", 2, 1.0f, true));
    c->AddClip(MarkedClip("stand", 3));
    c->AddClip(MarkedClip("beaten", 4, 2.0f, false));
    c->crossfadeSeconds = crossfade;
    // Returns a clip's name, not the clip, which is what lets an override put another clip under
    // the same name.
    c->chooseClip = [](const AnimatorParameters& p) -> std::string {
        switch (p.GetInteger("State")) {
            case 1: return "walk";
            case 2: return "stand";
            case 444: return "beaten";
            default: return "pose";
        }
    };
    return c;
}

class AnimatorTest : public hl::test::FreshProcess {
protected:
    // The base set-up comes first, since the objects must be made in the fresh world. The extra
    // "rig" level makes the animator find its bones deeper than its direct children.
    void SetUp() override {
        FreshProcess::SetUp();
        model = &GameObject::Create("model");
        GameObject& rig = GameObject::Create("rig", &model->transform());
        hips = &GameObject::Create("hips", &rig.transform());
        spine = &GameObject::Create("spine", &hips->transform());
        animator = &model->AddComponent<Animator>();
        animator->SetController(ModelController());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(kFrame);
    }
    // During a crossfade this is a blend of both clips' times, and Mark likewise a blend of their
    // marks.
    float ClipTime() const { return hips->transform().localPosition().x; }
    float Mark() const { return hips->transform().localPosition().y; }

    // These point at objects the world owns. SetUp fills them anew for each test.
    GameObject* model = nullptr;
    GameObject* hips = nullptr;
    GameObject* spine = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, IntegerParametersStartFromTheControllerAndKeepWhatIsSet) {
    EXPECT_EQ(animator->GetInteger("State"), 0);
    EXPECT_EQ(animator->GetInteger("pose"), 3);
    EXPECT_EQ(animator->GetInteger("missing"), 0);
    animator->SetInteger("State", 444);
    animator->SetInteger("pose", 7);
    EXPECT_EQ(animator->GetInteger("State"), 444);
    EXPECT_EQ(animator->GetInteger("pose"), 7);
    animator->SetInteger("undeclared", 5);  // warned about, and kept
    EXPECT_EQ(animator->GetInteger("undeclared"), 5);

    // A value set while the object is inactive must still be there when it comes back.
    model->SetActive(false);
    animator->SetInteger("State", 2);
    model->SetActive(true);
    EXPECT_EQ(animator->GetInteger("State"), 2);

    animator->SetController(ModelController());  // a new controller starts over
    EXPECT_EQ(animator->GetInteger("State"), 0);
}

struct ChoiceCase {
    int state;
    const char* clip;
    float mark;
};

class AnimatorChoiceTest : public AnimatorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AnimatorChoiceTest, ClipIsChosenByTheStateParameter) {
    animator->SetInteger("State", GetParam().state);
    Frames(1);
    EXPECT_EQ(animator->currentClipName(), GetParam().clip);
    EXPECT_FLOAT_EQ(Mark(), GetParam().mark);
    // Compared within a tolerance, because the angle has gone to a quaternion and back.
    EXPECT_NEAR(Transform::EulerFromQuat(spine->transform().localRotation()).y, GetParam().mark * 10.0f, 1e-3f);
}

// State 10 has no case of its own in the chooser and falls to the default, so it must give the
// gate pose like 0.
INSTANTIATE_TEST_SUITE_P(States, AnimatorChoiceTest,
                         ::testing::Values(ChoiceCase{0, "pose", 1}, ChoiceCase{1, "walk", 2}, ChoiceCase{2, "stand", 3},
                                           ChoiceCase{444, "beaten", 4}, ChoiceCase{10, "pose", 1}));

TEST_F(AnimatorTest, ChangingTheStateRestartsTheNewClip) {
    // The new clip starts at zero and advances in the very frame it is chosen, so 30 frames give
    // the full 0.5 s.
    animator->SetInteger("State", 2);
    Frames(30);
    EXPECT_NEAR(ClipTime(), 0.5f, 1e-4f);
    animator->SetInteger("State", 444);
    Frames(6);
    EXPECT_NEAR(ClipTime(), 0.1f, 1e-4f);
    animator->SetInteger("State", 444);  // same value: no restart
    Frames(6);
    EXPECT_NEAR(ClipTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOneShotsHoldTheirEnd) {
    animator->SetInteger("State", 1);  // walk loops every second
    // 75 frames are 1.25 s, which wraps to 0.25 in a clip one second long.
    Frames(75);
    EXPECT_NEAR(ClipTime(), 0.25f, 1e-3f);
    animator->SetInteger("State", 444);  // beaten lasts 2 s and holds
    // 180 frames are 3 s, one more than the clip lasts, so its time must stop at 2.
    Frames(180);
    EXPECT_NEAR(ClipTime(), 2.0f, 1e-4f);
}

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<float> {};

TEST_P(AnimatorSpeedTest, PlaybackSpeedScalesClipTime) {
    animator->speed = GetParam();
    Frames(30);  // half a second of game time
    // At speed 0.2 half a second of game time moves the clip by 0.1 s; at speed 0 it stays on its
    // first pose.
    EXPECT_NEAR(ClipTime(), 0.5f * GetParam(), 1e-4f);
    EXPECT_NEAR(animator->currentClipTime(), 0.5f * GetParam(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeedTest, ::testing::Values(0.0f, 0.2f, 0.6f, 1.0f, 1.2f, 2.0f));

TEST_F(AnimatorTest, TimeScaleZeroFreezesThePose) {
    animator->SetInteger("State", 2);
    Frames(30);
    Time::SetTimeScale(0.0f);
    const float frozen = ClipTime();
    Frames(60);
    EXPECT_FLOAT_EQ(ClipTime(), frozen);
    Time::SetTimeScale(0.5f);
    // 60 frames at half scale are half a second of game time.
    Frames(60);
    EXPECT_NEAR(ClipTime(), frozen + 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, HiddenAnimatorDoesNotAdvance) {
    Frames(30);
    model->SetActive(false);
    Frames(30);
    model->SetActive(true);
    Frames(1);
    // Of the 61 frames stepped only 31 count, and coming back must not restart the clip.
    EXPECT_NEAR(ClipTime(), 31.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorTest, OverrideReplacesAClipByNameForThisAnimatorOnly) {
    GameObject& other = GameObject::Create("other");
    GameObject& otherHips = GameObject::Create("hips", &other.transform());
    Animator& otherAnimator = other.AddComponent<Animator>();
    // Both animators share one controller object, so an override leaking into it would show on the
    // other one's hips.
    otherAnimator.SetController(animator->controller());

    auto overrides = std::make_shared<AnimatorOverrideController>(animator->controller());
    animator->SetOverrideController(overrides);
    // Set after the override was attached, so the animator has to pick up later changes too.
    overrides->SetClip("pose", MarkedClip("gatePose7", 7));
    animator->SetInteger("pose", 7);
    Frames(1);
    // The name stays that of the clip replaced, not "gatePose7".
    EXPECT_EQ(animator->currentClipName(), "pose");
    EXPECT_FLOAT_EQ(Mark(), 7.0f);
    EXPECT_FLOAT_EQ(otherHips.transform().localPosition().y, 1.0f);  // the shared controller is unchanged
    EXPECT_EQ(overrides->GetClip("walk"), animator->controller()->FindClip("walk"));

    animator->SetInteger("State", 1);  // other clips still come from the controller
    Frames(1);
    EXPECT_FLOAT_EQ(Mark(), 2.0f);

    animator->SetInteger("State", 0);
    Frames(1);
    // A null clip removes the replacement, and the controller's own one, with mark 1, plays again.
    overrides->SetClip("pose", nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(Mark(), 1.0f);
}

TEST_F(AnimatorTest, OverrideSetWhilePlayingSwapsTheClipAndKeepsItsTime) {
    Frames(30);
    auto overrides = std::make_shared<AnimatorOverrideController>(animator->controller());
    overrides->SetClip("pose", MarkedClip("gatePose", 9));
    animator->SetOverrideController(overrides);
    Frames(6);
    EXPECT_FLOAT_EQ(Mark(), 9.0f);
    // 30 frames before the swap and 6 after make 0.6 s: a new clip under the same name is not a
    // change of clip.
    EXPECT_NEAR(ClipTime(), 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, ClipChangeCrossfades) {
    animator->SetController(ModelController(0.5f));
    Frames(1);
    animator->SetInteger("State", 2);  // pose (mark 1) -> stand (mark 3)
    Frames(15);
    // 15 frames are 0.25 s, half of the 0.5 s fade, so marks 1 and 3 blend to 2.
    EXPECT_NEAR(animator->fadingOutWeight(), 0.5f, 1e-3f);
    EXPECT_NEAR(Mark(), 2.0f, 1e-3f);
    // The old clip goes on playing while it fades: it has had 16 frames and the new one 15.
    EXPECT_NEAR(ClipTime(), 0.5f * (16.0f / 60.0f) + 0.5f * 0.25f, 1e-3f);  // both clips' times blend too
    // 31 frames in all, one past the 30 the fade lasts.
    Frames(16);
    EXPECT_FLOAT_EQ(animator->fadingOutWeight(), 0.0f);
    EXPECT_FLOAT_EQ(Mark(), 3.0f);

    animator->speed = 2.0f;  // the fade runs on clip time
    animator->SetInteger("State", 1);
    Frames(8);
    // 8 frames at double speed are worth 16 of the fade's 30, leaving a weight of about 0.47.
    EXPECT_NEAR(animator->fadingOutWeight(), 1.0f - 16.0f / 30.0f, 1e-3f);
}

// Clips that move different bones, as the game's do (a stride bends the knees, a stance
// leaves them be). Traced frame by frame through the change: a bone only the new clip
// moves eases in from where it stood, one only the old clip moved eases back to its rest,
// and neither steps by more than the crossfade's share of the way in any frame.
TEST_F(AnimatorTest, ABoneOnlyOneOfTwoClipsMovesCrossfadesBetweenItsRestAndThatClip) {
    constexpr float kBend = 60.0f;  // degrees the striding clip bends the knee
    constexpr float kFade = 0.25f;
    GameObject& knee = GameObject::Create("knee", &hips->transform());
    // A rest other than zero, so easing back to rest can be told from easing to no rotation at
    // all.
    const glm::quat rest = Transform::QuatFromEuler({0.0f, 0.0f, 10.0f});
    knee.transform().SetLocalRotation(rest);
    auto c = ModelController(kFade);
    c->AddClip(std::make_shared<AnimationClip>("stride", 1.0f, true, [](float, Pose& pose) {
        pose.SetEulerAngles("spine", {0, 0, 0});
        pose.SetEulerAngles("knee", {kBend, 0, 0});
    }));
    c->chooseClip = [](const AnimatorParameters& p) { return std::string(p.GetInteger("State") == 1 ? "stride" : "pose"); };
    animator->SetController(c);
    const auto kneeAngle = [&] { return glm::degrees(glm::angle(glm::inverse(rest) * knee.transform().localRotation())); };
    // Measured rather than taken as 60, since the rest is itself turned by 10 degrees about
    // another axis, which makes the way slightly longer.
    const float restToBend = glm::degrees(glm::angle(glm::inverse(rest) * Transform::QuatFromEuler({kBend, 0, 0})));
    struct Case {
        const char* name;
        int state;
        float endAngle;  // from rest, once the fade is over
    };
    // The order matters: the second case starts from the bent knee the first one leaves behind.
    const Case cases[] = {{"the new clip bends it", 1, restToBend}, {"the new clip leaves it alone", 0, 0.0f}};
    Frames(1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        animator->SetInteger("State", k.state);
        float before = kneeAngle(), largestStep = 0.0f;
        // 30 frames are twice the length of the fade, so it is over well before the end angle is
        // checked.
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            largestStep = std::max(largestStep, std::abs(kneeAngle() - before));
            before = kneeAngle();
        }
        // One frame's share is a fifteenth of the way, about 4 degrees. The factor 1.5 allows for
        // uneven steps up to about 6, while a knee that snapped would move some 60 at once.
        EXPECT_LT(largestStep, 1.5f * restToBend * kFrame / kFade);
        EXPECT_NEAR(kneeAngle(), k.endAngle, 0.01f);
    }
}

TEST_F(AnimatorTest, MissingClipLeavesTheBonesAlone) {
    auto c = ModelController();
    c->chooseClip = [](const AnimatorParameters&) { return std::string("nowhere"); };
    animator->SetController(c);
    // Placed by hand after the controller is attached, so any write by the animator would show.
    hips->transform().SetLocalPosition({5, 5, 5});
    Frames(3);
    EXPECT_EQ(hips->transform().localPosition(), glm::vec3(5, 5, 5));
    // The chosen name is reported even though the controller has no such clip.
    EXPECT_EQ(animator->currentClipName(), "nowhere");
}

}  // namespace
}  // namespace hl
