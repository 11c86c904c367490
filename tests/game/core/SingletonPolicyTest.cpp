// Every kind the game reaches through a static `instance`, with its policy and whether
// it outlives a scene load: the table the stages rely on when they look each other up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/Singleton.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"
#include "game/dressing/AccuracyRateHandler.h"
#include "game/dressing/ClothesManager.h"
#include "game/dressing/DressingRoomHandler.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/TouchHandler.h"
#include "game/dressing/TutorialForPart2.h"
#include "game/run/FashionDesigner.h"
#include "game/run/ForwardMovement.h"
#include "game/run/InputMovement.h"
#include "game/run/MovementController.h"
#include "game/run/RunStageController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsBootstrap.h"
#include "game/ui/UIController.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"

namespace {

using hl::SingletonPolicy;
using hl::World;

constexpr int kFirstScene = 0;
constexpr int kSecondScene = 1;

// What became of the first one and the instance once a second scene brought another.
struct Observed {
    SingletonPolicy policy;
    bool firstWasInstance = false;  // after its own scene loaded
    bool firstSurvived = false;     // the second scene's load
    bool instanceIsFirst = false;   // after the second one woke
    bool secondSurvived = false;
};

// Loads a scene at the end of a frame and runs the next one, so its objects have started.
void Load(int scene) {
    World::Get().LoadScene(scene);
    World::Get().Step(1.0f / 60.0f);
    World::Get().Step(1.0f / 60.0f);
}

template <class T> Observed Observe() {
    hl::Ref<T> first;
    hl::Ref<T> second;
    World& world = World::Get();
    world.RegisterScene(kFirstScene, [&first] { first = &hl::GameObject::Create("First").AddComponent<T>(); });
    world.RegisterScene(kSecondScene, [&second] { second = &hl::GameObject::Create("Second").AddComponent<T>(); });
    Observed out{T::kPolicy};
    Load(kFirstScene);
    out.firstWasInstance = first && T::instance == first;
    Load(kSecondScene);
    out.firstSurvived = static_cast<bool>(first);
    out.instanceIsFirst = first && T::instance == first;
    out.secondSurvived = static_cast<bool>(second);
    return out;
}

struct Row {
    const char* component;
    SingletonPolicy policy;
    bool survivesSceneLoad;
    std::function<Observed()> observe;
};

class SingletonPolicyTest : public hl::test::FreshProcess {
protected:
    LogCapture quiet;  // a bare run set-up logs its missing level
};

TEST_F(SingletonPolicyTest, EachKindKeepsItsPolicyAcrossASceneLoad) {
    using enum SingletonPolicy;
    const Row rows[] = {
        {"RemoteHandler", FirstWins, true, Observe<RemoteHandler>},
        {"AnotherModelManager", FirstWins, true, Observe<AnotherModelManager>},
        {"ClothesManager", FirstWins, true, Observe<ClothesManager>},
        {"AnalyticsBootstrap", FirstWins, true, Observe<AnalyticsBootstrap>},
        {"GameManager", LastCreated, false, Observe<GameManager>},
        {"UIController", LastCreated, false, Observe<UIController>},
        {"AdsManager", LastCreated, false, Observe<AdsManager>},
        {"Part1Controller", LastCreated, false, Observe<Part1Controller>},
        {"Part2Controller", LastCreated, false, Observe<Part2Controller>},
        {"FashionDesigner", LastCreated, false, Observe<FashionDesigner>},
        {"MovementController", LastCreated, false, Observe<MovementController>},
        {"InputMovement", LastCreated, false, Observe<InputMovement>},
        {"ForwardMovement", LastCreated, false, Observe<ForwardMovement>},
        {"TouchHandler", LastCreated, false, Observe<TouchHandler>},
        {"TutorialForPart2", LastCreated, false, Observe<TutorialForPart2>},
        {"DressingRoomHandler", LastCreated, false, Observe<DressingRoomHandler>},
        {"AccuracyRateHandler", LastCreated, false, Observe<AccuracyRateHandler>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        Fresh();
        const Observed seen = row.observe();
        EXPECT_EQ(seen.policy, row.policy);
        EXPECT_TRUE(seen.firstWasInstance);
        EXPECT_EQ(seen.firstSurvived, row.survivesSceneLoad);
        // The one that persists stays the instance and a later copy removes itself;
        // otherwise the scene's own one takes over.
        EXPECT_EQ(seen.instanceIsFirst, row.survivesSceneLoad);
        EXPECT_EQ(seen.secondSurvived, !row.survivesSceneLoad);
    }
}

}  // namespace
