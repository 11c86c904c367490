/*
 * Plays presses, drags and releases against real models in a built room and checks who ends up
 * wearing what. Build() sets up camera, models and garment input, Wear() dresses a model directly,
 * and Press(), MoveTo() and Release() feed the pointer and step a frame so the handler can react.
 * The outcome is read from the clothes lists, the underwear, the drag copies, the bin and the
 * recorded haptics. A test has to build first, then dress, then aim. The tutorial and drop sound
 * groups further down reuse the same room.
 */
#include "game/dressing/TouchHandler.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "content/DressingInput.h"
#include "content/ModelPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/services/LaunchOptions.h"
#include "engine/tween/Tweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/GameManager.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/GarbageControl.h"
#include "game/dressing/RandomMaterialControl.h"
#include "game/dressing/TutorialForPart2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/SoundFrames.h"

using hl::Input;
using hl::World;
using C = ClothesCategory;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kModelSpacing = 1.3f;

// What a model wears of one category: garment ids and, for one worn garment, its colourway.
struct Worn {
    // Indices into the category's clothes list, in rising order because WornOf() walks the list
    // from the front.
    std::vector<int> ids;
    std::vector<int32_t> colours;  // materialIds of the first worn garment
};

// A row of real models facing a camera, with the room's garment input, on the real
// runtime; no room controller, so the rules and the drag are seen alone.
class GarmentRoomTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        // Keeps the room off level 0, where the tutorial blocks presses at first.
        GameManager::SetLevel(1);
    }

    void Build(int models, bool accuracyRateMode = true) {
        // Set before anything is built, so the room starts in the chosen mode. With the mode off,
        // the bin takes part.
        if (!accuracyRateMode) hl::LaunchOptions::SetRemoteOverride("accuracy_rate_mode_active", "false");
        {
            // The scope closes before the first frame is stepped, so no frame runs on a half-built
            // room.
            World::BuildScope scope;
            hl::GameObject& eye = hl::GameObject::Create("Main Camera");
            eye.tag = hl::Camera::kMainCameraTag;
            eye.transform().SetPosition(layout.viewPosition);
            eye.transform().SetForward(layout.viewForward);
            camera = &eye.AddComponent<hl::Camera>();
            camera->fieldOfView = layout.fieldOfView;
            ModelPrefab::Options slot;
            slot.priceTag = false;
            slot.navigation = false;
            // Centres the row on x = 0: two models stand at -0.65 and 0.65, three at -1.3, 0 and
            // 1.3.
            const float first = -kModelSpacing * 0.5f * static_cast<float>(models - 1);
            for (int i = 0; i < models; ++i) {
                AnotherModel& m = ModelPrefab::Build(GarmentCatalogue::Default(), "Slot " + std::to_string(i), nullptr, slot);
                m.transform().SetPosition({first + kModelSpacing * static_cast<float>(i), 0.0f, layout.modelsZ});
                // Half a turn about the vertical axis, which also flips the model's local X
                // against the world's.
                m.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
                m.animator->SetEnabled(false);  // stand in the rest pose, which the touch shapes are
                room.push_back(&m);
            }
            input = hl::content::BuildDressingInput(layout);
        }
        // About 0.033 s pass here, so moments counted from the end of Build() lie that much later
        // on the room's own clock.
        Frames(2);
    }

    // The input frame is closed after the step, so an event fed beforehand is still there for the
    // step to read.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            World::Get().Step(kStep);
            Input::EndFrame();
        }
    }
    // Adding a half rounds to the nearest frame, since s / kStep can land just below a whole
    // number: 1.1 s gives 66 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

    // Puts garment `id` on in colourway `variant` (every slot), and the underwear follows.
    void Wear(int model, C c, int id, int variant = 0) {
        Clothes& g = *room[model]->forClothes.List(c)[id];
        g.gameObject().SetActive(true);
        // A garment without a colour control ignores `variant`. Otherwise the list gets one id per
        // slot, so variant 3 on two slots becomes {3, 3}.
        if (RandomMaterialControl* colours = g.randomMaterialControl.get()) {
            colours->materialIds->assign(colours->materialControls.size(), variant);
            colours->SetOriginalMat();
        }
        SettleUnderwear(model);
    }
    // Wear() dresses a model without a drag, so the two underwear rules are run by hand here.
    // Without this the underwear would still match the previous outfit.
    void SettleUnderwear(int model) {
        TouchHandler& t = *input.touch;
        t.UnderWearControlBottom(room[model]);
        t.UnderWearControlTop(room[model]);
    }

    // Goes by the garment's own isActive flag and also expects its object to be switched on, so a
    // flag left set on a hidden garment fails. If the first worn garment has no colour control, a
    // later worn one supplies the colours.
    Worn WornOf(int model, C c) const {
        Worn w;
        const auto& list = room[model]->forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->isActive) {
                EXPECT_TRUE(list[i]->gameObject().activeSelf()) << list[i]->gameObject().name;
                w.ids.push_back(static_cast<int>(i));
                if (w.colours.empty() && list[i]->randomMaterialControl) w.colours = *list[i]->randomMaterialControl->materialIds;
            }
        return w;
    }
    std::vector<int> Ids(int model, C c) const { return WornOf(model, c).ids; }
    // Piece 0 is the lower underwear and piece 1 the upper.
    bool Underwear(int model, size_t piece) const { return room[model]->underWear[piece]->gameObject().activeSelf(); }
    // Lower underwear exactly where no bottom is worn, upper exactly where no top is.
    void ExpectUnderwearFollowsOutfit(int model) const {
        EXPECT_EQ(Underwear(model, 0), Ids(model, C::Bottom).empty()) << room[model]->gameObject().name;
        EXPECT_EQ(Underwear(model, 1), Ids(model, C::Top).empty()) << room[model]->gameObject().name;
    }

    // Drops the depth and keeps the pixel position. Y grows upward, so points just below
    // pixelHeight() lie at the top of the screen.
    glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    // Where a press picks the garment: the middle of its touch shape's triangle nearest the camera.
    glm::vec2 GarmentPoint(int model, C c, int id) const {
        const Clothes& g = *room[model]->forClothes.List(c)[id];
        const hl::Mesh& mesh = *g.collider->sharedMesh();
        const glm::vec3 eye = camera->transform().position();
        // Stays at the world origin if the shape has no triangle.
        glm::vec3 best(0.0f);
        float nearest = std::numeric_limits<float>::max();
        for (const auto& sub : mesh.submeshes)
            for (size_t i = 0; i + 2 < sub.size(); i += 3) {
                // The average of the three corners lies on the triangle itself, so a press there
                // meets the shape. The centre of the whole shape could fall into a gap, such as
                // between two trouser legs.
                const glm::vec3 local = (mesh.positions[sub[i]] + mesh.positions[sub[i + 1]] + mesh.positions[sub[i + 2]]) / 3.0f;
                const glm::vec3 world = g.transform().TransformPoint(local);
                // Distances are compared in world space, because the mesh positions are local to
                // the garment.
                if (const float d = glm::distance(world, eye); d < nearest) {
                    nearest = d;
                    best = world;
                }
            }
        return ScreenOf(best);
    }
    // Aims `height` units above the model's origin; tests pass another value to drop lower or
    // higher on the body.
    glm::vec2 ModelPoint(int model, float height = 1.0f) const {
        return ScreenOf(room[model]->transform().position() + glm::vec3(0.0f, height, 0.0f));
    }
    glm::vec2 BinPoint() const { return ScreenOf(layout.binPosition); }

    // Press at `from`, move there in steps, release: one frame each.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8) {
        Press(from);
        MoveTo(from, to, steps);
        Release();
    }
    void Press(glm::vec2 at) {
        Input::FeedDown(at);
        Frames(1);
    }
    // Counts from 1 to `steps`, so `from` is not fed again and the last move lands on `to`. Over
    // 160 pixels the default 8 steps move 20 pixels a frame.
    void MoveTo(glm::vec2 from, glm::vec2 to, int steps = 8) {
        for (int i = 1; i <= steps; ++i) {
            Input::FeedMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
    }
    // The release carries no position, so the drop is judged where the last move left the pointer.
    void Release() {
        Input::FeedUp();
        Frames(1);
    }
    // Drag copies live in forClothesTrigger under the same category and index as the real garments
    // in forClothes.
    Clothes& Copy(int model, C c, int id) const { return *room[model]->forClothesTrigger.List(c)[id]; }

    hl::content::DressingInputLayout layout;
    hl::Camera* camera = nullptr;
    std::vector<AnotherModel*> room;
    hl::content::DressingInput input;
    // GoogleTest makes a new fixture object for each test, so the counts do not carry over from
    // one test to the next.
    hl::HapticRecorder haptics;
};

TEST_F(GarmentRoomTest, ABottomDroppedOnAModelWithoutOneChangesOwnerInItsColours) {
    Build(2);
    Wear(0, C::Bottom, 2, 3);
    Wear(0, C::Top, 0);
    Wear(1, C::Top, 1);
    // Model 1 starts without a bottom and so shows the lower piece; the drop then has to cover it.
    ASSERT_TRUE(Underwear(1, 0));
    Drag(GarmentPoint(0, C::Bottom, 2), ModelPoint(1, 0.7f));
    // Models have clothes lists of their own, so a change of owner means that bottom 2 goes off in
    // model 0's list and comes on in model 1's, with the colour ids carried across.
    EXPECT_TRUE(Ids(0, C::Bottom).empty());
    EXPECT_EQ(WornOf(1, C::Bottom).ids, std::vector<int>{2});
    EXPECT_EQ(WornOf(1, C::Bottom).colours, (std::vector<int32_t>{3, 3}));
    for (int m : {0, 1}) ExpectUnderwearFollowsOutfit(m);
    EXPECT_FALSE(Copy(0, C::Bottom, 2).gameObject().activeSelf());  // a swap hides the copy at once
    EXPECT_EQ(haptics.Count(hl::HapticKind::Selection), 1);
    EXPECT_EQ(haptics.Count(hl::HapticKind::RigidImpact), 1);
    // The clothes have changed hands by the end of the release frame, but the handler lets go of
    // its own record of the garment some frames later.
    Frames(3);
    EXPECT_FALSE(input.touch->activeAnotherModelFirst);  // cleared once the copy's late steps ran
    EXPECT_FALSE(input.touch->notDown);
}

// Model 0 gives up sourceId and model 1 gives up targetId. Equal ids mean that both wear the same
// design.
struct SingleCase {
    const char* name;
    C category;
    int sourceId, targetId;
};

// GoogleTest finds this function through the argument's type and prints the case name in a failure
// instead of the struct's raw bytes.
void PrintTo(const SingleCase& k, std::ostream* os) { *os << k.name; }

class GarmentExchangeTest : public GarmentRoomTest, public ::testing::WithParamInterface<SingleCase> {};

// Each model ends in the other's garment, in the other's colours; the same design on both
// comes back to the source in the target's colours.
TEST_P(GarmentExchangeTest, TwoModelsExchangeGarmentsWithTheirColours) {
    const SingleCase& k = GetParam();
    Build(2);
    // Covers both models in the remaining ones of bottom and top. An outwear case gets both, so
    // there the underwear should stay hidden throughout.
    for (int m : {0, 1})
        for (C other : {C::Bottom, C::Top})
            if (other != k.category) Wear(m, other, 0);
    // Colour 1 on the source and 2 on the target. When top 5 is traded for top 5 the ids look the
    // same before and after, and the colours alone show that an exchange took place.
    Wear(0, k.category, k.sourceId, 1);
    Wear(1, k.category, k.targetId, 2);
    for (int m : {0, 1}) ASSERT_EQ(Ids(m, k.category).size(), 1u);
    Drag(GarmentPoint(0, k.category, k.sourceId), ModelPoint(1));
    const Worn source = WornOf(0, k.category), target = WornOf(1, k.category);
    EXPECT_EQ(target.ids, std::vector<int>{k.sourceId});
    EXPECT_EQ(source.ids, std::vector<int>{k.targetId});
    // The expected list takes its length from the actual one, as slot counts can differ between
    // garments. An empty list would therefore match itself, which the two checks for non-empty
    // colours below rule out.
    EXPECT_EQ(target.colours, std::vector<int32_t>(target.colours.size(), 1));
    EXPECT_EQ(source.colours, std::vector<int32_t>(source.colours.size(), 2));
    EXPECT_FALSE(target.colours.empty());
    EXPECT_FALSE(source.colours.empty());
    for (int m : {0, 1}) ExpectUnderwearFollowsOutfit(m);
}

INSTANTIATE_TEST_SUITE_P(Categories, GarmentExchangeTest,
                         ::testing::Values(SingleCase{"Tops", C::Top, 0, 1}, SingleCase{"Bottoms", C::Bottom, 2, 8},
                                           SingleCase{"Outwear", C::Outwear, 0, 3},
                                           SingleCase{"SameTopOnBoth", C::Top, 5, 5},
                                           SingleCase{"SameOutwearOnBoth", C::Outwear, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AccessoryCase {
    const char* name;
    std::vector<int> source;  // accessories the source wears; the first is dropped
    std::vector<int> target;
    // Ids() reports in list order, so the expected ids must be written in rising order.
    std::vector<int> sourceAfter, targetAfter;
};

void PrintTo(const AccessoryCase& k, std::ostream* os) { *os << k.name; }

class AccessoryExchangeTest : public GarmentRoomTest, public ::testing::WithParamInterface<AccessoryCase> {};

// Catalogue: 0 "hat 1", 1 "glasses 1", 2 "bag 1", 5 "headband 1", 6 "hat 2", 17 "hat 3".
TEST_P(AccessoryExchangeTest, AnAccessoryReplacesOnlyItsOwnKindOrAHatHeadbandPair) {
    const AccessoryCase& k = GetParam();
    Build(2);
    for (int id : k.source) Wear(0, C::Accessories, id);
    for (int id : k.target) Wear(1, C::Accessories, id);
    // The garment in hand is the first of the source's list; further entries would simply stay on.
    Drag(GarmentPoint(0, C::Accessories, k.source.front()), ModelPoint(1));
    EXPECT_EQ(Ids(0, C::Accessories), k.sourceAfter);
    EXPECT_EQ(Ids(1, C::Accessories), k.targetAfter);
}

// In the last case hat 0 lands on a model with hats 6 and 17: 17 goes back to the source, 6 stays
// and 0 joins it, giving {17} and {0, 6}. In the case before it, glasses come ahead of the
// headband in the list, so the headband is not the first worn accessory. The hat is then added and
// the source gets nothing back.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AccessoryExchangeTest,
    ::testing::Values(AccessoryCase{"SameKindExchange", {0}, {6}, {6}, {0}},
                      AccessoryCase{"OtherKindIsAdded", {1}, {2}, {}, {1, 2}},
                      AccessoryCase{"HatReplacesAFirstHeadband", {0}, {5}, {5}, {0}},
                      AccessoryCase{"HeadbandReplacesAFirstHat", {5}, {6}, {6}, {5}},
                      AccessoryCase{"AHeadbandBehindAnotherKindStays", {0}, {1, 5}, {}, {0, 1, 5}},
                      AccessoryCase{"OfTwoOfTheKindTheLaterGivesWay", {0}, {6, 17}, {17}, {0, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarmentRoomTest, ADropOnItsOwnModelFliesBackInPointOneTwoSeconds) {
    Build(2);
    Wear(0, C::Top, 1, 2);
    Wear(1, C::Top, 0);
    const glm::vec2 at = GarmentPoint(0, C::Top, 1);
    Press(at);
    // The press itself takes the real garment off its wearer; from then on the copy stands in for
    // it until the garment is put back on.
    EXPECT_FALSE(room[0]->forClothes.listOfTop[1]->gameObject().activeSelf());
    EXPECT_TRUE(Underwear(0, 1));  // uncovered while the top is lifted
    EXPECT_TRUE(input.touch->IsGarmentHeldOrReturning());
    // A short move, 15 pixels right and 20 down, that still ends over the garment's owner.
    MoveTo(at, at + glm::vec2(15.0f, -20.0f));
    Release();
    Clothes& copy = Copy(0, C::Top, 1);
    EXPECT_TRUE(copy.gameObject().activeSelf());
    // Rounding makes this 5 frames, about 0.083 s, still inside the flight. The 0.06 s below
    // becomes 4 frames and carries it past the end.
    Seconds(0.09f);
    EXPECT_TRUE(copy.gameObject().activeSelf());
    EXPECT_TRUE(input.touch->notDown);
    Seconds(0.06f);  // the 0.12 s flight, then the copy's zero-second shrink
    EXPECT_FALSE(copy.gameObject().activeSelf());
    // The same copy serves the next lift of this garment, so it has to end at its starting place
    // exactly.
    EXPECT_EQ(copy.transform().localPosition(), copy.firstPos);
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    EXPECT_EQ(WornOf(0, C::Top).colours, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(Ids(1, C::Top), std::vector<int>{0});
    ExpectUnderwearFollowsOutfit(0);
    EXPECT_FALSE(input.touch->IsGarmentHeldOrReturning());
    EXPECT_FALSE(input.touch->notDown);
    // The rigid impact goes with an exchange, so a garment that flies home gives none.
    EXPECT_EQ(haptics.Count(hl::HapticKind::RigidImpact), 0);
}

TEST_F(GarmentRoomTest, ADropOverNothingReturnsTheGarment) {
    Build(2);
    Wear(0, C::Top, 1);
    Wear(1, C::Top, 0);
    const glm::vec2 at = GarmentPoint(0, C::Top, 1);
    Drag(at, {at.x, static_cast<float>(camera->pixelHeight()) - 40.0f});  // up into the empty ceiling
    // Outlasts the 0.12 s flight, so the garment is back on before the lists are read.
    Seconds(0.2f);
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    EXPECT_EQ(Ids(1, C::Top), std::vector<int>{0});
}

// The copy keeps under the finger: screen X mirrored onto its local X, screen Y onto its local Z.
TEST_F(GarmentRoomTest, TheDragCopyFollowsTheFingerAndStaysWhenItStays) {
    Build(2);
    Wear(0, C::Top, 1);
    const glm::vec2 at = GarmentPoint(0, C::Top, 1);
    Press(at);
    Clothes& copy = Copy(0, C::Top, 1);
    // Taken after the press, so that any shift made at pick-up is not counted as part of the drag.
    const glm::vec2 start = ScreenOf(copy.transform().position());
    const glm::vec2 move(120.0f, 90.0f);
    MoveTo(at, at + move, 6);
    // Compares how far copy and finger moved, not where they are, because the finger holds the
    // garment somewhere other than at its origin.
    const glm::vec2 moved = ScreenOf(copy.transform().position()) - start;
    EXPECT_NEAR(moved.x, move.x, 2.0f);
    EXPECT_NEAR(moved.y, move.y, 2.0f);
    const glm::vec3 held = copy.transform().localPosition();
    // No move is fed during these frames, so the copy must not creep at all, and the check is for
    // equality instead of a tolerance.
    Frames(5);
    EXPECT_EQ(copy.transform().localPosition(), held);
    Release();
}

TEST_F(GarmentRoomTest, APressOnNothingMovesNothingAndItsReleaseDoesNothing) {
    Build(2);
    Wear(0, C::Top, 1);
    Wear(1, C::Top, 0);
    const glm::vec2 empty(20.0f, static_cast<float>(camera->pixelHeight()) - 20.0f);
    // Ends over a dressed model, so a release that acted on a garment by mistake would have a
    // partner to swap with.
    Drag(empty, ModelPoint(1));
    Seconds(0.3f);
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    EXPECT_EQ(Ids(1, C::Top), std::vector<int>{0});
    EXPECT_FALSE(input.touch->notDown);
    // A press that picks nothing still counts as the first touch.
    EXPECT_TRUE(input.touch->firstTouch);
    EXPECT_EQ(haptics.Count(hl::HapticKind::Selection), 0);
}

// Between a swap and the clearing of its garment two frames later: a press that picks
// nothing must not replay the swap at its release, and a garment picked then must not
// be dropped from the hand by the swap's late steps.
TEST_F(GarmentRoomTest, APressRightAfterASwapNeitherRepeatsItNorLosesTheNextGarment) {
    Build(3);
    for (int m : {0, 1, 2}) Wear(m, C::Top, m);
    Wear(0, C::Bottom, 2);
    // Drag() returns right after the release frame, while the handler still has the swapped
    // garment on record. That is the moment the next press has to hit.
    Drag(GarmentPoint(0, C::Top, 0), ModelPoint(1));
    ASSERT_EQ(Ids(1, C::Top), std::vector<int>{0});
    ASSERT_EQ(Ids(0, C::Top), std::vector<int>{1});
    const glm::vec2 empty(20.0f, static_cast<float>(camera->pixelHeight()) - 20.0f);
    Input::FeedDown(empty);
    Frames(1);
    Input::FeedUp();
    Frames(1);
    EXPECT_EQ(Ids(1, C::Top), std::vector<int>{0});
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    // Still one impact, from the real swap. A replayed swap would have added a second.
    EXPECT_EQ(haptics.Count(hl::HapticKind::RigidImpact), 1);

    // Model 0 wears top 1 by now, so top 2 goes to model 0 and top 1 to model 2.
    Drag(GarmentPoint(2, C::Top, 2), ModelPoint(0));
    Press(GarmentPoint(0, C::Bottom, 2));  // the frame after the swap
    // Lets the late steps of the swap run while the bottom is already in hand.
    Frames(3);
    EXPECT_TRUE(input.touch->activeClothesFirst);
    EXPECT_TRUE(Copy(0, C::Bottom, 2).gameObject().activeSelf());
    // A copy that is finished with gets shrunk away, so a scale of zero would mean that the late
    // steps had caught the one now in hand.
    EXPECT_NE(Copy(0, C::Bottom, 2).transform().localScale(), glm::vec3(0.0f));
    // The finger has not moved since the pick-up, so this is a drop on the bottom's own wearer and
    // it flies back.
    Release();
    Seconds(0.2f);
    EXPECT_EQ(Ids(0, C::Bottom), std::vector<int>{2});
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{2});
    EXPECT_EQ(Ids(2, C::Top), std::vector<int>{1});
    for (int m : {0, 1, 2}) ExpectUnderwearFollowsOutfit(m);
}

TEST_F(GarmentRoomTest, AGarmentWithoutADragCopyGoesBackOnAtTheRelease) {
    Build(2);
    Wear(0, C::Top, 1);
    Wear(1, C::Top, 0);
    // Removes the tops' drag copies once the models are dressed; the real garments and their touch
    // shapes remain, so the press still finds one.
    room[0]->forClothesTrigger.listOfTop.clear();
    // With no copy to carry, a drop on model 1 exchanges nothing. There is no flight to wait for
    // either, so the checks follow straight after the release.
    Drag(GarmentPoint(0, C::Top, 1), ModelPoint(1));
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    EXPECT_EQ(Ids(1, C::Top), std::vector<int>{0});
    ExpectUnderwearFollowsOutfit(0);
    EXPECT_FALSE(input.touch->IsGarmentHeldOrReturning());
    EXPECT_FALSE(input.touch->notDown);
}

TEST_F(GarmentRoomTest, InTheBinAGarmentIsGoneAndTheBinPulses) {
    Build(2, false);
    Wear(0, C::Top, 1);
    Wear(0, C::Bottom, 0);
    GarbageControl& bin = *input.bin;
    // Model 1 wears no top, but GarmentPoint() still finds a place to press, as it reads the shape
    // whether or not the garment is worn.
    Press(GarmentPoint(1, C::Top, 1));  // the first press brings the bin in, even picking nothing
    Release();
    EXPECT_TRUE(bin.gameObject().activeSelf());
    // Waits until the bin has fully faded in.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(bin.spriteRenderer->color.a, 1.0f);

    const glm::vec2 at = GarmentPoint(0, C::Top, 1);
    Press(at);
    // Ends the move on the bin with the garment still in hand, which turns the bin green before
    // anything is dropped.
    MoveTo(at, BinPoint());
    EXPECT_EQ(bin.spriteRenderer->color, GarbageControl::kGreen);
    Release();
    EXPECT_EQ(bin.spriteRenderer->color, GarbageControl::kWhite);
    EXPECT_TRUE(Ids(0, C::Top).empty());
    EXPECT_TRUE(Underwear(0, 1));
    EXPECT_FALSE(Copy(0, C::Top, 1).gameObject().activeSelf());
    EXPECT_EQ(haptics.Count(hl::HapticKind::Success), 1);
    // Nothing flies back from the bin, so the handler is free again within the release frame.
    EXPECT_FALSE(input.touch->notDown);
    // A quarter of a second after the drop the pulse is close to its peak, hence the tolerance. By
    // 0.55 s it has settled back to a scale of 1.
    Seconds(0.25f);
    EXPECT_NEAR(bin.spriteRenderer->transform().localScale().x, GarbageControl::kPulseScale, 0.02f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(bin.spriteRenderer->transform().localScale().x, 1.0f);
    Seconds(0.5f);
    EXPECT_TRUE(Ids(0, C::Top).empty());  // it does not come back
}

TEST_F(GarmentRoomTest, InTheAccuracyRateModeTheBinNeverShows) {
    Build(2);
    Wear(0, C::Top, 1);
    const glm::vec2 at = GarmentPoint(0, C::Top, 1);
    Press(at);
    // Aims at the spot where a visible bin would take the garment. Hidden, it neither turns green
    // nor keeps the top, which flies back to its wearer.
    MoveTo(at, BinPoint());
    EXPECT_FALSE(input.bin->gameObject().activeSelf());
    EXPECT_EQ(input.bin->spriteRenderer->color, GarbageControl::kWhite);
    Release();
    Seconds(0.2f);
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
}

struct PutBackCase {
    const char* name;
    bool released;  // flying back rather than in hand
};

void PrintTo(const PutBackCase& k, std::ostream* os) { *os << k.name; }

class PutBackTest : public GarmentRoomTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(PutBackTest, AGarmentInHandOrFlyingBackIsPutBackAtOnce) {
    Build(2);
    Wear(0, C::Top, 1);
    Wear(1, C::Top, 0);
    const glm::vec2 at = GarmentPoint(0, C::Top, 1);
    Press(at);
    MoveTo(at, at + glm::vec2(200.0f, 0.0f), 4);
    if (GetParam().released) {
        // This move and the release fall into the same frame, 300 pixels below the pick-up point,
        // so the garment is in flight when it is put back.
        Input::FeedMove(at + glm::vec2(0.0f, -300.0f));
        Release();
    }
    ASSERT_TRUE(input.touch->IsGarmentHeldOrReturning());
    // No frame is stepped before the checks that follow, so the garment, its copy and the
    // underwear must be settled by the call itself.
    input.touch->PutHeldGarmentBack();
    EXPECT_FALSE(input.touch->IsGarmentHeldOrReturning());
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    EXPECT_FALSE(Copy(0, C::Top, 1).gameObject().activeSelf());
    ExpectUnderwearFollowsOutfit(0);
    // Waits past the end of a normal flight and then feeds a release. In the held case the pointer
    // was still down, so this is its real release, and neither that nor a late landing may change
    // the outfit.
    Seconds(0.3f);
    Input::FeedUp();
    Frames(1);
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    EXPECT_EQ(Ids(1, C::Top), std::vector<int>{0});
    EXPECT_FALSE(input.touch->notDown);
}

INSTANTIATE_TEST_SUITE_P(States, PutBackTest, ::testing::Values(PutBackCase{"Held", false}, PutBackCase{"FlyingBack", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarmentRoomTest, OnceGarmentInputStopsNoPressPicksAnything) {
    Build(2);
    Wear(0, C::Top, 1);
    Wear(1, C::Top, 0);
    // Comes before the first press, which is why firstTouch is still false at the end: a stopped
    // handler does not even take note of the touch.
    input.touch->StopGarmentInput();
    Drag(GarmentPoint(0, C::Top, 1), ModelPoint(1));
    Seconds(0.2f);
    EXPECT_EQ(Ids(0, C::Top), std::vector<int>{1});
    EXPECT_EQ(Ids(1, C::Top), std::vector<int>{0});
    EXPECT_FALSE(input.touch->firstTouch);
    EXPECT_EQ(haptics.Count(hl::HapticKind::Selection), 0);
}

// The lower underwear at pick-up of a bottom: shown whatever the socks, since the bottom
// is off; with socks on, putting it back leaves it to the bottom rule.
TEST_F(GarmentRoomTest, SocksDecideNothingWhileTheBottomIsLifted) {
    Build(2);
    Wear(0, C::Bottom, 3);
    // These socks keep the lower piece hidden in the scripted swap, so they would show up here if
    // a normal pick-up looked at socks too.
    Wear(0, C::Accessories, 14);  // "socks 2"
    const glm::vec2 at = GarmentPoint(0, C::Bottom, 3);
    Press(at);
    EXPECT_TRUE(Underwear(0, 0));
    Release();
    Seconds(0.2f);
    EXPECT_FALSE(Underwear(0, 0));
    EXPECT_EQ(Ids(0, C::Bottom), std::vector<int>{3});
}

struct TutorialUnderwearCase {
    std::vector<int> accessories;
    bool lowerShown;
};

void PrintTo(const TutorialUnderwearCase& k, std::ostream* os) {
    *os << "accessories";
    for (int id : k.accessories) *os << " " << id;
}

class TutorialUnderwearTest : public GarmentRoomTest, public ::testing::WithParamInterface<TutorialUnderwearCase> {};

TEST_P(TutorialUnderwearTest, TheScriptedSwapShowsTheLowerPieceUnlessSocks2Or3AreWorn) {
    Build(1);
    Wear(0, C::Bottom, 0);
    // The bottom has to hide the lower piece to begin with, or its showing later would prove
    // nothing about the call.
    ASSERT_FALSE(Underwear(0, 0));
    for (int id : GetParam().accessories) Wear(0, C::Accessories, id);
    // The first model may be null; the result is read off the model passed second.
    input.touch->UnderWearControlForTutorial(nullptr, *room[0]);
    EXPECT_EQ(Underwear(0, 0), GetParam().lowerShown);
}

// 13 "socks 1", 14 "socks 2", 15 "socks 3".
INSTANTIATE_TEST_SUITE_P(Socks, TutorialUnderwearTest,
                         ::testing::Values(TutorialUnderwearCase{{}, true}, TutorialUnderwearCase{{13}, true},
                                           TutorialUnderwearCase{{14}, false}, TutorialUnderwearCase{{15}, false}));

namespace tutorial {

// The first level's tutorial over the same room.
class DressingTutorialTest : public GarmentRoomTest {
protected:
    void SetUp() override {
        GarmentRoomTest::SetUp();
        // The base class has just chosen level 1. The tutorial runs on level 0, and the level must
        // be set before Build() makes the room.
        GameManager::SetLevel(0);
    }
    TutorialForPart2& Tutorial() const { return *input.tutorial; }
    float HandAlpha() const { return Tutorial().hand->color.a; }
    glm::vec3 HandAt() const { return Tutorial().hand->transform().localPosition(); }
    // Expects model 0 to be wearing top 1. Waits `at` seconds, presses on it and notes whether it
    // was lifted. It releases in either case, so the pointer is not left down for the next press.
    bool Picks(float at) {
        Seconds(at);
        Press(GarmentPoint(0, C::Top, 1));
        const bool picked = input.touch->IsGarmentHeldOrReturning();
        Release();
        return picked;
    }
};

struct BlockCase {
    float pressAt;  // seconds after the room opens
    bool picks;
};

void PrintTo(const BlockCase& k, std::ostream* os) { *os << "press at " << k.pressAt << " s"; }

class TutorialBlockTest : public DressingTutorialTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TutorialBlockTest, PressesPickNothingForTwoPointFiveFiveSeconds) {
    Build(2);
    Wear(0, C::Top, 1);
    EXPECT_EQ(Picks(GetParam().pressAt), GetParam().picks);
    EXPECT_TRUE(input.touch->firstTouch);  // a blocked press still counts as the first touch
}

// 2.5 s and 2.6 s lie on either side of the 2.55 s limit; Seconds() turns them into 150 and 156
// frames.
INSTANTIATE_TEST_SUITE_P(Moments, TutorialBlockTest,
                         ::testing::Values(BlockCase{0.5f, false}, BlockCase{2.5f, false}, BlockCase{2.6f, true}));

TEST_F(DressingTutorialTest, TheHandFadesInAtTwoPointTwoSecondsAndGlidesUntilTheFirstPress) {
    Build(2);
    Wear(0, C::Top, 1);
    EXPECT_FALSE(Tutorial().hand->gameObject().activeSelf());
    Seconds(2.15f);
    EXPECT_FALSE(Tutorial().hand->gameObject().activeSelf());
    // Brings the time to 2.5 s, when the fade that began at 2.2 s is complete and the glide has
    // not yet started.
    Seconds(0.35f);
    EXPECT_TRUE(Tutorial().hand->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(HandAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Tutorial().tutorialTxt->color.a, 1.0f);
    EXPECT_FLOAT_EQ(Tutorial().tapToChoose->color.a, 1.0f);
    const glm::vec3 start = Tutorial().firstPos->transform().localPosition();
    const glm::vec3 end = Tutorial().secondPos->transform().localPosition();
    Seconds(0.25f + 0.72f);  // the glide starts at 2.75 s and takes 0.7 s
    EXPECT_NEAR(glm::distance(HandAt(), end), 0.0f, 1.0f);
    // At about 4.47 s the hand is back at its starting place.
    Seconds(1.0f);
    EXPECT_NEAR(glm::distance(HandAt(), start), 0.0f, 1.0f);

    Press(GarmentPoint(0, C::Top, 1));
    Release();
    // Gives the fade-out time to finish, so that the alpha can be compared with exactly zero.
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(HandAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Tutorial().tapToChoose->color.a, 0.0f);
    EXPECT_FLOAT_EQ(Tutorial().tutorialTxt->color.a, 1.0f);  // the instruction stays
    Seconds(2.5f);
    EXPECT_NEAR(glm::distance(HandAt(), start), 0.0f, 1.0f);  // no new cycle after the press
}

// A press in the blocked time ends the loop at its first check; the hand, faded in
// later, stays until the next press closes it.
TEST_F(DressingTutorialTest, AnEarlyPressLeavesTheHandStillUntilTheNextPress) {
    Build(2);
    Wear(0, C::Top, 1);
    Seconds(1.0f);
    Press(GarmentPoint(0, C::Top, 1));
    Release();
    // At about 3.5 s a running loop would have the hand at the far end, since the first glide ends
    // at 3.45 s. Finding it at the start shows that the loop is over.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(HandAlpha(), 1.0f);
    EXPECT_NEAR(glm::distance(HandAt(), Tutorial().firstPos->transform().localPosition()), 0.0f, 1.0f);
    Press(GarmentPoint(0, C::Top, 1));
    Release();
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(HandAlpha(), 0.0f);
}

TEST_F(DressingTutorialTest, OnLaterLevelsTheTutorialSwitchesItselfOffAndBlocksNothing) {
    // Replaces the level 0 chosen in SetUp(), and does so before the room is built.
    GameManager::SetLevel(1);
    Build(2);
    Wear(0, C::Top, 1);
    EXPECT_FALSE(Tutorial().gameObject().activeSelf());
    EXPECT_TRUE(Picks(0.1f));
    // Goes well past 2.2 s, the moment at which the hand would appear on level 0.
    Seconds(3.0f);
    // activeInHierarchy also takes inactive parents into account, so the check holds even if the
    // hand's own flag is set.
    EXPECT_FALSE(Tutorial().hand->gameObject().activeInHierarchy());
}

struct ScriptedCase {
    const char* name;
    int models;
    std::vector<int> bottoms;  // per model, -1 for none
    bool exchanges;
};

void PrintTo(const ScriptedCase& k, std::ostream* os) { *os << k.name; }

class ScriptedExchangeTest : public DressingTutorialTest, public ::testing::WithParamInterface<ScriptedCase> {};

// Models 1 and 2 of the room's slots trade bottoms, or nothing happens at all.
TEST_P(ScriptedExchangeTest, ModelsOneAndTwoTradeBottomsOnlyWhenBothExistAndWearOne) {
    const ScriptedCase& k = GetParam();
    Build(k.models);
    // The plain room comes without a controller, so one is added here and given the models in slot
    // order. That order decides which of them count as models 1 and 2.
    auto& controller = hl::GameObject::Create("Part2Controller").AddComponent<Part2Controller>();
    for (AnotherModel* m : room) controller.anotherModels.emplace_back(m);
    for (int m = 0; m < k.models; ++m)
        if (k.bottoms[static_cast<size_t>(m)] >= 0) Wear(m, C::Bottom, k.bottoms[static_cast<size_t>(m)]);
    Frames(1);
    std::vector<std::vector<int>> before;
    // Taken just before the scripted steps, as the state to compare with, whether bottoms are
    // traded or stay put.
    for (int m = 0; m < k.models; ++m) before.push_back(Ids(m, C::Bottom));

    // HitBottom() and Up() are the two halves of the scripted drag. The first lifts model 2's
    // bottom and shows the lower underwear, and the second completes the trade. When a partner or
    // a bottom is absent, both must leave the clothes as they are.
    Tutorial().HitBottom();
    if (k.exchanges) {
        EXPECT_TRUE(Ids(2, C::Bottom).empty());
        EXPECT_TRUE(Underwear(2, 0));
    }
    Tutorial().Up();
    // The tutorial step ends whether or not a trade took place.
    EXPECT_FALSE(Tutorial().isActive);
    for (int m = 0; m < k.models; ++m) {
        std::vector<int> expected = before[static_cast<size_t>(m)];
        // 3 - m turns 1 into 2 and 2 into 1, so bottoms {0, 2, 5} end up as {0, 5, 2}.
        if (k.exchanges && (m == 1 || m == 2)) expected = before[static_cast<size_t>(3 - m)];
        EXPECT_EQ(Ids(m, C::Bottom), expected) << "model " << m;
    }
    if (k.exchanges) {
        // These models wear no top, so the ordinary rule would show the upper piece. The scripted
        // exchange hides both pieces.
        for (int m : {1, 2}) EXPECT_FALSE(Underwear(m, 0) || Underwear(m, 1)) << "model " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, ScriptedExchangeTest,
                         ::testing::Values(ScriptedCase{"ThreeDressed", 3, {0, 2, 5}, true},
                                           ScriptedCase{"TwoModels", 2, {0, 2}, false},
                                           ScriptedCase{"ModelOneBare", 3, {0, -1, 5}, false},
                                           ScriptedCase{"ModelTwoBare", 3, {0, 2, -1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace tutorial

struct DropSoundCase {
    const char* name;
    bool intoTheBin;  // else onto the other model
    SfxCue cue;
    bool muted;
};

void PrintTo(const DropSoundCase& k, std::ostream* os) { *os << k.name; }

class DropSoundTest : public GarmentRoomTest, public ::testing::WithParamInterface<DropSoundCase> {};

// The swap's or the bin's sound starts with the release that drops the garment;
// with sound off the drop is silent.
TEST_P(DropSoundTest, TheDropSoundsInTheFrameOfTheRelease) {
    const DropSoundCase& k = GetParam();
    // The accuracy rate mode keeps the bin away, so the bin cases switch it off.
    Build(2, !k.intoTheBin);
    Wear(0, C::Top, 1);
    Wear(0, C::Bottom, 0);
    if (k.intoTheBin) {
        Press(GarmentPoint(1, C::Top, 1));  // the first press brings the bin in
        Release();
        Seconds(1.1f);
    }
    // Created after the bin has come in, so the press that brought it in is not part of the
    // recording.
    hl::test::SoundFrames sound;
    if (k.muted) Sfx::SetMuted(true);
    const glm::vec2 at = GarmentPoint(0, C::Top, 1);
    Press(at);
    MoveTo(at, k.intoTheBin ? BinPoint() : ModelPoint(1, 1.2f));
    EXPECT_FALSE(hl::test::SoundFrames::Sounding(k.cue)) << "before the drop";
    // The number of frames recorded so far is also the index of the next one, the release frame.
    const size_t release = sound.frames();
    Release();
    // Model 1 wears no top, so a swap leaves model 0 without one just as the bin does, and one
    // check serves both kinds of drop.
    ASSERT_TRUE(Ids(0, C::Top).empty()) << "the top never left her";
    EXPECT_EQ(hl::test::SoundFrames::Sounding(k.cue), !k.muted);
    // Records some frames beyond the release, so the start of the sound can be placed and a late
    // sound in a muted case is still caught.
    Frames(10);
    if (k.muted) EXPECT_TRUE(sound.Silent());
    else EXPECT_TRUE(sound.SoundStartsWithinAFrameOf(release));
}

// Pairs both kinds of drop with sound on and sound off.
INSTANTIATE_TEST_SUITE_P(Drops, DropSoundTest,
                         ::testing::Values(DropSoundCase{"Swap", false, SfxCue::Swap, false},
                                           DropSoundCase{"SwapMuted", false, SfxCue::Swap, true},
                                           DropSoundCase{"Bin", true, SfxCue::Bin, false},
                                           DropSoundCase{"BinMuted", true, SfxCue::Bin, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
