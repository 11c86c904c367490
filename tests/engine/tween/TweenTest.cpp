/*
 * Checks the tween engine by stepping the world at a fixed 60 frames per second and comparing
 * values, callbacks and handles after known frame counts. A tween is created on a target, shaped
 * by chained setters, begins on the next frame and runs until it completes, is killed or loses its
 * target. Tests read results through setters that write to locals, or directly from transforms.
 * Expected numbers follow from frames divided by duration, passed through the ease. Exact
 * comparison is used where the end value itself must be set, and a tolerance where a value is
 * interpolated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"

namespace hl {
namespace {

// At this step a duration in seconds times 60 gives its frame count, so 0.35 s takes 21 frames.
constexpr float kStep = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    // Many callbacks hold references to locals of a finished test, so the tweens that own them
    // must not survive into another world.
    void TearDown() override { World::Get().Reset(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) World::Get().Step(kStep);
    }

    // Every case starts from an empty world holding one target object.
    static GameObject& FreshWorld() {
        World::Get().Reset();
        return GameObject::Create("target");
    }

    // The initialiser runs while the fixture is constructed, so the world is empty and the target
    // exists before a test body starts.
    GameObject& object_ = FreshWorld();
};

// A component whose colour and anchored position stand in for an image and its rectangle.
class Swatch : public Component {
public:
    glm::vec4 colour{1.0f, 0.5f, 0.25f, 1.0f};
    glm::vec2 anchored{0.0f};
};

// --- timing -----------------------------------------------------------------------------------

struct TimingCase {
    // The frame count is the duration times 60, for example 0.75 s and 45 frames.
    float duration;
    int framesToComplete;
};

class TweenTimingTest : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTimingTest, CompletesOnTheFrameItsDurationIsReachedWithTheExactEndValue) {
    const TimingCase c = GetParam();
    float value = -1.0f;
    int completions = 0;
    Tween t = tween::Value(object_, 0.0f, 7.3f, c.duration, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completions; });

    // One frame short of the end, the tween must still be running and below its end value. Sums of
    // 1/60 are not exact in floating point, yet completion may come neither a frame early nor a
    // frame late.
    Step(c.framesToComplete - 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 7.3f);

    Step();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 1);
    // Compared without tolerance: the last frame has to deliver the requested end value itself,
    // not an interpolated one close to it.
    EXPECT_EQ(value, 7.3f);

    Step(5);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(FixedStep, TweenTimingTest,
                         ::testing::Values(TimingCase{1.0f / 60.0f, 1}, TimingCase{0.1f, 6}, TimingCase{0.35f, 21},
                                           TimingCase{0.5f, 30}, TimingCase{0.75f, 45}, TimingCase{1.0f, 60},
                                           TimingCase{2.0f, 120}));

TEST_F(TweenTest, BeginsOnTheFrameAfterItIsCreatedAndMovesLinearlyInBetween) {
    std::vector<float> values;
    tween::Value(object_, 0.0f, 60.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    EXPECT_TRUE(values.empty());
    Step(30);
    ASSERT_EQ(values.size(), 30u);
    // The first frame counts in full: 1/60 of the way from 0 to 60 is 1. No value is sent at
    // creation.
    EXPECT_NEAR(values.front(), 1.0f, 1e-3f);
    EXPECT_NEAR(values.back(), 30.0f, 1e-3f);
}

TEST_F(TweenTest, TweenCreatedDuringUpdateBeginsOnTheNextFrame) {
    struct Starter : Component {
        float value = -1.0f;
        bool done = false;
        void Update() override {
            // Frame 1 is the first step after the world reset. The tween started here has zero
            // length, so it would finish in this same frame if tweens begun during Update were not
            // held back until the next one.
            if (Time::frameCount() != 1) return;
            tween::Value(*this, 0.0f, 1.0f, 0.0f, [this](float v) { value = v; }).OnComplete([this] { done = true; });
        }
    };
    auto& starter = object_.AddComponent<Starter>();
    Step();
    EXPECT_FALSE(starter.done);
    EXPECT_EQ(starter.value, -1.0f);
    Step();
    EXPECT_TRUE(starter.done);
    EXPECT_EQ(starter.value, 1.0f);
}

TEST_F(TweenTest, ZeroSecondTweenCompletesOnALaterUpdateNotInTheCallThatStartsIt) {
    float scaleSeen = -1.0f;
    bool done = false;
    Tween t = tween::Scale(object_.transform(), 0.0f, 0.0f).OnComplete([&] {
        done = true;
        // Reading the scale inside the callback shows that the final value is written before
        // OnComplete runs.
        scaleSeen = object_.transform().localScale().x;
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(object_.transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(scaleSeen, 0.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    tween::Value(object_, 0.0f, 100.0f, 1.0f, [&](float v) { value = v; });
    Step(30);
    // Half way through, OutQuad gives 1 - (1 - 0.5)² = 0.75, so 100 becomes 75, where a linear
    // ease would give 50.
    EXPECT_NEAR(value, 75.0f, 0.01f);
}

// --- eases ------------------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseShapeTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseShapeTest, MatchesItsCurve) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseShapeTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::Linear, 0.8f, 0.8f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::InQuad, 0.9f, 0.81f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::OutQuad, 0.1f, 0.19f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::InOutSine, 0.25f, 0.146447f},
                      EaseCase{Ease::InOutSine, 0.75f, 0.853553f}, EaseCase{Ease::OutElastic, 0.1f, 1.25f},
                      EaseCase{Ease::OutElastic, 0.075f, 1.0f}, EaseCase{Ease::OutElastic, 0.25f, 1.0f - 0.0883883f},
                      EaseCase{Ease::Linear, -1.0f, 0.0f}, EaseCase{Ease::InQuad, 2.0f, 1.0f}));

// Exact ends need care with OutElastic, whose curve evaluated at 1 still adds sin 30° / 1024,
// about 0.0005. Without forcing the end, a finished tween would rest slightly off its target.
TEST(EaseEnds, EveryEaseStartsAtZeroAndEndsAtExactlyOne) {
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::OutElastic}) {
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    }
}

TEST_F(TweenTest, TweenFollowsItsEase) {
    float value = 0.0f;
    tween::Value(object_, 0.0f, 100.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::InQuad);
    Step(30);
    EXPECT_NEAR(value, 25.0f, 0.01f);
}

// --- loops and delay --------------------------------------------------------------------------

TEST_F(TweenTest, RestartLoopsRunFromTheStartEachTimeAndCountSteps) {
    // Three loops of 0.5 s are 30 frames each, 90 in all. Frame 45 is half way through the second
    // loop, so the value is 5 again.
    float value = 0.0f;
    int steps = 0;
    int completions = 0;
    Tween t = tween::Value(object_, 0.0f, 10.0f, 0.5f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(3, LoopType::Restart)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completions; });
    Step(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    Step(15);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Step(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    // This reaches frame 89, one short of the end: two loops are counted and OnComplete has not
    // run. The next step completes the third loop and the tween together.
    Step(44);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForthAndEndWhereTheLastLoopEnds) {
    float value = 0.0f;
    Tween t = tween::Value(object_, 0.0f, 10.0f, 0.5f, [&](float v) { value = v; })
                  .SetEase(Ease::InQuad)
                  .SetLoops(2, LoopType::Yoyo);
    Step(15);
    EXPECT_NEAR(value, 2.5f, 1e-3f);  // out: InQuad at 0.5
    Step(15);
    EXPECT_EQ(value, 10.0f);
    // The ease is not applied afresh on the way back, which would give 10 - 2.5 = 7.5 here. Time
    // runs backwards along the same curve, so the value is 2.5 as on the way out.
    Step(15);
    EXPECT_NEAR(value, 2.5f, 1e-3f);  // back: the way out mirrored in time
    // 24 of the 30 return frames have passed. That mirrors to 0.2 of the way out, and InQuad gives
    // 0.2² × 10 = 0.4.
    Step(9);
    EXPECT_NEAR(value, 10.0f * 0.2f * 0.2f, 1e-3f);
    Step(6);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, InfiniteLoopsKeepGoing) {
    Tween t = tween::Value(object_, 0.0f, 1.0f, 0.1f, [](float) {}).SetLoops(-1, LoopType::Yoyo);
    Step(60);
    EXPECT_TRUE(t.IsActive());
    // A loop of 0.1 s lasts 6 frames, so 60 frames finish 10 loops; a count of -1 sets no limit.
    EXPECT_EQ(t.CompletedLoops(), 10);
}

// Any frame would have room for endlessly many loops of zero length. Advancing one loop per frame
// keeps the update from never returning.
TEST_F(TweenTest, ZeroLengthInfiniteLoopAdvancesOneLoopPerFrame) {
    int steps = 0;
    Tween t = tween::Value(object_, 0.0f, 1.0f, 0.0f, [](float) {}).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Step(5);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(t.CompletedLoops(), 5);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheTweenBeforeItsFirstLoopOnly) {
    std::vector<float> values;
    bool done = false;
    tween::Value(object_, 0.0f, 1.0f, 0.5f, [&](float v) { values.push_back(v); })
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(2)
        .OnComplete([&] { done = true; });
    // The delay is 30 frames, so frame 29 is silent and frame 30 sends the start value.
    Step(29);
    EXPECT_TRUE(values.empty());
    Step();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.0f, 1e-4f);
    // Two loops of 30 frames follow the delay and end at frame 90. This stops at 89; a delay
    // repeated before the second loop would push the end to 120.
    Step(59);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    tween::LocalMoveX(object_.transform(), 2.0f, 0.5f).SetRelative().SetDelay(0.5f);
    Step(10);
    // The object moves during the delay. The relative end is worked out from this new position, 10
    // + 2 = 12; a start read at creation would have given 2.
    object_.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    Step(50);
    EXPECT_EQ(object_.transform().localPosition().x, 12.0f);
}

// --- callbacks --------------------------------------------------------------------------------

TEST_F(TweenTest, ChainedCompletionCallbacksEachStartOnTheNextFrame) {
    // Each tween is created inside the previous one's completion and takes one frame of its own,
    // so the completions fall on frames 1, 2 and 3 rather than all on the first.
    std::vector<int64_t> completedAt;
    auto record = [&] { completedAt.push_back(Time::frameCount()); };
    tween::Scale(object_.transform(), 0.0f, 0.0f).OnComplete([&] {
        record();
        tween::Scale(object_.transform(), 1.0f, 0.0f).OnComplete([&] {
            record();
            tween::Scale(object_.transform(), 2.0f, 1.0f / 60.0f).OnComplete(record);
        });
    });
    Step(5);
    EXPECT_EQ(completedAt, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(object_.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, CallbacksAtTheEndRunInOrderUpdateStepComplete) {
    std::string order;
    tween::Value(object_, 0.0f, 1.0f, 0.0f, [&](float) { order += 'v'; })
        .OnUpdate([&] { order += 'u'; })
        .OnStepComplete([&] { order += 's'; })
        .OnComplete([&] { order += 'c'; });
    Step(2);
    // The value is set first, so the three callbacks see the finished state.
    EXPECT_EQ(order, "vusc");
}

TEST_F(TweenTest, TweenStartedFromAnotherTweensUpdateBeginsNextFrame) {
    int innerSteps = 0;
    bool started = false;
    tween::Value(object_, 0.0f, 1.0f, 1.0f, [&](float) {
        // The guard starts the inner tween only once, so innerSteps counts the frames of a single
        // tween.
        if (started) return;
        started = true;
        tween::Value(object_, 0.0f, 1.0f, 1.0f, [&](float) { ++innerSteps; });
    });
    Step();
    EXPECT_EQ(innerSteps, 0);
    Step();
    EXPECT_EQ(innerSteps, 1);
}

TEST_F(TweenTest, CallbackMayKillOrCompleteItsOwnTween) {
    int values = 0;
    bool done = false;
    Tween self;
    // The lambda refers to self before it is assigned, which works because no value is sent until
    // the first step. Completing from the third call sends the end value through the same setter;
    // that fourth call fails the comparison with 3 and so does not complete again.
    self = tween::Value(object_, 0.0f, 1.0f, 1.0f, [&](float) {
               if (++values == 3) self.Complete();
           }).OnComplete([&] { done = true; });
    Step(10);
    EXPECT_EQ(values, 4);  // the completion's own exact end value
    EXPECT_TRUE(done);
    EXPECT_FALSE(self.IsActive());

    int updates = 0;
    Tween other;
    other = tween::Value(object_, 0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] {
        ++updates;
        // The tween dies during its own callback while another is created, possibly in its slot.
        // The rest of this update must not touch the newcomer, so one tween stays active and the
        // old callback has run once.
        other.Kill();
        tween::Value(object_, 0.0f, 1.0f, 1.0f, [](float) {});  // may reuse the slot at once
    });
    Step(3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tween::ActiveCount(), 1);
}

// --- kill, complete, pause --------------------------------------------------------------------

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndRunsNoCallback) {
    float value = 0.0f;
    bool done = false;
    Tween t = tween::Value(object_, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { done = true; });
    Step(30);
    // A plain kill stops the value where it is: 30 of 60 frames leave it at 5, not 10.
    t.Kill();
    Step(60);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.IsActive());
}

struct CompleteCase {
    int loops;
    LoopType type;
    float expectedEnd;
};

class TweenCompleteTest : public TweenTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(TweenCompleteTest, KillWithCompletionSetsTheExactEndAndCallsOnComplete) {
    const CompleteCase c = GetParam();
    float value = -1.0f;
    int completions = 0;
    Tween t = tween::Value(object_, 2.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { ++completions; });
    Step(20);
    // The kill lands in the first loop, at frame 20 of 60. Completion must still give the value at
    // the end of the last loop: two yoyo loops finish back at 2, three at 10. With no last loop,
    // the endless ones here end at 10.
    t.Kill(true);
    EXPECT_EQ(value, c.expectedEnd);
    EXPECT_EQ(completions, 1);
    // The handle is dead by now, so completing it again must not repeat the callback.
    t.Kill(true);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenCompleteTest,
                         ::testing::Values(CompleteCase{1, LoopType::Restart, 10.0f},
                                           CompleteCase{3, LoopType::Restart, 10.0f},
                                           CompleteCase{2, LoopType::Yoyo, 2.0f},
                                           CompleteCase{3, LoopType::Yoyo, 10.0f},
                                           CompleteCase{-1, LoopType::Restart, 10.0f},
                                           CompleteCase{-1, LoopType::Yoyo, 10.0f}));

TEST_F(TweenTest, CompletingBeforeTheTweenBeganStillReachesTheEnd) {
    // The tween is still in its delay and has not read its start, so the kill has to read it
    // first: 1 + 3 = 4.
    object_.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    tween::LocalMoveY(object_.transform(), 3.0f, 0.8f).SetRelative().SetDelay(2.0f);
    EXPECT_EQ(tween::Kill(object_.transform(), true), 1);
    EXPECT_EQ(object_.transform().localPosition().y, 4.0f);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweensAndSparesOnesItsCallbacksStart) {
    GameObject& other = GameObject::Create("other");
    int chained = 0;
    // The completion callback starts a tween on the very target being killed. The kill returns 2,
    // for the first scale and the move, and leaves the chained scale running.
    tween::Scale(object_.transform(), 2.0f, 1.0f).OnComplete([&] {
        tween::Scale(object_.transform(), 3.0f, 1.0f).OnComplete([&] { ++chained; });
    });
    tween::MoveX(object_.transform(), 5.0f, 1.0f);
    Tween elsewhere = tween::MoveX(other.transform(), 5.0f, 1.0f);
    Step(10);

    EXPECT_EQ(tween::Kill(object_.transform(), true), 2);
    EXPECT_EQ(object_.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(object_.transform().position().x, 5.0f);
    EXPECT_TRUE(tween::IsTweening(object_.transform()));  // the chained one
    EXPECT_TRUE(elsewhere.IsActive());
    Step(60);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(object_.transform().localScale(), glm::vec3(3.0f));
}

TEST_F(TweenTest, IsTweeningCoversRunningPausedAndDelayedTweensOnly) {
    auto& swatch = object_.AddComponent<Swatch>();
    EXPECT_FALSE(tween::IsTweening(object_));
    Tween t = tween::PunchScale(object_.transform(), glm::vec3(0.04f), 0.8f, 1, 1.0f).SetDelay(1.0f).SetLoops(-1);
    EXPECT_TRUE(tween::IsTweening(object_.transform()));
    // Asking about the object also finds tweens on its transform. Other components are not
    // included, as the swatch shows.
    EXPECT_TRUE(tween::IsTweening(object_));
    EXPECT_FALSE(tween::IsTweening(swatch));  // a component is a target of its own
    t.Pause();
    // Paused still counts as tweening; IsPlaying tells the two states apart.
    EXPECT_TRUE(tween::IsTweening(object_));
    EXPECT_FALSE(t.IsPlaying());
    t.Kill(true);
    EXPECT_FALSE(tween::IsTweening(object_));

    tween::Scale(object_.transform(), 2.0f, 0.1f);
    Step(6);
    EXPECT_FALSE(tween::IsTweening(object_));
}

TEST_F(TweenTest, PausedTweenHoldsAndResumesWhereItStopped) {
    float value = 0.0f;
    Tween t = tween::Value(object_, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Step(15);
    tween::Pause(object_);
    // These 60 paused frames add nothing. The 15 frames before them and the 45 after make up the
    // full second.
    Step(60);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    tween::Play(object_);
    Step(45);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

// --- time ------------------------------------------------------------------------------------

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
    float game = 0.0f;
    float real = 0.0f;
    bool zeroDone = false;
    tween::Value(object_, 0.0f, 1.0f, 1.0f, [&](float v) { game = v; }).SetEase(Ease::Linear);
    tween::Value(object_, 0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
    // Even a zero-length tween waits while game time stands still, although it needs no time to
    // finish.
    tween::Scale(object_.transform(), 0.0f, 0.0f).OnComplete([&] { zeroDone = true; });
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(game, 0.0f);
    EXPECT_FALSE(zeroDone);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    Time::SetTimeScale(0.5f);
    // 60 frames at half speed are 0.5 s of game time, so the scaled tween is half done. The
    // unscaled one needed only 30 of them to finish.
    Step(60);
    EXPECT_NEAR(game, 0.5f, 1e-4f);
    EXPECT_TRUE(zeroDone);
    EXPECT_EQ(real, 1.0f);
}

// --- target lifetime --------------------------------------------------------------------------

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensAndSilencesTheirCallbacks) {
    // Three ways to lose a target are covered: the object itself, a child whose parent is
    // destroyed, and a single component.
    GameObject& child = GameObject::Create("child", &object_.transform());
    auto& swatch = GameObject::Create("swatch").AddComponent<Swatch>();
    int calls = 0;
    auto count = [&] { ++calls; };
    Tween onObject = tween::Value(object_, 0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).OnComplete(count);
    Tween onChild = tween::Move(child.transform(), glm::vec3(1.0f), 0.5f).OnComplete(count).OnUpdate(count);
    Tween onComponent =
        tween::Alpha(swatch, [&] { return swatch.colour; }, [&](const glm::vec4& c) { swatch.colour = c; }, 0.0f, 0.5f)
            .OnComplete(count);
    Step(5);
    // Calls from the five live frames are discarded, so the final zero speaks only for the time
    // after destruction.
    calls = 0;

    Destroy(object_);
    Destroy(swatch);
    EXPECT_FALSE(onObject.IsActive());
    EXPECT_FALSE(onChild.IsActive());
    EXPECT_FALSE(onComponent.IsActive());
    // Asking for completion after the target is gone must neither write a value nor run a
    // callback.
    onObject.Kill(true);
    tween::Kill(child.transform(), true);
    Step(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensKeepRunningOnHiddenObjects) {
    GameObject& child = GameObject::Create("child", &object_.transform());
    tween::LocalMoveX(child.transform(), 3.0f, 0.5f);
    // Deactivating the parent hides the child too, yet its tween keeps advancing and still
    // finishes on frame 30.
    object_.SetActive(false);
    Step(30);
    EXPECT_EQ(child.transform().localPosition().x, 3.0f);
}

TEST_F(TweenTest, TargetDestroyedInsideACallbackGetsNoFurtherCallbacks) {
    bool done = false;
    // OnStepComplete runs before OnComplete in the same update, so the target's end has to be
    // noticed between the two calls.
    tween::Value(object_, 0.0f, 1.0f, 0.0f, [](float) {})
        .OnStepComplete([&] { Destroy(object_); })
        .OnComplete([&] { done = true; });
    Step(2);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, NoTweenStartsOnADestroyedTargetOrWithoutAnAccessor) {
    GameObject& doomed = GameObject::Create("doomed");
    Destroy(doomed);
    // A refused tween comes back as an inactive handle, so callers may go on chaining setters
    // without checking it.
    EXPECT_FALSE(tween::Scale(doomed.transform(), 2.0f, 1.0f).IsActive());
    EXPECT_FALSE(tween::Value(object_, 0.0f, 1.0f, 1.0f, nullptr).IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// --- handles ----------------------------------------------------------------------------------

TEST_F(TweenTest, AHandleKeptAfterItsTweenEndedNeverReachesALaterTween) {
    Tween old = tween::Scale(object_.transform(), 2.0f, 0.0f);
    Step();
    EXPECT_FALSE(old.IsActive());
    Tween fresh = tween::Scale(object_.transform(), 3.0f, 1.0f);
    // The newer tween may occupy the place of the ended one. The old handle must still not match
    // it, or this kill would jump the scale to 3.
    old.Kill(true);
    old.SetLoops(-1).Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(object_.transform().localScale(), glm::vec3(2.0f));
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, WorldResetDropsEveryTween) {
    Tween t = tween::Scale(object_.transform(), 2.0f, 1.0f);
    World::Get().Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// --- kinds ------------------------------------------------------------------------------------

TEST_F(TweenTest, RelativeMovesAddToTheStartAndOneAxisMovesLeaveTheOthers) {
    Transform& t = object_.transform();
    t.SetPosition({1.0f, 2.0f, 10.0f});
    tween::MoveZ(t, -5.0f, 0.75f).SetRelative().SetEase(Ease::Linear);
    Step(20);
    // Only z belongs to the tween. Had it written the whole start position back, x would return to
    // 1 instead of staying at 4.
    t.SetPosition(t.position() + glm::vec3(3.0f, 0.0f, 0.0f));  // steering moves her sideways meanwhile
    Step(25);
    EXPECT_EQ(t.position(), glm::vec3(4.0f, 2.0f, 5.0f));

    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({100.0f, 0.0f, 0.0f});
    GameObject& hand = GameObject::Create("hand", &parent.transform());
    hand.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The hand moves in its parent's space while the parent moves in the world, so neither tween
    // disturbs the other's result.
    tween::LocalMove(hand.transform(), glm::vec3(0.0f, 3.0f, 1.0f), 0.8f).SetRelative().SetEase(Ease::InOutSine);
    tween::Move(parent.transform(), glm::vec3(-250.0f, 250.0f, 0.0f), 0.2f).SetRelative();
    Step(60);
    EXPECT_EQ(hand.transform().localPosition(), glm::vec3(0.0f, 4.0f, 1.0f));
    EXPECT_EQ(parent.transform().position(), glm::vec3(-150.0f, 250.0f, 0.0f));
}

TEST_F(TweenTest, WorldMoveOfAChildReachesTheWorldTarget) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({5.0f, 0.0f, 0.0f});
    parent.transform().SetLocalScale(glm::vec3(2.0f));
    GameObject& coin = GameObject::Create("coin", &parent.transform());
    tween::Move(coin.transform(), glm::vec3(1.0f, 2.0f, 3.0f), 0.6f).SetEase(Ease::InOutSine);
    Step(36);
    const glm::vec3 p = coin.transform().position();
    // The target is reached through the parent's offset of 5 and scale of 2, which makes the local
    // position (-2, 1, 1.5). The tolerance allows for rounding in that conversion.
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

TEST_F(TweenTest, RotationToAnAngleTurnsTheShortWay) {
    Transform& t = object_.transform();
    t.SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
    tween::LocalRotate(t, glm::vec3(0.0f, 0.0f, 10.0f), 1.0f).SetEase(Ease::Linear);
    Step(30);
    const float z = t.localEulerAngles().z;
    // From 350° the short way to 10° is 20° forward through 360°, so the midpoint is 0°. The angle
    // may read just below 360, hence the folding; the long way round would pass 180°.
    EXPECT_NEAR(z > 180.0f ? z - 360.0f : z, 0.0f, 1e-3f);
    Step(30);
    EXPECT_NEAR(t.localEulerAngles().z, 10.0f, 1e-3f);

    t.SetRotation(Transform::QuatFromEuler({0.0f, 170.0f, 0.0f}));
    tween::Rotate(t, Transform::QuatFromEuler({0.0f, -170.0f, 0.0f}), 1.0f).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(t.eulerAngles().y, 180.0f, 1e-2f);
}

TEST_F(TweenTest, RelativeEulerRotationTurnsAsFarAsAskedAndYoyosBack) {
    Transform& t = object_.transform();
    t.SetLocalEulerAngles({0.0f, 0.0f, 44.0f});
    tween::LocalRotate(t, glm::vec3(0.0f, 0.0f, -88.0f), 1.4f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    Step(42);
    // 44 - 88 = -44, so half of the 84-frame loop stands at 0. The end reads as 316, because
    // angles come back in the range from 0 to 360, and the next loop returns to 44.
    EXPECT_NEAR(t.localEulerAngles().z, 0.0f, 1e-3f);
    Step(42);
    EXPECT_NEAR(t.localEulerAngles().z, 360.0f - 44.0f, 1e-3f);
    Step(84);
    EXPECT_NEAR(t.localEulerAngles().z, 44.0f, 1e-3f);

    // The endless tween has to be killed first, or it would go on writing the rotation used below.
    tween::Kill(t);
    t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    tween::LocalRotate(t, glm::vec3(0.0f, 0.0f, 270.0f), 1.0f).SetRelative().SetEase(Ease::Linear);
    Step(30);
    // A relative turn is not shortened: half of 270° is 135°, whereas the short way would be at
    // 315°.
    EXPECT_NEAR(t.localEulerAngles().z, 135.0f, 1e-3f);
}

TEST_F(TweenTest, PunchSwingsOutAndEndsExactlyAtTheStart) {
    Transform& t = object_.transform();
    t.SetLocalScale(glm::vec3(1.29f));
    float peak = 0.0f;
    tween::PunchScale(t, glm::vec3(0.04f), 0.8f, 1, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        peak = std::max(peak, t.localScale().x);
    });
    Step(12);
    // A quarter of the time covers half of the outward swing: 1.29 + 0.04 × 0.5 = 1.31. The peak
    // is then the full 1.33.
    EXPECT_NEAR(t.localScale().x, 1.29f + 0.04f * 0.5f, 1e-4f);
    Step(36);
    EXPECT_EQ(t.localScale(), glm::vec3(1.29f));
    EXPECT_NEAR(peak, 1.33f, 1e-4f);

    // With more swings the punch rings through the start the other way, scaled by elasticity.
    t.SetLocalPosition(glm::vec3(0.0f));
    float lowest = 0.0f;
    tween::PunchPosition(t, glm::vec3(0.0f, 12.0f, 0.0f), 1.0f, 4, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        lowest = std::min(lowest, t.localPosition().y);
    });
    Step(60);
    // The first swing goes up by 12 and a later one down by 12 × 0.5 × 2/3 = 4. The wide tolerance
    // is there because only whole frames are sampled.
    EXPECT_NEAR(lowest, -12.0f * 0.5f * (2.0f / 3.0f), 0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(0.0f));
}

TEST_F(TweenTest, InfinitePunchCompletedByKillReturnsToTheStart) {
    Transform& t = object_.transform();
    tween::PunchScale(t, glm::vec3(0.04f), 0.8f, 1, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1);
    // A loop is 48 frames, so frame 70 lies in the middle of the second punch. Completion goes to
    // the punch's end, which is its start.
    Step(70);
    EXPECT_NE(t.localScale(), glm::vec3(1.0f));
    tween::Kill(t, true);
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, ColourAlphaAndAnchorTweensThroughAccessors) {
    auto& swatch = object_.AddComponent<Swatch>();
    auto getColour = [&] { return swatch.colour; };
    auto setColour = [&](const glm::vec4& c) { swatch.colour = c; };
    tween::Alpha(swatch, getColour, setColour, 0.2f, 0.5f).SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(swatch.colour.a, 0.6f, 1e-4f);
    swatch.colour.r = 0.0f;  // someone else recolours it meanwhile; only alpha is the tween's
    Step(15);
    // Alpha fell from 1 to 0.2, and the red set half way through survives because the tween writes
    // alpha alone.
    EXPECT_EQ(swatch.colour, glm::vec4(0.0f, 0.5f, 0.25f, 0.2f));

    tween::Color(swatch, getColour, setColour, glm::vec4(1.0f), 0.25f);
    Step(15);
    EXPECT_EQ(swatch.colour, glm::vec4(1.0f));

    auto getAnchor = [&] { return swatch.anchored; };
    auto setAnchor = [&](const glm::vec2& p) { swatch.anchored = p; };
    swatch.anchored = {5.0f, -30.0f};
    tween::AnchorPosY(swatch, getAnchor, setAnchor, 30.0f, 0.2f).SetEase(Ease::InOutSine);
    Step(6);
    EXPECT_NEAR(swatch.anchored.y, 0.0f, 1e-3f);
    swatch.anchored.x = 7.0f;
    Step(6);
    EXPECT_EQ(swatch.anchored, glm::vec2(7.0f, 30.0f));
    // Both tweens write x at first. The relative one lasts 6 frames and this one 15, so its last
    // writes decide the result and x ends at 223.
    tween::AnchorPos(swatch, getAnchor, setAnchor, glm::vec2(223.0f, 0.0f), 0.25f);
    tween::AnchorPosX(swatch, getAnchor, setAnchor, 1.0f, 0.1f).SetRelative();
    Step(15);
    EXPECT_EQ(swatch.anchored, glm::vec2(223.0f, 0.0f));  // the later relative X finished first
}

TEST_F(TweenTest, FloatAccessorAndIntTweens) {
    float weight = 100.0f;
    tween::To(object_, [&] { return weight; }, [&](float w) { weight = w; }, 0.0f, 0.35f).SetEase(Ease::Linear);
    Step(21);
    EXPECT_EQ(weight, 0.0f);

    std::vector<int> shown;
    tween::Int(object_, 250, 300, 0.1f, [&](int v) { shown.push_back(v); }).SetEase(Ease::Linear);
    Step(6);
    ASSERT_EQ(shown.size(), 6u);
    // Three of six frames are exactly half way: 250 + 25 = 275. The neighbours fall on fractions
    // such as 258.33 and have to become whole numbers without ever stepping backwards.
    EXPECT_EQ(shown[2], 275);  // exactly halfway would round to the even neighbour
    EXPECT_EQ(shown.back(), 300);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

}  // namespace
}  // namespace hl
