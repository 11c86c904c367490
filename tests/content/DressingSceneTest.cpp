/*
 * Builds a dressing room from hired models that were dressed beforehand, then checks what the room
 * does with them up to the hand-over to the runway. Most tests call the fixture's Enter, which
 * fills the persisting registry, deals outfits from a seed, notes what was worn and loads the
 * scene. They then press buttons through the room and UI singletons and let time pass with Run or
 * Frame. Outfits are compared as lists of garment indices per category, read from the garments'
 * worn flags, so a check sees what a model shows and not just what her record says. Options such
 * as the ads mode or a remote override are set before Enter, so the room is built under them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/DressingSnapshot.h"
#include "content/ModelPrefab.h"
#include "content/OutfitObjects.h"
#include "content/RunContent.h"
#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/ClothesManager.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/MaterialControl.h"
#include "game/dressing/RandomMaterialControl.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFrames.h"
#include "tests/support/SoundFrames.h"

using hl::Ref;
using hl::World;
using C = ClothesCategory;
using Ids = std::vector<int32_t>;

namespace {

// The categories that count towards a model's targets. Hair is left out, which is why a reshuffle
// is checked against this list while hair is compared on its own.
constexpr C kDealt[] = {C::Accessories, C::Bottom, C::Outwear, C::Shoes, C::Top};
constexpr double kVideoSeconds = 7.0;  // a house rewarded video and its card

// Counts matches by searching again one character after each hit, so overlapping ones count too:
// "aa" is found twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// What a model shows, per category, from the worn flags.
std::vector<Ids> Worn(const AnotherModel& m) {
    // One entry per category, in the order of kAllClothesCategories, with an empty list where
    // nothing is worn. Tests index the result by the category's enum value, so that order and the
    // enum must agree.
    std::vector<Ids> out;
    for (C c : kAllClothesCategories) {
        Ids ids;
        const auto& list = m.forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->isActive) ids.push_back(static_cast<int32_t>(i));
        // Pushed even when empty: skipping a bare category would shift every later one to the
        // wrong index.
        out.push_back(ids);
    }
    return out;
}

// The ids a model's meter asks for, one list per entry of kDealt. The position here is the place
// in kDealt, not the enum value, so these lists can't be indexed the way Worn's are.
std::vector<Ids> Targets(const AnotherModel& m) {
    std::vector<Ids> out;
    for (C c : kDealt) out.push_back(m.accuracyRateControl->accuracyRateIds.Ids(c));
    return out;
}

// The dressing scene entered from a registry of models the run would have hired: real
// model prefabs under the persisting registry, dressed by the level's generator.
class DressingSceneTest : public hl::test::SceneFrames {
protected:
    // The dressing and runway scenes are loaded by name later on, so they are registered before a
    // test body runs.
    void SetUp() override {
        SceneFrames::SetUp();
        hl::content::RegisterScenes();
    }

    // Puts the game in the state a finished run leaves: registry and generator first, then the
    // hired models as the registry's children, then their outfits, and the scene load last,
    // because the room reads all of this as it opens. The level is an index from zero, so the
    // default of 1 is the second level.
    void Enter(size_t hired, int32_t level = 1) {
        GameManager::SetLevel(level);
        AnotherModelManager* registry = nullptr;
        ClothesManager* generator = nullptr;
        {
            World::BuildScope scope;
            registry = BuildAnotherModelManager().GetComponent<AnotherModelManager>();
            generator = &BuildClothesManager();
        }
        std::vector<Ref<AnotherModel>> run;
        for (size_t i = 0; i < hired; ++i) {
            AnotherModel& m = ModelPrefab::Build("Model " + std::to_string(i));
            m.transform().SetParent(&registry->transform());
            m.materialControl->SetMaterials();
            run.emplace_back(&m);
        }
        // Seeded right before the deal, so the same level and number of models draw from the same
        // random sequence on each run of the test.
        hl::Random::InitState(level);
        generator->SetRandomClothes(&run);
        registry->activeAnotherModels = run;
        // Noted before the load, so a test can tell whether the room changed a hired model as well
        // as whether a slot copied her. Entries are appended: index i is model i of the first
        // Enter in a test.
        for (const Ref<AnotherModel>& m : run) runWorn.push_back(Worn(*m));
        Load(scenes::kDressing);
    }

    // These helpers follow the scene's singletons, so they can be used only after Enter has loaded
    // the room. Slot checks its index and throws for a slot that isn't in play.
    static Part2Controller& Room() { return *Part2Controller::instance; }
    static UIController& Ui() { return *UIController::instance; }
    static AnotherModel& Slot(size_t i) { return *Room().listOfAllActiveModels.at(i); }
    static size_t InPlay() { return Room().listOfAllActiveModels.size(); }
    // Holds the hired models until the done press and the room's own dressed models after it, so
    // what a test reads here depends on when it asks.
    static const std::vector<Ref<AnotherModel>>& Registry() { return AnotherModelManager::instance->activeAnotherModels; }
    // Counts the logged analytics events of this name; the comparison adds one for a match and
    // zero otherwise.
    static int Events(std::string_view name) {
        int n = 0;
        for (const auto& e : hl::AnalyticsLog::Events()) n += e["event"] == name;
        return n;
    }
    // A copy of what all models in play wear, by slot and then by category, taken before an action
    // so that it can be compared afterwards.
    std::vector<std::vector<Ids>> Outfits() const {
        std::vector<std::vector<Ids>> out;
        for (size_t i = 0; i < InPlay(); ++i) out.push_back(Worn(Slot(i)));
        return out;
    }
    // The same kind of copy for the meters' targets: a reshuffle that is turned down must leave
    // these alone as well as the outfits.
    std::vector<std::vector<Ids>> AllTargets() const {
        std::vector<std::vector<Ids>> out;
        for (size_t i = 0; i < InPlay(); ++i) out.push_back(Targets(Slot(i)));
        return out;
    }
    static bool ShuffleUsable() { return Room().shuffleBtn->interactable; }

    std::vector<std::vector<Ids>> runWorn;  // what each hired model wore as she came in
};

// The slot and the hired model share one outfit record by pointer, while each has garments of her
// own. The colourways therefore have to be compared garment by garment, looked up by the same id
// on both models.
TEST_F(DressingSceneTest, EachSlotTakesOverItsHiredModelsOutfitColoursAndColourways) {
    Enter(3);
    ASSERT_EQ(InPlay(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const AnotherModel& slot = Slot(i);
        const AnotherModel& run = *Registry()[i];
        EXPECT_TRUE(slot.gameObject().activeInHierarchy());
        EXPECT_EQ(slot.forClothesId, run.forClothesId) << "one shared record";
        EXPECT_EQ(slot.materialControl->activeMaterials, run.materialControl->activeMaterials);
        EXPECT_EQ(Worn(slot), runWorn[i]);
        for (C c : {C::Bottom, C::Outwear, C::Shoes, C::Top})
            for (int32_t id : slot.forClothesId->Ids(c)) {
                // The ids come from the slot's record, and the first check asks that the list
                // isn't empty, as two empty lists would compare equal and prove nothing.
                const Clothes* mine = slot.GarmentById(c, id);
                const Clothes* theirs = run.GarmentById(c, id);
                EXPECT_FALSE(mine->randomMaterialControl->materialIds->empty());
                EXPECT_EQ(*mine->randomMaterialControl->materialIds, *theirs->randomMaterialControl->materialIds);
            }
        const hl::Animator& animator = *slot.animator;
        EXPECT_EQ(animator.GetInteger(states::kParameter), slot.animationId);
        EXPECT_GE(animator.speed, Part2Controller::kPlaybackSpeedMin);
        EXPECT_LE(animator.speed, Part2Controller::kPlaybackSpeedMax);
        EXPECT_EQ(Worn(run), runWorn[i]) << "the run model is only read";
        EXPECT_EQ(run.transform().position().z, Part2Controller::kBackstageZ);
    }
    // Slots beyond the hired three stay switched off.
    for (size_t i = 3; i < Room().anotherModels.size(); ++i) EXPECT_FALSE(Room().anotherModels[i]->gameObject().activeSelf());
}

// The two readings sit on either side of the moment: still off at 0.5 seconds, on at 0.6.
TEST_F(DressingSceneTest, TheRoomsViewComesOnAfterPointFiftyFiveSeconds) {
    Enter(2);
    EXPECT_FALSE(Room().cvc->activeSelf());
    Run(0.5);
    EXPECT_FALSE(Room().cvc->activeSelf());
    Run(0.1);
    EXPECT_TRUE(Room().cvc->activeSelf());
}

// The camera waits back from the room and glides in to the room's view as it comes on:
// traced frame by frame from the opening, it never jumps (it leapt the whole way back in
// one frame), and it settles on the room's view.
TEST_F(DressingSceneTest, TheCameraGlidesInToTheRoomsViewWithoutAJump) {
    constexpr float kLargestStep = 0.25f;  // world units in one frame: far under the three it waited back
    Enter(3);
    glm::vec3 at = hl::Camera::main()->transform().position();
    const glm::vec3 start = at;
    float largest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        const glm::vec3 now = hl::Camera::main()->transform().position();
        // Keeps the longest single-frame move. Comparing just the start and the end would miss a
        // leap between them.
        largest = std::max(largest, glm::length(now - at));
        at = now;
    }
    EXPECT_LT(largest, kLargestStep);
    ASSERT_TRUE(Room().cvc->activeSelf());
    EXPECT_LT(glm::length(at - Room().cvc->transform().position()), 1e-3f) << "the camera ends on the room's view";
    EXPECT_GT(glm::length(at - start), 1.0f) << "it came in from further back";
}

// Two more models are hired than there are slots. The registry still lists the extra ones until
// the done press replaces its list with the models in the slots, so its size drops from slots + 2
// to slots.
TEST_F(DressingSceneTest, MoreHiredModelsThanSlotsFillTheSlotsThereAre) {
    const size_t slots = hl::content::RunContent::Get().track.gateGroups.size();
    Enter(slots + 2);
    EXPECT_EQ(InPlay(), slots);
    for (size_t i = 0; i < slots; ++i) EXPECT_EQ(Worn(Slot(i)), runWorn[i]);
    Ui().GoPartThree();
    EXPECT_EQ(Registry().size(), slots);
}

// Readings are taken at 0.9 seconds, just short of the wait, and at 2.1, when the slide has ended.
// At level index 0 the shuffle button must still be at its place off the screen, the mirror of the
// done button's.
TEST_F(DressingSceneTest, TheDoneButtonSlidesInASecondAfterTheFirstPressAndTheShuffleButtonFromLevelTwoOn) {
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        // The framework has already run this once; running it again gives the second level a fresh
        // start instead of the first one's room.
        SetUp();
        Enter(2, level);
        Room().OpenDoneButton();
        Run(0.9);
        EXPECT_EQ(Ui().doneBtn->anchoredPosition().x, UIController::kDoneButtonOutX);
        Run(1.2);
        EXPECT_FLOAT_EQ(Ui().doneBtn->anchoredPosition().x, Part2Controller::kDoneButtonX);
        EXPECT_FLOAT_EQ(Ui().shuffleBtn->anchoredPosition().x, level > 0 ? Part2Controller::kShuffleButtonX
                                                                          : -UIController::kDoneButtonOutX);
    }
}

// Follows a reshuffle whose video is watched to the end: the button is blocked meanwhile, one
// event is logged, and the worn flags, the outfit records and the meters' targets must all agree
// on the new outfits.
TEST_F(DressingSceneTest, AWatchedReshuffleChangesEveryOutfitButNotTheHairAndDealsAnew) {
    Enter(3);
    const auto before = Outfits();
    std::vector<Ids> hair;
    // Copies of the ids, not references: the record itself is what the reshuffle writes to.
    for (size_t i = 0; i < 3; ++i) hair.push_back(Slot(i).forClothesId->HairIds);
    Room().Shuffle();
    EXPECT_FALSE(ShuffleUsable()) << "blocked while the video is pending";
    Run(kVideoSeconds);
    EXPECT_TRUE(ShuffleUsable());
    EXPECT_EQ(Events(Part2Controller::kShufflePlacement), 1);
    const auto after = Outfits();
    float dealt = 0.0f, worn = 0.0f;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_NE(after[i][static_cast<size_t>(C::Bottom)], before[i][static_cast<size_t>(C::Bottom)]);
        EXPECT_EQ(after[i][static_cast<size_t>(C::Hair)], before[i][static_cast<size_t>(C::Hair)]);
        EXPECT_EQ(Slot(i).forClothesId->HairIds, hair[i]);
        // The record has to follow what is shown, since it is what travels on to the runway.
        for (C c : kDealt) EXPECT_EQ(Slot(i).forClothesId->Ids(c), after[i][static_cast<size_t>(c)]) << CategoryKey(c);
        dealt += Slot(i).accuracyRateControl->maxCount;
        for (C c : kDealt) worn += static_cast<float>(after[i][static_cast<size_t>(c)].size());
    }
    EXPECT_FLOAT_EQ(dealt, worn - 0.0f) << "every worn garment dealt once more (no socks left over here)";
}

// A way for a reshuffle to end without a reward. The ads mode decides how the video ends; with
// facade false there is nothing to ask for one.
struct DeclineCase {
    const char* name;
    std::string_view adsMode;
    bool facade = true;  // the room has an ad facade to ask
};

class DeclinedReshuffle : public DressingSceneTest, public ::testing::WithParamInterface<DeclineCase> {};

// However the video fails to pay out, outfits and targets stay as they were, no event is logged
// and the button can be used again, so the player isn't left with a dead button.
TEST_P(DeclinedReshuffle, ChangesNothingAndGivesTheButtonBack) {
    hl::LaunchOptions::SetAdsMode(GetParam().adsMode);
    Enter(3);
    if (!GetParam().facade) {
        hl::Destroy(AdsManager::instance->gameObject());
        // Lets the destruction go through, so that the reference reads as empty in the check
        // below.
        Frame();
        ASSERT_FALSE(AdsManager::instance);
    }
    const auto outfits = Outfits();
    const auto targets = AllTargets();
    Room().Shuffle();
    Run(kVideoSeconds);
    EXPECT_TRUE(ShuffleUsable());
    EXPECT_EQ(Outfits(), outfits);
    EXPECT_EQ(AllTargets(), targets);
    EXPECT_EQ(Events(Part2Controller::kShufflePlacement), 0);
}

// The case without a facade uses the mode that does fill ads, so the missing facade alone can be
// the reason nothing changes.
INSTANTIATE_TEST_SUITE_P(Reshuffle, DeclinedReshuffle,
                         ::testing::Values(DeclineCase{"skipped", hl::LaunchOptions::kAdsSkip},
                                           DeclineCase{"no_video", hl::LaunchOptions::kAdsNone},
                                           DeclineCase{"no_ad_facade", hl::LaunchOptions::kAdsFill, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// No model may end up in two garments of one category: the button waits for the garment.
TEST_F(DressingSceneTest, AReshuffleWhileAGarmentIsInHandIsRefused) {
    Enter(2);
    bool inHand = true;
    // Captures the local by reference: setting inHand to false further down changes the room's
    // answer without installing a new callback.
    Room().garmentInHand = [&] { return inHand; };
    const auto outfits = Outfits();
    Room().Shuffle();
    EXPECT_TRUE(ShuffleUsable());
    EXPECT_FALSE(AdsManager::rewardedPending());
    Run(kVideoSeconds);
    EXPECT_EQ(Outfits(), outfits);
    // The same press now goes through, which shows that the garment in hand was what held it back.
    inHand = false;
    Room().Shuffle();
    EXPECT_TRUE(AdsManager::rewardedPending());
}

// The outfits are recorded at the done press: a reshuffle video ending later changes none.
TEST_F(DressingSceneTest, AReshuffleVideoEndingAfterTheDonePressChangesNothing) {
    Enter(2);
    const auto outfits = Outfits();
    // The dressed models travel on under the registry: the video ends, then the runway opens.
    const std::vector<Ref<AnotherModel>> dressed = Room().listOfAllActiveModels;
    // The video is asked for first and the done press comes while it is pending, so its reward
    // arrives after the outfits were recorded.
    Room().Shuffle();
    Ui().GoPartThree();
    Run(kVideoSeconds);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(dressed[i]);
        EXPECT_EQ(Worn(*dressed[i]), outfits[i]);
        for (C c : kDealt) EXPECT_EQ(dressed[i]->forClothesId->Ids(c), outfits[i][static_cast<size_t>(c)]) << CategoryKey(c);
    }
}

// The outfits are recorded at the done press: a reward button tapped while the cover
// comes in offers no video, which would play over the scene change for nothing.
TEST_F(DressingSceneTest, AfterTheDonePressTheRewardButtonOffersNoVideo) {
    Enter(2);
    Run(2.0);
    AccuracyRateControl& meter = *Slot(0).accuracyRateControl;
    ASSERT_TRUE(meter.rewardedImage->gameObject().activeInHierarchy());
    // Worked out before the done press, while the button is known to be showing. Screen x and y
    // are kept for the tap and the depth is dropped.
    const glm::vec3 button = hl::Camera::main()->WorldToScreenPoint(meter.rewardedImage->transform().position());
    Ui().GoPartThree();
    Frame();
    // Press and release fall in separate frames, so that the input system sees both.
    hl::Input::FeedDown({button.x, button.y});
    Frame();
    hl::Input::FeedUp();
    Frame();
    EXPECT_FALSE(AdsManager::rewardedPending());
    EXPECT_FALSE(meter.isFull);
    Run(kVideoSeconds);
    EXPECT_EQ(Events(AccuracyRateControl::kRewardPlacement), 0);
    EXPECT_EQ(World::Get().activeScene(), scenes::kRunway);
}

// Pressing done twice must act as one press: a single haptic, a single scene load and the
// registry's list replaced once.
TEST_F(DressingSceneTest, DoneHandsTheDressedModelsOverOnce) {
    Enter(3);
    // Plain addresses of the hired models, taken before the hand-over removes them. They are only
    // compared later, not followed, as the models are gone by then.
    std::vector<AnotherModel*> run;
    for (const Ref<AnotherModel>& m : Registry()) run.push_back(m.get());
    LogCapture log;
    Ui().GoPartThree();
    Ui().GoPartThree();
    EXPECT_TRUE(Room().handedOver());
    EXPECT_FALSE(Ui().doneBtn->gameObject().GetComponent<hl::Button>()->interactable);
    Frame();
    ASSERT_EQ(Registry().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Registry()[i].get(), &Slot(i));
        EXPECT_TRUE(Slot(i).transform().IsChildOf(AnotherModelManager::instance->transform()));
        EXPECT_EQ(Slot(i).forClothesId->bottomIds, runWorn[i][static_cast<size_t>(C::Bottom)]);
    }
    for (AnotherModel* m : World::Get().FindObjectsOfType<AnotherModel>(true))
        EXPECT_TRUE(std::find(run.begin(), run.end(), m) == run.end()) << "run model " << m->gameObject().name << " left";
    EXPECT_FALSE(Room().garbage->activeSelf());
    // Counted after the press and before the scene change, so exactly one more load is expected
    // however many came earlier.
    const int loads = World::Get().sceneLoadCount();
    Run(1.5);
    EXPECT_EQ(Occurrences(log.text(), "haptic: selection"), 1) << log.text();
    EXPECT_EQ(World::Get().activeScene(), scenes::kRunway);
    EXPECT_EQ(World::Get().sceneLoadCount(), loads + 1) << "one Part3Start, one runway";
}

// A garment held at the done press goes back to its owner before the outfits are recorded.
TEST_F(DressingSceneTest, AtDoneAGarmentInHandIsPutBackBeforeTheOutfitsAreRecorded) {
    Enter(2);
    Clothes& top = *Slot(0).GarmentById(C::Top, Slot(0).forClothesId->TopIds.at(0));
    const int32_t topId = Slot(0).forClothesId->TopIds.at(0);
    top.gameObject().SetActive(false);  // lifted off her, as a pick-up does
    bool inHand = true;
    Room().garmentInHand = [&] { return inHand; };
    Room().putGarmentBack = [&] {
        top.gameObject().SetActive(true);
        inHand = false;
    };
    Ui().GoPartThree();
    EXPECT_FALSE(inHand);
    EXPECT_EQ(Slot(0).forClothesId->TopIds, Ids{topId});
}

// Meter scores run from 0 to 1 and the expected average from 0 to 100: (1 + 0.5 + 0) / 3 gives 50.
// With mode false the scores aren't set and the result stays 0.
struct AverageCase {
    const char* name;
    std::vector<float> scores;
    bool mode;
    float expected;
};

class AverageScore : public DressingSceneTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageScore, GoesIntoTheGeneratorForTheJury) {
    const AverageCase& c = GetParam();
    if (!c.mode) hl::LaunchOptions::SetRemoteOverride(RemoteHandler::kAccuracyRateModeKey, "false");
    Enter(c.scores.size());
    if (c.mode)
        for (size_t i = 0; i < c.scores.size(); ++i) Slot(i).accuracyRateControl->score = c.scores[i];
    Ui().GoPartThree();
    Run(0.9);
    EXPECT_FLOAT_EQ(ClothesManager::instance->score, 0.0f) << "set one second after the press";
    Run(0.2);
    EXPECT_FLOAT_EQ(ClothesManager::instance->score, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Handover, AverageScore,
                         ::testing::Values(AverageCase{"one_half_nothing", {1.0f, 0.5f, 0.0f}, true, 50.0f},
                                           AverageCase{"all_full", {1.0f, 1.0f}, true, 100.0f},
                                           AverageCase{"mode_off", {0.0f, 0.0f, 0.0f}, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the accuracy mode off the bin is shown and the meters are hidden; a maxCount of zero shows
// that no targets were dealt behind the hidden canvas.
TEST_F(DressingSceneTest, ModeOffShowsTheBinAndDealsNoTargets) {
    hl::LaunchOptions::SetRemoteOverride(RemoteHandler::kAccuracyRateModeKey, "false");
    Enter(3);
    EXPECT_TRUE(Room().garbage->activeSelf());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Slot(i).accuracyRateCanvas->activeSelf());
        EXPECT_FLOAT_EQ(Slot(i).accuracyRateControl->maxCount, 0.0f);
    }
}

// Lists each dealt garment that is worn and asks where a finger would reach it. The number of
// entries is checked against the outfit records, so one left out of the snapshot is noticed even
// if it couldn't be hit.
TEST_F(DressingSceneTest, TheSnapshotAimsAtEveryWornGarmentAndEachDropPoint) {
    Enter(3);
    Run(1.5);  // the room's view has blended in
    const nlohmann::json dressing = hl::content::DressingSnapshot();
    ASSERT_EQ(dressing["models"].size(), 3u);
    size_t worn = 0;
    for (size_t i = 0; i < 3; ++i)
        for (C c : kDealt) worn += Slot(i).forClothesId->Ids(c).size();
    EXPECT_EQ(dressing["garmentsOnScreen"].size(), worn);
    size_t hit = 0;
    for (const auto& g : dressing["garmentsOnScreen"]) {
        hit += g["hit"].get<bool>();
        // Coordinates are checked only for garments that can be hit; the others are just counted.
        if (!g["hit"].get<bool>()) continue;
        EXPECT_GE(g["x"].get<float>(), 0.0f);
        EXPECT_LE(g["y"].get<float>(), 1920.0f);
    }
    // With three models this leaves room for three covered garments in all.
    EXPECT_GE(hit, worn - 3) << "only garments under others may be out of reach";
    for (const auto& point : dressing["dropPoints"]) EXPECT_TRUE(point["x"].is_number()) << point["name"];
    // Nobody has opened the done button in this test, so it must be reported as not shown.
    EXPECT_EQ(dressing["doneBtn"]["shown"], false);
}

// A reader that aims at a few garments only gets, garment by garment, what the whole snapshot
// gives: the listing without aims is the snapshot short of hit, x and y, and each entry one aimer
// is asked for afterwards is the snapshot's own.
TEST_F(DressingSceneTest, TheSnapshotWithoutAimsAndEachGarmentsEntryMakeTheWholeSnapshot) {
    Enter(3);
    Run(1.5);
    const nlohmann::json whole = hl::content::DressingSnapshot();
    nlohmann::json listing = hl::content::DressingSnapshotWithoutAims();
    const hl::content::GarmentAimer aim = hl::content::DressingGarmentAimer();
    ASSERT_EQ(listing["garmentsOnScreen"].size(), whole["garmentsOnScreen"].size());
    for (size_t i = 0; i < whole["garmentsOnScreen"].size(); ++i) {
        // A reference into the listing, so the assignment at the end of the loop completes the
        // listing itself, entry by entry, until it can be compared with the whole snapshot.
        nlohmann::json& listed = listing["garmentsOnScreen"][i];
        EXPECT_FALSE(listed.contains("hit"));
        EXPECT_EQ(aim(listed), whole["garmentsOnScreen"][i]) << listed;
        listed = whole["garmentsOnScreen"][i];
    }
    EXPECT_EQ(listing, whole);
    // Entries that match no garment get null back: a slot beyond the three models, a category that
    // isn't aimed at, an id that doesn't exist and an empty value.
    for (const nlohmann::json& stranger : {nlohmann::json{{"slot", 7}, {"category", "top"}, {"id", 0}},
                                           nlohmann::json{{"slot", 0}, {"category", "hair"}, {"id", 0}},
                                           nlohmann::json{{"slot", 0}, {"category", "top"}, {"id", 99}}, nlohmann::json()})
        EXPECT_TRUE(aim(stranger).is_null()) << stranger;
}

class DoneSoundTest : public DressingSceneTest, public ::testing::WithParamInterface<bool> {};

// The done button clicks and the room's done sound starts with the release; muted, nothing.
TEST_P(DoneSoundTest, PressingDoneSoundsInTheFrameOfTheRelease) {
    const bool muted = GetParam();
    Enter(2);
    Room().OpenDoneButton();
    Run(2.1);  // it has slid in
    // Started once the button is in place, so the recording covers the click and what follows it.
    hl::test::SoundFrames sound;
    if (muted) Sfx::SetMuted(true);
    Click(Ui().doneBtn->gameObject());
    // Click ends with the release, so the last frame recorded so far is the release's; its index
    // is one less than the count.
    const size_t release = sound.frames() - 1;
    EXPECT_EQ(hl::test::SoundFrames::Sounding(SfxCue::Button), !muted);
    EXPECT_EQ(hl::test::SoundFrames::Sounding(SfxCue::Done), !muted);
    // A little more time lets a sound that starts late show up, both for the timing check and for
    // the silence expected when muted.
    Run(0.1);
    if (muted) EXPECT_TRUE(sound.Silent());
    else EXPECT_TRUE(sound.SoundStartsWithinAFrameOf(release));
}

INSTANTIATE_TEST_SUITE_P(Sound, DoneSoundTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Muted" : "On"); });

}  // namespace
