/*
 * Checks what a scene change keeps, what it destroys and when. A load is only requested at first;
 * the running frame finishes its updates, then the old scene's objects go and the registered
 * builder makes the new ones. Persistence belongs to whole hierarchies and follows re-parenting.
 * The singleton cases build on this, with a persisting instance meeting a second copy or being
 * replaced while its own destruction is still pending. Recorders share one log, which most order
 * checks read after clearing out the start-up lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/runtime/Singleton.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/HookRecorder.h"

namespace hl {
namespace {

using test::HookRecorder;
using ::testing::ElementsAre;

// A first-one-wins persisting singleton, like the remote tuning accessor.
class Keeper : public HookRecorder, public FirstWins<Keeper> {
public:
    using HookRecorder::HookRecorder;
    int state = 0;
    bool claimed = false;

    // The hook is logged before the claim, so a copy that loses still leaves an Awake line, which
    // the duplicate case relies on.
    void Awake() override {
        HookRecorder::Awake();
        claimed = ClaimInstance();
    }
};

class SceneTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // Builders outlive Reset; a case that loads a scene it did not register must not
        // run an earlier case's builder, whose captures are gone.
        for (int index : {0, 1, 2}) World::Get().RegisterScene(index, [] {});
    }
    void Step() { World::Get().Step(1.0f / 60.0f); }

    std::vector<std::string> log;
};

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrame) {
    int builds = 0;
    World::Get().RegisterScene(2, [&] {
        ++builds;
        GameObject::Create("InScene2");
    });
    GameObject& old = GameObject::Create("Old");
    old.AddComponent<HookRecorder>("Old", log);
    Step();
    log.clear();
    World::Get().LoadScene(2);
    EXPECT_TRUE(World::Get().sceneLoadPending());
    // Asking for the load has changed nothing yet: the old object can still be found until the
    // frame ends.
    EXPECT_EQ(World::Get().Find("Old"), &old);
    Step();
    // The old object gets its full frame of updates before it is disabled and destroyed, so code
    // that calls LoadScene must expect its later hooks to run.
    EXPECT_THAT(log, ElementsAre("Old.Update", "Old.LateUpdate", "Old.OnDisable", "Old.OnDestroy"));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(World::Get().activeScene(), 2);
    EXPECT_EQ(World::Get().Find("Old"), nullptr);
    EXPECT_NE(World::Get().Find("InScene2"), nullptr);
}

TEST_F(SceneTest, PersistentObjectsAndChildrenMovedUnderThemSurviveWithTheirState) {
    World::Get().RegisterScene(1, [] {});
    World::Get().RegisterScene(2, [] {});
    GameObject& registry = GameObject::Create("Registry");
    registry.transform().SetPosition({0, 0, 50});
    DontDestroyOnLoad(registry);
    HookRecorder& model = GameObject::Create("Model").AddComponent<HookRecorder>("Model", log);
    model.transform().SetPosition({2, 0, 40});
    GameObject::Create("Track").AddComponent<HookRecorder>("Track", log);
    Step();

    // Model was never marked itself; being under a persistent root when the load happens is what
    // saves it.
    model.transform().SetParent(&registry.transform());
    // With the registry at z 50, the model's local position has to become (2, 0, -10) for the
    // world position to stay at (2, 0, 40). The small tolerance allows for rounding in that
    // conversion.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(model.transform().position(), glm::vec3(2, 0, 40), 1e-5f)))
        << "moving under the registry keeps the world pose";
    log.clear();
    World::Get().LoadScene(2);
    Step();
    // Both objects update in the last frame, but only Track is torn down; Model must not even be
    // disabled.
    EXPECT_THAT(log, ElementsAre("Model.Update", "Track.Update", "Model.LateUpdate", "Track.LateUpdate", "Track.OnDisable",
                                 "Track.OnDestroy"));
    ASSERT_NE(World::Get().Find("Model"), nullptr);
    EXPECT_EQ(World::Get().Find("Registry"), &registry);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(model.transform().position(), glm::vec3(2, 0, 40), 1e-5f)));
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("Model.Update", "Model.LateUpdate")) << "a survivor neither wakes nor starts again";
}

TEST_F(SceneTest, MarkingAChildPersistentKeepsItsWholeRoot) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.transform());
    // The mark is put on the child, yet the parent must survive as well, since the child's place
    // in the hierarchy depends on it.
    DontDestroyOnLoad(child);
    World::Get().LoadScene(1);
    Step();
    EXPECT_NE(World::Get().Find("Root"), nullptr);
    EXPECT_NE(World::Get().Find("Child"), nullptr);
}

TEST_F(SceneTest, SecondFirstOneWinsSingletonDestroysItselfAndLeavesTheInstance) {
    int loads = 0;
    // Each build makes another copy with its own number, so the second load sets Keeper2 against
    // the surviving Keeper1 and the log tells them apart.
    World::Get().RegisterScene(1, [&] {
        const std::string label = "Keeper" + std::to_string(++loads);
        GameObject::Create(label).AddComponent<Keeper>(label, log);
    });
    World::Get().LoadScene(1);
    Step();
    ASSERT_TRUE(Keeper::instance);
    Keeper* first = Keeper::instance.get();
    // A value set by hand shows that the same object survived with its state, not that an equal
    // one was built afresh.
    first->state = 42;
    Step();
    log.clear();

    World::Get().LoadScene(1);
    Step();
    EXPECT_EQ(Keeper::instance.get(), first) << "the first one stays the instance";
    EXPECT_EQ(first->state, 42);
    const auto keepers = World::Get().FindObjectsOfType<Keeper>();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first) << "the copy counts as absent from its wake on";
    // Extra frames give the losing copy time to be destroyed, so a wrong release of the instance
    // in its OnDestroy would show up in the next check.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Keeper::instance.get(), first) << "the copy's OnDestroy must leave the instance alone";
    EXPECT_EQ(World::Get().FindObjectsOfType<Keeper>(true).size(), 1u);

    std::vector<std::string> copyHooks;
    // The surviving Keeper1 goes on logging its updates, so the copy's lines have to be picked out
    // by their prefix.
    for (const std::string& line : log)
        if (line.starts_with("Keeper2.")) copyHooks.push_back(line);
    // Either log is accepted: whether a copy that never became enabled still gets OnDestroy is
    // left open here.
    EXPECT_THAT(copyHooks, ::testing::AnyOf(ElementsAre("Keeper2.Awake"), ElementsAre("Keeper2.Awake", "Keeper2.OnDestroy")))
        << "the losing copy never enables, starts or updates";
}

TEST_F(SceneTest, InstanceIsReleasedOnlyByItsOwnObject) {
    GameObject::Create("Keeper").AddComponent<Keeper>("Keeper", log);
    Keeper* first = Keeper::instance.get();
    ASSERT_NE(first, nullptr);
    Destroy(first->gameObject());
    EXPECT_FALSE(Keeper::instance) << "a destroyed instance counts as absent at once";
    // The old object is only marked as destroyed at this point, so for the rest of the frame two
    // Keepers exist and the new one already holds the instance.
    Keeper& next = GameObject::Create("Keeper2").AddComponent<Keeper>("Keeper2", log);
    EXPECT_TRUE(next.claimed) << "a new copy may claim while the old one waits for the end of the frame";
    // The old copy is destroyed in this frame, after the new claim. Its release must therefore
    // check that it is still the instance before clearing anything.
    Step();
    EXPECT_EQ(Keeper::instance.get(), &next) << "the old one's OnDestroy must not clear the new instance";
}

TEST_F(SceneTest, ChildDetachedFromAPersistentObjectStaysPersistent) {
    GameObject& registry = GameObject::Create("Registry");
    DontDestroyOnLoad(registry);
    GameObject& model = GameObject::Create("Model", &registry.transform());
    model.transform().SetParent(nullptr);
    World::Get().LoadScene(1);
    Step();
    EXPECT_NE(World::Get().Find("Model"), nullptr) << "an object keeps the scene it was in when it is detached";

    GameObject& scenery = GameObject::Create("Scenery");
    // Passing through a scene object's hierarchy is enough to take the persistence away, and
    // detaching again does not bring it back.
    model.transform().SetParent(&scenery.transform());
    model.transform().SetParent(nullptr);
    // Scene 1 is already the active one; loading it again still sweeps out its objects.
    World::Get().LoadScene(1);
    Step();
    EXPECT_EQ(World::Get().Find("Model"), nullptr) << "moved into the scene, it goes with the scene";
}

TEST_F(SceneTest, ObjectsAwakeInALoadedSceneMayLoadTheNextOne) {
    World::Get().RegisterScene(0, [] {
        struct Boot : Component {
            void Start() override { World::Get().LoadScene(1); }
        };
        GameObject::Create("Boot").AddComponent<Boot>();
    });
    World::Get().RegisterScene(1, [] { GameObject::Create("Run"); });
    World::Get().LoadScene(0);
    Step();
    EXPECT_EQ(World::Get().activeScene(), 0);
    // Boot asks for scene 1 from its Start, and that load takes effect at the end of this frame. A
    // load asked for by a freshly loaded scene must not be lost or run inside the one that built
    // it.
    Step();
    EXPECT_EQ(World::Get().activeScene(), 1);
    EXPECT_EQ(World::Get().Find("Boot"), nullptr);
    EXPECT_NE(World::Get().Find("Run"), nullptr);
    EXPECT_EQ(World::Get().sceneLoadCount(), 2);
}

}  // namespace
}  // namespace hl
