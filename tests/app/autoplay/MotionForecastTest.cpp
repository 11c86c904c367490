/*
 * Steps the world at a fixed 60 frames a second, records a box's place after each step and checks
 * where the forecast says the box will be. Boxes either stand still or swing on an endless tween.
 * A prediction is taken first, then the world runs on by the same time and the two are compared.
 * Recording and pruning read the same game clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/MotionForecast.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FreshProcess.h"

namespace hl::app {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSwingFrom = -1.4f;
constexpr float kSwingTo = 1.4f;

class MotionForecastTest : public hl::test::FreshProcess {
protected:
    BoxCollider& Box(float x) {
        GameObject& object = GameObject::Create("Hazard");
        object.transform().SetPosition({x, 0.0f, 10.0f});
        return object.AddComponent<BoxCollider>();
    }
    // Swings like the track's sweeping hazards: one second each way, eased, forever.
    BoxCollider& SwingingBox(LoopType loops) {
        BoxCollider& box = Box(kSwingFrom);
        tween::LocalMove(box.transform(), {kSwingTo, 0.0f, 10.0f}, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, loops);
        return box;
    }
    // Recording follows the step, so each sample pairs the box's new place with the new time. The
    // count is rounded: 0.3 seconds make 18 steps, 0 seconds none.
    void Watch(BoxCollider& box, float seconds) {
        for (long i = 0; i < std::lround(seconds / kDt); ++i) {
            World::Get().Step(kDt);
            forecast.Record(box, Time::timeAsDouble());
            forecast.Prune(Time::timeAsDouble());
        }
    }

    MotionForecast forecast;
};

TEST_F(MotionForecastTest, AStillBoxIsForecastWhereItIs) {
    BoxCollider& box = Box(0.7f);
    Watch(box, 1.0f);
    EXPECT_FLOAT_EQ(*forecast.CentreX(box, 3.0), 0.7f);
    const auto [lo, hi] = forecast.Range(box);
    EXPECT_FLOAT_EQ(lo, 0.7f);
    EXPECT_FLOAT_EQ(hi, 0.7f);
}

TEST_F(MotionForecastTest, ASwingIsReadOffTheLastPeriodOnceItHasRepeated) {
    for (LoopType loops : {LoopType::Yoyo, LoopType::Restart}) {
        SetUp();
        // Samples of the Yoyo box must not count towards the Restart one.
        forecast = MotionForecast();
        BoxCollider& box = SwingingBox(loops);
        Watch(box, 0.5f);
        EXPECT_FALSE(forecast.CentreX(box, 0.5)) << "moving, but no swing seen yet";
        Watch(box, 4.5f);
        const auto [lo, hi] = forecast.Range(box);
        EXPECT_NEAR(lo, kSwingFrom, 0.05f);
        EXPECT_NEAR(hi, kSwingTo, 0.05f);
        // Each check runs the world on, so the predictions start at 5.0, 5.0, 5.3 and 6.4 seconds,
        // at different phases of the swing.
        for (const double ahead : {0.0, 0.3, 1.1, 2.6}) {
            const std::optional<float> x = forecast.CentreX(box, ahead);
            ASSERT_TRUE(x) << ahead;
            Watch(box, static_cast<float>(ahead));
            // At its fastest the eased swing covers 2.8 * pi / 2 = 4.4 units a second, about 0.073
            // a step, so the tolerance is roughly one step.
            EXPECT_NEAR(*x, box.bounds().center().x, 0.08f) << "ahead " << ahead;
        }
    }
}

TEST_F(MotionForecastTest, ABoxThatIsGoneIsForgotten) {
    BoxCollider& box = SwingingBox(LoopType::Yoyo);
    Watch(box, 3.0f);
    GameObject& object = box.gameObject();
    Destroy(object);
    World::Get().Step(kDt);
    forecast.Prune(Time::timeAsDouble());
    // This box is never recorded, so the answer must come from where it stands now.
    BoxCollider& next = Box(0.2f);
    EXPECT_FLOAT_EQ(*forecast.CentreX(next, 1.0), 0.2f) << "a new box is not taken for the old one";
}

}  // namespace
}  // namespace hl::app
