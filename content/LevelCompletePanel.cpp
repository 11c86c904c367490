#include "content/LevelCompletePanel.h"

#include <array>
#include <cmath>
#include <string>

#include "content/StageHud.h"
#include "content/UiParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Vocabulary.h"
#include "game/ui/AnimatedMultiplier.h"
#include "game/ui/CoinAnimator.h"
#include "game/ui/FitText.h"
#include "game/ui/LeadingIcon.h"
#include "game/ui/LevelCompleted.h"
#include "game/ui/UIController.h"

namespace hl::content {
namespace {

using hud::kCentre;
using hud::kDiamondBlue;
using hud::kVideoOrange;
using hud::kWhite;

const glm::vec4 kDim{0.08f, 0.04f, 0.1f, 0.78f};
const glm::vec4 kGold{1.0f, 0.85f, 0.2f, 1.0f};
const glm::vec4 kNeedle{0.98f, 0.98f, 1.0f, 1.0f};
const glm::vec4 kFaint{1.0f, 1.0f, 1.0f, 0.15f};
const glm::vec4 kHub{0.16f, 0.1f, 0.22f, 1.0f};
// Wedge colours by multiplier 2, 3, 4, 5.
const std::array<glm::vec4, 4> kZoneColours{glm::vec4{0.93f, 0.3f, 0.42f, 1.0f}, glm::vec4{1.0f, 0.55f, 0.25f, 1.0f},
                                            glm::vec4{0.98f, 0.8f, 0.25f, 1.0f}, glm::vec4{0.36f, 0.82f, 0.45f, 1.0f}};

constexpr float kDialRadius = 380.0f;
// Out near the rim, where a zone's 11 degrees are widest, and small enough that a caption fits
// its zone with wedge colour to either side.
constexpr float kCaptionRadius = 335.0f;
constexpr float kCaptionSize = 40.0f;
constexpr float kHubRadius = 190.0f;
constexpr float kNeedleLength = 330.0f;
constexpr float kNeedleStartDegrees = 44.0f;  // the swing then covers the dial exactly
constexpr glm::vec2 kTotalSize{210.0f, 120.0f};    // the total's letters at most: with the diamond, inside the hub
constexpr float kTotalY = 40.0f;                   // above the dial's bottom; the hub's middle is at 120
constexpr glm::vec2 kTotalIconSize{72.0f, 64.0f};
// The title and the level's diamonds sit this far above the screen's centre: low enough that on
// a screen as wide as 3:4 they stay under the heads-up's counters and the sound toggle.
constexpr float kTitleY = 490.0f;
constexpr float kBaseY = 355.0f;
// The dial's middle and the claim button's, from the screen's centre: the hub's lower edge
// (the dial's middle less 100 and the hub's radius) stays 25 above the button's top.
constexpr float kDialY = 0.0f;
constexpr float kClaimY = -480.0f;
constexpr glm::vec2 kClaimSize{620.0f, 170.0f};
constexpr int kCoinCount = 10;
constexpr float kFullTurn = 360.0f;
constexpr float kRadiansPerDegree = 0.01745329252f;

// Returns the same object so that the call can be nested in AddImage. Positive degrees turn
// counter-clockwise, the sense in which the zones' angles are measured.
GameObject& Rotated(GameObject& object, float degrees) {
    object.transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    return object;
}

// One zone: a pie slice of a circle from the zone's upper angle clockwise to its lower one.
void BuildWedge(Transform& dial, const AnimatedMultiplier::ArrowRange& zone, size_t index) {
    GameObject& wedge = UiParts::Node("Zone" + std::to_string(index), dial, kCentre, glm::vec2(2.0f * kDialRadius));
    // Every wedge is a whole circle, of which only a slice is filled. Turning it by zone.start
    // moves the fill's origin from the top to the zone's upper edge. Multiplier 2 takes colour 0
    // and 5 takes colour 3; the remainder keeps other values within the array, so 6 would look
    // like 2.
    Image& pie = UiParts::AddImage(Rotated(wedge, zone.start), Shape::Circle,
                                   kZoneColours[static_cast<size_t>(zone.multi - 2) % kZoneColours.size()]);
    pie.raycastTarget = false;
    pie.fillMethod = FillMethod::Radial360;
    pie.fillOrigin = FillOrigin::Top;
    pie.fillClockwise = true;
    // Needs start to be above end. A zone from 90 down to 54 degrees would fill 36/360 = 0.1 of
    // the circle.
    pie.fillAmount = (zone.start - zone.end) / kFullTurn;
}

Text& BuildCaption(Transform& dial, const AnimatedMultiplier::ArrowRange& zone, size_t index) {
    const float middle = (zone.start + zone.end) * 0.5f * kRadiansPerDegree;
    const glm::vec2 at{-std::sin(middle) * kCaptionRadius, std::cos(middle) * kCaptionRadius};
    GameObject& node = UiParts::Node("Caption" + std::to_string(index), dial, kCentre, {110.0f, 70.0f}, at);
    return UiParts::AddText(node, "x" + std::to_string(zone.multi), kCaptionSize, kWhite);
}

AnimatedMultiplier& BuildDial(Transform& panel) {
    GameObject& root = UiParts::Node("Multiplier", panel, kCentre, {900.0f, 600.0f}, {0.0f, kDialY});
    auto& dial = root.AddComponent<AnimatedMultiplier>();
    dial.layout = &root.AddComponent<CanvasGroup>();
    dial.activeArrowColor = kGold;
    GameObject& face = UiParts::Node("Dial", root.transform(), {0.5f, 0.0f}, glm::vec2(0.0f), {0.0f, 120.0f});
    const auto zones = AnimatedMultiplier::Zones();
    for (size_t i = 0; i < zones.size(); ++i) BuildWedge(face.transform(), zones[i], i);
    UiParts::AddImage(UiParts::Node("Hub", face.transform(), kCentre, glm::vec2(2.0f * kHubRadius)), Shape::Circle, kHub)
        .raycastTarget = false;
    for (size_t i = 0; i < zones.size(); ++i) dial.arrowTexts.emplace_back(&BuildCaption(face.transform(), zones[i], i));

    GameObject& needle = UiParts::Node("arrow", face.transform(), kCentre, {26.0f, kNeedleLength});
    needle.GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    UiParts::AddImage(Rotated(needle, kNeedleStartDegrees), Shape::RoundedRect, kNeedle).cornerRadius = 13.0f;
    dial.arrow = &needle;
    UiParts::AddImage(UiParts::Node("Pin", face.transform(), kCentre, {70.0f, 70.0f}), Shape::Circle, kNeedle);

    // The total and its diamond, centred together in the hub's lower half, under the needle's pin:
    // a long total is drawn smaller rather than pushing the diamond over the hub's edge.
    GameObject& total = UiParts::Node("Total", root.transform(), {0.5f, 0.0f}, kTotalSize, {0.0f, kTotalY});
    Image& diamond = UiParts::AddImage(UiParts::Node("Icon", total.transform(), kCentre, kTotalIconSize), Shape::Diamond,
                                       kDiamondBlue);
    dial.txtTotal = &UiParts::Label("txtTotal", total.transform(), "0", 96.0f, kGold);
    dial.txtTotal->gameObject().AddComponent<FitText>();
    dial.txtTotal->gameObject().AddComponent<LeadingIcon>().icon = diamond.rectTransform();
    return dial;
}

CoinAnimator& BuildCoins(Transform& panel, glm::vec2 at) {
    GameObject& root = UiParts::Node("CoinAnimator", panel, kCentre, glm::vec2(0.0f), at);
    for (int i = 0; i < kCoinCount; ++i) {
        GameObject& coin = UiParts::Node("Coin" + std::to_string(i), root.transform(), kCentre, {70.0f, 60.0f});
        UiParts::AddImage(coin, Shape::Diamond, kDiamondBlue).raycastTarget = false;
        // At scale zero the coins are invisible although their objects are active.
        coin.transform().SetLocalScale(glm::vec3(0.0f));
    }
    // Added last, when the coins are already children of this object.
    return root.AddComponent<CoinAnimator>();
}

// Adds only the Button itself; the caller supplies image, label and listener. y counts from the
// panel's centre, so negative values lie below it.
Button& BuildButton(Transform& panel, const char* name, glm::vec2 size, float y) {
    GameObject& object = UiParts::Node(name, panel, kCentre, size, {0.0f, y});
    return object.AddComponent<Button>();
}

}  // namespace

void BuildLevelCompletePanel(UIController& ui, Transform& canvas) {
    GameObject& root = UiParts::Stretched("LevelCompleted", canvas);
    root.AddComponent<CanvasGroup>().alpha = 0.0f;
    UiParts::AddImage(root, Shape::Rect, kDim);
    auto& panel = root.AddComponent<LevelCompleted>();
    Transform& at = root.transform();

    UiParts::AddText(UiParts::Node("Title", at, kCentre, {1000.0f, 150.0f}, {0.0f, kTitleY}), "LEVEL COMPLETE", 100.0f,
                     kWhite);
    GameObject& base = UiParts::Node("Base", at, kCentre, {420.0f, 120.0f}, {0.0f, kBaseY});
    UiParts::AddImage(UiParts::Node("Icon", base.transform(), {0.0f, 0.5f}, {80.0f, 70.0f}, {60.0f, 0.0f}),
                      Shape::Diamond, kDiamondBlue);
    panel.txt = &UiParts::Label("txt", base.transform(), "0", 84.0f, kWhite);
    panel.animatedMultiplier = &BuildDial(at);
    panel.coinAnimator = &BuildCoins(at, {0.0f, kBaseY});

    Button& claim = BuildButton(at, controls::kClaimButton, kClaimSize, kClaimY);
    UiParts::AddImage(claim.gameObject(), Shape::RoundedRect, kVideoOrange).cornerRadius = 85.0f;
    UiParts::AddImage(UiParts::Node("Icon", claim.transform(), {0.0f, 0.5f}, {90.0f, 72.0f}, {80.0f, 0.0f}), Shape::Play,
                      kWhite);
    UiParts::Label("ClaimLabel", claim.transform(), "CLAIM", 72.0f, kWhite);
    LevelCompleted* handler = &panel;
    claim.AddListener([handler] { handler->RewardedWatch(); });

    Button& collect = BuildButton(at, controls::kCollectButton, {520.0f, 110.0f}, -660.0f);
    UiParts::AddImage(collect.gameObject(), Shape::RoundedRect, kFaint).cornerRadius = 55.0f;
    UiParts::Label("CollectLabel", collect.transform(), "No thanks, collect", 52.0f, kWhite);
    collect.transform().SetLocalScale(glm::vec3(0.0f));
    collect.AddListener([handler] { handler->Next(); });
    panel.collectButton = &collect.gameObject();

    ui.levelCompleted = &panel;
}

}  // namespace hl::content
