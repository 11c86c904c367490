// What the scene builders must leave wired, which snapshot sections each scene
// reports, and that every control the bot and input scripts press is on screen
// where it is pressed. Each is a table, so a new stage adds rows, not tests.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Snapshot.h"
#include "app/autoplay/BotFinger.h"
#include "engine/input/ClickTargets.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/DressingRoomHandler.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/GarbageControl.h"
#include "game/dressing/MaterialControl.h"
#include "game/dressing/TouchHandler.h"
#include "game/run/CameraShake.h"
#include "game/run/FashionDesigner.h"
#include "game/run/HideAfterPlayer.h"
#include "game/run/MovementController.h"
#include "game/run/RunFeedback.h"
#include "game/run/RunStageController.h"
#include "game/runway/Juri.h"
#include "game/runway/RunwayStageController.h"
#include "game/ui/AnimatedMultiplier.h"
#include "game/ui/CoinAnimator.h"
#include "game/ui/LevelCompleted.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradeButton.h"
#include "tests/support/RunStage.h"

namespace {

using hl::World;
using hl::test::SmallTrack;

// One reference a builder must set, and whether it is.
struct Wire {
    // Used only to name the reference in a failure message. It is typed by hand beside the member
    // it reports on, so renaming a member means changing both.
    std::string field;
    // Worked out when the row's check runs, so it tells how things stood at that moment and does
    // not follow later changes.
    bool set;
};

// A kind of component the scene must hold at least one of, with the references each must have.
struct Wiring {
    // A label for messages, not a lookup key. It may carry a note on which objects of the type the
    // row is about, as "AnotherModel (gate)" and "AnotherModel (walker)" do for one and the same
    // class.
    std::string component;
    // Searches the world afresh on each call, so a row can sit in a static table and still be
    // asked about whatever scene is loaded now. An empty outer result means no such component
    // exists, while an empty inner list means one exists but has nothing to check.
    std::function<std::vector<std::vector<Wire>>()> check;  // one list per live component of the kind
};

// Turns a per-component lambda into a row whose type no longer mentions T, which is what lets rows
// for different components share one vector. Passing true to the search brings in inactive objects
// as well, so panels and buttons that start hidden are checked too.
template <class T> Wiring Wires(std::string component, std::function<std::vector<Wire>(const T&)> of) {
    // The closure holds its own copy of the lambda, because the row outlives this call by as long
    // as its static table does.
    return {std::move(component), [of] {
                std::vector<std::vector<Wire>> out;
                // Keeps one inner list per component, so with two upgrade buttons in the scene a
                // wire missing on either one is reported.
                for (const T* c : World::Get().FindObjectsOfType<T>(true)) out.push_back(of(*c));
                return out;
            }};
}

// The explicit cast lets the same helper take raw pointers, owning pointers and handle types whose
// conversion to bool is explicit and would not happen on a plain return.
template <class R> bool Set(const R& ref) { return static_cast<bool>(ref); }
// Checks a list of references as one wire: a single null entry makes the whole list count as
// unset.
template <class R> bool AllSet(const std::vector<R>& refs) {
    // Without this the loop below would pass over an empty list and report success, hiding a
    // builder that forgot to fill it.
    if (refs.empty()) return false;
    // Taken by reference, so element types that own what they point to are not copied.
    for (const R& r : refs)
        if (!r) return false;
    return true;
}

// Tells the models a scene built for itself from those kept under the registry's transform. With
// no registry alive the bracket is false and every model counts as the scene's own. The dressing
// and runway tables use it too, so there it means slots and walkers rather than gates.
bool IsGateModel(const AnotherModel& m) {
    const AnotherModelManager* registry = AnotherModelManager::instance.get();
    return !(registry && m.transform().IsChildOf(registry->transform()));
}

// The table is built on the first call and reused. That is sound across scene loads because its
// rows hold functions and labels only, with no pointer into any scene.
const std::vector<Wiring>& RunSceneWiring() {
    static const std::vector<Wiring> table = {
        Wires<FashionDesigner>("FashionDesigner",
                               [](const FashionDesigner& r) {
                                   return std::vector<Wire>{{"doorCvc", Set(r.doorCvc)},
                                                            {"navMeshAgent", Set(r.navMeshAgent)},
                                                            {"blendShape", Set(r.blendShape)},
                                                            {"fashionDesignerModel", Set(r.fashionDesignerModel)},
                                                            {"lookBehindCvc", Set(r.lookBehindCvc)},
                                                            {"followCvc", Set(r.followCvc)},
                                                            {"canvasGroup", Set(r.canvasGroup)},
                                                            {"totalDolarUiParent", Set(r.totalDolarUiParent)}};
                               }),
        Wires<MovementController>("MovementController",
                                  [](const MovementController& m) {
                                      return std::vector<Wire>{{"fashionDesignerModel", Set(m.fashionDesignerModel)},
                                                               {"inputMovement", Set(m.inputMovement)},
                                                               {"origin", Set(m.origin)}};
                                  }),
        Wires<Part1Controller>("Part1Controller",
                               [](const Part1Controller& p) {
                                   // The three lists tested with empty() need only hold something,
                                   // while maxAnotherModels must also have no null entry.
                                   return std::vector<Wire>{{"gateGroup", !p.gateGroup.empty()},
                                                            {"maxAnotherModels", AllSet(p.maxAnotherModels)},
                                                            {"allLevels", !p.allLevels.empty()},
                                                            {"allLevelsGeneral", !p.allLevelsGeneral.empty()}};
                               }),
        Wires<UIController>("UIController",
                            [](const UIController& ui) {
                                // The size test comes first, so one button or three fail the wire
                                // even if all of them are set. The other scenes' tables list a
                                // different choice of this class's members, since what the
                                // interface needs depends on the stage.
                                return std::vector<Wire>{{"txtMoney", Set(ui.txtMoney)},
                                                         {"txtLevel", Set(ui.txtLevel)},
                                                         {"diamondTxt", Set(ui.diamondTxt)},
                                                         {"imgDiamondBar", Set(ui.imgDiamondBar)},
                                                         {"transition", Set(ui.transition)},
                                                         {"tapToStart", Set(ui.tapToStart)},
                                                         {"tutorial", Set(ui.tutorial)},
                                                         {"failedPanel", Set(ui.failedPanel)},
                                                         {"upgradeButtons", ui.upgradeButtons.size() == 2 && AllSet(ui.upgradeButtons)}};
                            }),
        Wires<UpgradeButton>("UpgradeButton",
                             [](const UpgradeButton& b) {
                                 // The first level hides the upgrades, so this row relies on the
                                 // search in Wires covering inactive objects.
                                 return std::vector<Wire>{{"anotherUpgradeButton", Set(b.anotherUpgradeButton)},
                                                          {"txtLevel", Set(b.txtLevel)},
                                                          {"txtPrice", Set(b.txtPrice)},
                                                          {"Arrow", Set(b.Arrow)},
                                                          {"btn", Set(b.btn)},
                                                          {"pricePanel", Set(b.pricePanel)},
                                                          {"freeAdPanel", Set(b.freeAdPanel)}};
                             }),
        Wires<RunFeedback>("RunFeedback",
                           [](const RunFeedback& f) {
                               // archConfetti is a list, so an empty one fails here just as a null
                               // entry does.
                               return std::vector<Wire>{{"popUpLayer", Set(f.popUpLayer)},
                                                        {"flash", Set(f.flash)},
                                                        {"shake", Set(f.shake)},
                                                        {"cashLabel", Set(f.cashLabel)},
                                                        {"hireBurst", Set(f.hireBurst)},
                                                        {"archConfetti", AllSet(f.archConfetti)}};
                           }),
        Wires<HideAfterPlayer>("HideAfterPlayer",
                               [](const HideAfterPlayer& h) { return std::vector<Wire>{{"door", Set(h.door)}}; }),
        Wires<AnotherModel>("AnotherModel (gate)",
                            [](const AnotherModel& m) {
                                // A model under the registry gives an empty list, so it is held to
                                // none of the references below. It still counts as a component
                                // found when ExpectWired looks for at least one.
                                if (!IsGateModel(m)) return std::vector<Wire>{};
                                // Exactly two tags are required because RunStartState reads them
                                // by position: the first is the affordable one, the second the
                                // expensive one.
                                return std::vector<Wire>{{"animator", Set(m.animator)},
                                                         {"navmeshagent", Set(m.navmeshagent)},
                                                         {"forwardPos", Set(m.forwardPos)},
                                                         {"txtValue", Set(m.txtValue)},
                                                         {"canvasGroup", Set(m.canvasGroup)},
                                                         {"materialControl", Set(m.materialControl)},
                                                         {"tags", m.tags.size() == 2 && AllSet(m.tags)}};
                            }),
    };
    return table;
}

// Built once and made of functions only, like the run scene's table. Its rows ask for what play in
// this room reaches, so a class that also has a row in another table can have other fields here.
const std::vector<Wiring>& DressingSceneWiring() {
    static const std::vector<Wiring> table = {
        Wires<Part2Controller>("Part2Controller",
                               [](const Part2Controller& p) {
                                   // shuffleBtn is asked for here and again on the UIController
                                   // below: two components hold their own reference to it, and
                                   // setting one does not set the other.
                                   return std::vector<Wire>{{"anotherModels", AllSet(p.anotherModels)},
                                                            {"cvc", Set(p.cvc)},
                                                            {"garbage", Set(p.garbage)},
                                                            {"shuffleBtn", Set(p.shuffleBtn)}};
                               }),
        Wires<UIController>("UIController",
                            [](const UIController& ui) {
                                // doneBtn is the control EnterRunway presses to leave this room,
                                // so a missing one would also stop the tests that go on to the
                                // runway.
                                return std::vector<Wire>{{"txtMoney", Set(ui.txtMoney)},
                                                         {"txtLevel", Set(ui.txtLevel)},
                                                         {"diamondTxt", Set(ui.diamondTxt)},
                                                         {"transition", Set(ui.transition)},
                                                         {"doneBtn", Set(ui.doneBtn)},
                                                         {"shuffleBtn", Set(ui.shuffleBtn)}};
                            }),
        Wires<DressingRoomHandler>("DressingRoomHandler",
                                   [](const DressingRoomHandler& h) {
                                       return std::vector<Wire>{{"anotherModels", AllSet(h.anotherModels)}};
                                   }),
        Wires<TouchHandler>("TouchHandler",
                            [](const TouchHandler& t) {
                                return std::vector<Wire>{{"garbageControl", Set(t.garbageControl)}};
                            }),
        Wires<AnotherModel>("AnotherModel (slot)",
                            [](const AnotherModel& m) {
                                if (!IsGateModel(m)) return std::vector<Wire>{};  // the hired ones, set aside
                                // Slots need the accuracy display in place of the gate model's
                                // agent, price text and tags, so those are left out here.
                                return std::vector<Wire>{{"animator", Set(m.animator)},
                                                         {"materialControl", Set(m.materialControl)},
                                                         {"accuracyRateControl", Set(m.accuracyRateControl)},
                                                         {"accuracyRateCanvas", Set(m.accuracyRateCanvas)}};
                            }),
        Wires<AccuracyRateControl>("AccuracyRateControl",
                                   [](const AccuracyRateControl& a) {
                                       // The link back to the model is checked from this side as
                                       // well, since the slot's row covers only the link from the
                                       // model to its control.
                                       return std::vector<Wire>{{"anotherModel", Set(a.anotherModel)},
                                                                {"filledImage", Set(a.filledImage)},
                                                                {"accuracyRateText", Set(a.accuracyRateText)}};
                                   }),
    };
    return table;
}

// The last of the three tables, for the scene where the jury scores and the reward is paid out. It
// can only be checked after EnterRunway, which plays through the other two scenes to get here.
const std::vector<Wiring>& RunwaySceneWiring() {
    static const std::vector<Wiring> table = {
        Wires<Part3Controller>("Part3Controller",
                               [](const Part3Controller& p) {
                                   // Three of these are lists, and each must hold at least one
                                   // entry with none null, so a stage built without jury or
                                   // confetti fails here.
                                   return std::vector<Wire>{{"anotherModels", AllSet(p.anotherModels)},
                                                            {"cvc", Set(p.cvc)},
                                                            {"listOfAllJuri", AllSet(p.listOfAllJuri)},
                                                            {"confettis", AllSet(p.confettis)}};
                               }),
        Wires<Juri>("Juri",
                    [](const Juri& j) {
                        // Checked once for each jury member in the scene. The inverse kinematics
                        // component and both hand targets are separate wires, so a failure names
                        // the one that is missing.
                        return std::vector<Wire>{{"board", Set(j.board)},
                                                 {"boardAtHand", Set(j.boardAtHand)},
                                                 {"fullBodyBipedIK", Set(j.fullBodyBipedIK)},
                                                 {"leftHandTarget", Set(j.leftHandTarget)},
                                                 {"rightHandTarget", Set(j.rightHandTarget)},
                                                 {"text", Set(j.text)}};
                    }),
        Wires<UIController>("UIController",
                            [](const UIController& ui) {
                                return std::vector<Wire>{{"diamondTxt", Set(ui.diamondTxt)},
                                                         {"imgDiamondBar", Set(ui.imgDiamondBar)},
                                                         {"transition", Set(ui.transition)},
                                                         {"levelCompleted", Set(ui.levelCompleted)}};
                            }),
        Wires<LevelCompleted>("LevelCompleted",
                              [](const LevelCompleted& l) {
                                  // collectButton belongs to the panel that the reward cases open
                                  // later. It is looked up here while the panel may still be
                                  // hidden, which the search in Wires allows for.
                                  return std::vector<Wire>{{"animatedMultiplier", Set(l.animatedMultiplier)},
                                                           {"txt", Set(l.txt)},
                                                           {"coinAnimator", Set(l.coinAnimator)},
                                                           {"collectButton", Set(l.collectButton)}};
                              }),
        Wires<AnimatedMultiplier>("AnimatedMultiplier",
                                  [](const AnimatedMultiplier& m) {
                                      // arrowTexts has no fixed length in this check, unlike the
                                      // two upgrade buttons, so adding a text needs no change
                                      // here.
                                      return std::vector<Wire>{{"arrowTexts", AllSet(m.arrowTexts)},
                                                               {"arrow", Set(m.arrow)},
                                                               {"txtTotal", Set(m.txtTotal)},
                                                               {"layout", Set(m.layout)}};
                                  }),
        Wires<AnotherModel>("AnotherModel (walker)",
                            [](const AnotherModel& m) {
                                if (!IsGateModel(m)) return std::vector<Wire>{};  // the dressed ones, backstage
                                // Walkers are held to two references only. Agents, tags and
                                // canvases from the earlier scenes are not asked of them.
                                return std::vector<Wire>{{"animator", Set(m.animator)},
                                                         {"materialControl", Set(m.materialControl)}};
                            }),
    };
    return table;
}

// Keeps the names and drops the values, so a comparison tells which sections are present whatever
// they hold. A set also makes the order in which the snapshot lists them irrelevant.
std::set<std::string> TopLevelKeys() {
    const nlohmann::json snapshot = hl::app::Snapshot::Build();  // kept alive while its items are read
    std::set<std::string> keys;
    for (const auto& [key, value] : snapshot.items()) keys.insert(key);
    return keys;
}

// The sections expected in all scenes alike. A key added to the snapshot for every scene belongs
// here, while one for a single scene belongs in that scene's case.
const std::set<std::string> kLaunchKeys = {"scene", "time", "unscaledTime", "frame", "timeScale", "prefs", "models"};

// Works on its own copy of the argument, so the caller's list is untouched. The run's six sections
// and the seven common ones give 13 expected keys; a key named in both places would count once.
std::set<std::string> With(std::set<std::string> keys) {
    keys.insert(kLaunchKeys.begin(), kLaunchKeys.end());
    return keys;
}

// Adds the routes into each scene to the shared stage fixture. The routes build on one another:
// the runway is reached through the dressing room, which is reached through the run, so a change
// to EnterRun affects all three. They return void because ASSERT_TRUE leaves the function with a
// bare return, which compiles only there.
class StageStructureTest : public hl::test::RunStage {
protected:
    // The run scene on a track of two single gates the starting cash affords.
    void EnterRun() {
        // The session flag and the cash are set before Load, since the stage's start steps read
        // them while the scene opens. Level is left as the caller set it, which lets a test choose
        // it first.
        GameManager::SessionStarted = true;  // a later run: the prompt shows at once
        GameManager::SetStartingMoney(100);
        Load(SmallTrack(10, 16).Gate(5, {0}).Gate(10, {0}));
    }
    // Played on from the run: both models hired, the end reached, the room settled.
    void EnterDressing() {
        EnterRun();
        TapToStart();
        // Waits for the controller as well as the scene name, because the steps that follow need
        // the stage itself and not just the change of scene. The wait is capped, so a run that
        // gets stuck fails instead of hanging.
        ASSERT_TRUE(RunUntil([] { return World::Get().activeScene() == scenes::kDressing && Part2Controller::instance; },
                             20.0f));
        Seconds(1.5f);
    }
    // Played on from the dressing room: done pressed, the runway's first frames run.
    void EnterRunway() {
        EnterDressing();
        // A touch in the middle of the width and at 85 percent of the height; on a screen of 1000
        // by 2000 that is the point (500, 1700). The done button is waited for only after this
        // touch.
        hl::Input::FeedDown({hl::Screen::width() * 0.5f, hl::Screen::height() * 0.85f});
        // One frame has to pass between press and release, so that the game gets to see the finger
        // down before it goes up.
        Frames(1);
        hl::Input::FeedUp();
        // Pressing waits until the bot's own test says the button can be pressed, because a click
        // sent earlier could be lost and the scene change below would then run out of time.
        ASSERT_TRUE(RunUntil([] { return hl::app::BotFinger::CanPress(controls::kDoneBtn); }, 10.0f));
        ASSERT_TRUE(Click(controls::kDoneBtn));
        ASSERT_TRUE(RunUntil([] { return World::Get().activeScene() == scenes::kRunway; }, 10.0f));
        Frames(2);
    }
    // The run scene after a failed run and its retry: a gate she cannot afford stops her.
    void EnterRunAfterRetry() {
        GameManager::SessionStarted = true;
        // No cash at all, so the run ends at the gate and the failed panel with its retry button
        // comes up.
        GameManager::SetStartingMoney(0);
        Load(SmallTrack(500, 16).Gate(5, {0, 1.8f}));
        TapToStart();
        ASSERT_TRUE(RunUntil([] { return hl::app::BotFinger::CanPress(controls::kRetryButton); }, 10.0f));
        ASSERT_TRUE(Click(controls::kRetryButton));
        // The scene name cannot tell the retry from the first attempt, as both are the run scene.
        // The number of loads can, and the UIController test waits until the reloaded scene has
        // its interface.
        ASSERT_TRUE(RunUntil([] { return World::Get().sceneLoadCount() >= 3 && UIController::instance; }, 5.0f));
        Frames(2);
    }

    // What the run stage's start leaves on screen that the snapshot does not say: each
    // shown gate model's tag, the runner's cash, the diamonds and each upgrade button's layout.
    static nlohmann::json RunStartState() {
        nlohmann::json tags = nlohmann::json::array();
        // Searches active models only, unlike the upgrade search below. Models without exactly two
        // tags are skipped, which also keeps the two indexed reads within the list. JSON arrays
        // compare by position, so the search order is part of what the two start orders must agree
        // on.
        for (const AnotherModel* m : World::Get().FindObjectsOfType<AnotherModel>())
            if (m->tags.size() == 2)
                tags.push_back({{"name", m->gameObject().name}, {"affordable", m->tags[0]->activeSelf()},
                                {"expensive", m->tags[1]->activeSelf()}});
        // Hidden buttons are included and their state is recorded under "shown", so a button that
        // is visible in one start order and hidden in the other makes the results differ.
        nlohmann::json upgrades = nlohmann::json::array();
        for (const UpgradeButton* b : World::Get().FindObjectsOfType<UpgradeButton>(true))
            upgrades.push_back({{"name", b->gameObject().name},
                                {"shown", b->gameObject().activeSelf()},
                                {"level", b->txtLevel->text},
                                {"price", b->txtPrice->text},
                                {"pricePanel", b->pricePanel->activeSelf()},
                                {"freeAdPanel", b->freeAdPanel->activeSelf()},
                                {"pulsing", hl::tween::IsTweening(b->transform())}});
        // Cash and diamonds are read after the arrays are filled, with no frame run in between, so
        // all four entries describe the same moment.
        return {{"tags", tags},
                {"cash", FashionDesigner::instance->totalMoney},
                {"diamonds", GameManager::Diamond()},
                {"upgrades", upgrades}};
    }

    // Runs a scene's whole table with EXPECT checks, which do not stop at the first failure, so
    // one run lists all missing wires by scene, component and field.
    void ExpectWired(const std::string& scene, const std::vector<Wiring>& table) {
        for (const Wiring& row : table) {
            const std::vector<std::vector<Wire>> found = row.check();
            // Catches a builder that leaves the component out altogether. Without it the loops
            // below would have nothing to visit and the row would pass.
            EXPECT_FALSE(found.empty()) << scene << ": no " << row.component;
            for (const std::vector<Wire>& wires : found)
                for (const Wire& w : wires) EXPECT_TRUE(w.set) << scene << ": " << row.component << "." << w.field;
        }
    }
};

TEST_F(StageStructureTest, EveryBuilderWiresWhatItsComponentsReach) {
    // The table is checked straight after loading, before the run is started, so it sees what the
    // builder wired rather than what play filled in.
    EnterRun();
    ExpectWired("run", RunSceneWiring());
    Frames(1);
    // Loads the run scene again and plays it through, so nothing is carried on from the frame
    // stepped above.
    EnterDressing();
    ExpectWired("dressing", DressingSceneWiring());
    // GoogleTest calls SetUp once per test. It is called again by hand so that the way to the
    // runway begins from a fresh start and not from the dressing room just checked.
    SetUp();
    EnterRunway();
    ExpectWired("runway", RunwaySceneWiring());
}

// The stages' start steps that read each other's results are called in order by the
// stage's own code, so running every start pass the other way round (newest first)
// must leave each stage exactly as it was: prices and their tags against the starting
// cash, passive income credited before the upgrade buttons lay out, the room dealt, the
// jury's draws.
TEST_F(StageStructureTest, EachStageOpensAlikeWhicheverOrderItsComponentsStartIn) {
    // A fixed clock reading, so passive income comes out the same in both passes however long the
    // test takes. Being constexpr, it can be used in the clock lambda below without a capture.
    constexpr int64_t kNow = 638'000'000'000'000'000;
    // Thirty minutes in clock ticks. The LL makes the whole product 64 bits wide, as a tick count
    // this long need not fit in an int.
    constexpr int64_t kHalfHour = 30LL * 60 * hl::LocalClock::kTicksPerSecond;
    struct Case {
        const char* stage;
        // Plays from a fresh world to the moment compared. It runs once per start order, so it
        // must set up all it depends on itself and behave alike both times.
        std::function<void()> reach;
        // Called right after the snapshot is taken. Stages with nothing to add return a null JSON
        // value, which compares equal between the passes.
        std::function<nlohmann::json()> startState;  // beyond the snapshot
    };
    const Case cases[] = {
        {"run, the first of a launch",
         [this] {
             GameManager::SetLevel(2);  // past the first level, which hides the upgrades
             GameManager::SetStartingMoney(100);
             hl::LocalClock::SetSource([] { return kNow; });
             // Dates the last income check half an hour before the fixed clock, which makes 30
             // minutes of income due as the stage opens. This has to be stored before Load,
             // because the start steps credit it.
             hl::Prefs::SetString(GameManager::kLastIncomeCheckTimeKey, hl::LocalClock::Format(kNow - kHalfHour));
             Load(SmallTrack(95, 16).Gate(5, {-0.9f, 0.9f}).Gate(10, {0}));
             Frames(2);
             // Comparing the two passes would not notice both being wrong in the same way, so the
             // expected amounts are also checked outright, once in each order.
             const nlohmann::json state = RunStartState();
             for (const auto& tag : state["tags"]) EXPECT_TRUE(tag["affordable"]) << tag.dump();
             EXPECT_EQ(state["cash"], 100);
             // Thirty diamonds for thirty minutes, or one a minute. The credit must land before
             // the buttons lay out: with the balance still short of the price of 25 they would not
             // show their price panel.
             EXPECT_EQ(state["diamonds"], 30);  // half an hour of income at the first upgrade level
             for (const auto& upgrade : state["upgrades"]) {
                 EXPECT_TRUE(upgrade["pricePanel"]) << upgrade.dump();  // 30 diamonds pay the 25 it costs
                 EXPECT_TRUE(upgrade["pulsing"]) << upgrade.dump();
             }
         },
         [] { return RunStartState(); }},
        {"dressing", [this] { EnterDressing(); }, [] { return nlohmann::json(); }},
        {"runway, the jury has scored",
         [this] {
             EnterRunway();
             // The reward panel's collect button can be pressed only once the scoring is over, so
             // this wait carries the stage past the jury's draws before the comparison.
             ASSERT_TRUE(RunUntil([] { return hl::app::BotFinger::CanPress(controls::kCollectButton); }, 60.0f));
         },
         [] { return nlohmann::json(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Holds one result per start order: index 0 for creation order and index 1 for the
        // reversed one.
        nlohmann::json seen[2];
        const World::StartOrder orders[] = {World::StartOrder::Creation, World::StartOrder::Reversed};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "in creation order" : "newest first");
            // Resetting comes first, then the start order, then the route, so that the order is in
            // force on the fresh world before any scene of the stage is loaded.
            SetUp();
            World::Get().SetStartOrder(orders[i]);
            c.reach();
            // The snapshot includes time and frame counters, so the two passes must also take the
            // same number of frames to get here. The two parts sit under their own keys, which
            // makes a path in the difference show where it came from.
            seen[i] = {{"snapshot", hl::app::Snapshot::Build()}, {"start", c.startState()}};
        }
        // The message is a JSON patch leading from the creation order result to the reversed one,
        // and is put together only if the check fails.
        EXPECT_EQ(seen[0], seen[1]) << nlohmann::json::diff(seen[0], seen[1]).dump(1);
    }
}

TEST_F(StageStructureTest, EachSceneReportsExactlyItsOwnSnapshotSections) {
    struct Case {
        const char* scene;
        std::function<void()> reach;
        std::set<std::string> keys;
    };
    // Shared by the first two cases, so a run reached through a retry is held to the same sections
    // as one loaded directly.
    const std::set<std::string> run = With({"runner", "gameManager", "currentDiamond", "registry", "ui", "track"});
    const Case cases[] = {
        {"run", [this] { EnterRun(); }, run},
        {"run after a retry", [this] { EnterRunAfterRetry(); }, run},
        {"dressing", [this] { EnterDressing(); },
         With({"gameManager", "currentDiamond", "registry", "ui", "dressing", "garmentInput"})},
        {"runway", [this] { EnterRunway(); }, With({"gameManager", "currentDiamond", "registry", "ui", "runway"})},
    };
    // Each case starts over with SetUp, so the cases do not depend on one another or on their
    // order in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SetUp();
        c.reach();
        // Compares whole sets, so a section left over from another scene fails just as a missing
        // one does. The runway, for example, must report 12 keys: its own five and the seven
        // common ones.
        EXPECT_EQ(TopLevelKeys(), c.keys);
    }
}

TEST_F(StageStructureTest, EveryControlTheBotAndScriptsPressIsOnScreenWhereItIsPressed) {
    struct Case {
        const char* scene;
        std::function<void()> reach;
        // Names taken from the shared vocabulary constants, so the test looks for the same
        // controls as the code that uses those constants.
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        {"run, at the prompt", [this] {
             GameManager::SetLevel(2);  // upgrades show after the first level; past the review request of index 1
             EnterRun();
             // Waits for the prompt first, since the half second allowed below for the fade is
             // counted from the moment it can be pressed.
             ASSERT_TRUE(RunUntil([] { return hl::app::BotFinger::CanPress(controls::kTapToStart); }, 5.0f));
             Seconds(0.5f);  // the upgrade buttons fade in with the prompt
         },
         {controls::kTapToStart, controls::kUpgradeStartingCoin, controls::kUpgradePassiveIncome}},
        {"run, failed", [this] {
             GameManager::SessionStarted = true;
             Load(SmallTrack(500, 16).Gate(5, {0, 1.8f}));
             TapToStart();
             // This flag says the run has failed, which comes before the panel can be used; the
             // pause after it covers the fade.
             ASSERT_TRUE(RunUntil([] { return UIController::instance->notAgainFailed; }, 10.0f));
             Seconds(2.5f);  // the panel fades in
         },
         {controls::kRetryButton}},
        {"dressing, after the first touch", [this] {
             GameManager::SetLevel(2);  // the shuffle button comes in after the first level
             EnterDressing();
             // The same first touch that EnterRunway makes. Here the wait afterwards is a fixed
             // time, long enough for both buttons to be in place, because the checks below look at
             // once and do not wait.
             hl::Input::FeedDown({hl::Screen::width() * 0.5f, hl::Screen::height() * 0.85f});
             Frames(1);
             hl::Input::FeedUp();
             Seconds(2.5f);
         },
         {controls::kDoneBtn, controls::kShuffleBtn}},
        {"runway, the reward panel open", [this] {
             EnterRunway();
             // Only the collect button is waited for. The claim button is then expected to be
             // ready at that same moment.
             ASSERT_TRUE(RunUntil([] { return hl::app::BotFinger::CanPress(controls::kCollectButton); }, 60.0f));
         },
         {controls::kClaimButton, controls::kCollectButton}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SetUp();
        c.reach();
        for (const char* control : c.controls) {
            // Two separate checks tell two failures apart: the control may be absent from the
            // click targets, or present there but not open to a press from the bot.
            EXPECT_TRUE(hl::ClickTargets::Find(control).has_value()) << control << " is not on screen";
            EXPECT_TRUE(hl::app::BotFinger::CanPress(control)) << control << " cannot be pressed";
        }
    }
}

}  // namespace
