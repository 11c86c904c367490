/*
 * Builds two full-screen cards, a house ad and a review prompt, as trees of UI objects with fixed
 * sizes and offsets. Each builder takes a root from the card's own class, hangs a screen-wide
 * panel under it and fills that in, noting the objects the card must reach later in a Parts value.
 * Bind hands that value over as the last step, so the whole tree exists by then. What a button
 * does or which group shows is not settled here; the builders only lay out and wire.
 */
#include "content/ServiceCards.h"

#include "content/StageHud.h"
#include "content/UiParts.h"
#include "engine/services/HouseAdCard.h"
#include "engine/services/ReviewCard.h"
#include "engine/services/ReviewManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Vocabulary.h"

namespace hl::content {
namespace {

using hud::kCentre;
using hud::kDiamondBlue;
using hud::kInk;
using hud::kPink;
using hud::kVideoOrange;
using hud::kWhite;

const glm::vec4 kGold{1.0f, 0.85f, 0.2f, 1.0f};
// The halos and the runway tint take their colour from the palette and only lower the alpha, so a
// palette change carries through. kGoldHalo reads kGold, which therefore has to stay defined above
// it.
const glm::vec4 kHalo{kPink.r, kPink.g, kPink.b, 0.22f};
const glm::vec4 kSkyHalo{kDiamondBlue.r, kDiamondBlue.g, kDiamondBlue.b, 0.14f};
const glm::vec4 kGoldHalo{kGold.r, kGold.g, kGold.b, 0.12f};
const glm::vec4 kGlass{1.0f, 1.0f, 1.0f, 0.2f};      // badges and troughs on the backdrop
const glm::vec4 kSoftWhite{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kRunwayPink{kPink.r, kPink.g, kPink.b, 0.3f};
const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.35f};
const glm::vec4 kHintGrey{0.45f, 0.42f, 0.5f, 1.0f};
const glm::vec4 kDimmed{0.6f, 0.6f, 0.6f, 0.45f};  // a control that does not work yet

// Anchor points as fractions of the parent, x from left to right and y from bottom to top. An
// offset from a top anchor thus needs a negative y to move into the parent, one from a bottom
// anchor a positive y.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kBottomCentre{0.5f, 0.0f};
// Above the screen's middle, low enough that on a 3:4 screen the poster's top stays under the
// countdown at the top right; the title and the tagline follow it down.
constexpr float kPosterY = 270.0f;
// The poster is 760 high around 270, so it ends at -110; the title box, 170 high around -230,
// starts at -145. Moving the poster down by more than 35 makes them overlap.
constexpr float kAdTitleY = -230.0f;
constexpr float kAdTaglineY = -345.0f;
constexpr glm::vec2 kReviewCardSize{860.0f, 440.0f};
// With the card 440 high, its centre lands at 200 + 220 = 420 and its top at 640. A taller card
// grows upward only, as this edge stays put.
constexpr float kReviewCardBottom = 200.0f;  // canvas units above the screen's middle

// Returns the image so that a caller can go on setting it up, as the progress bar does with its
// fill. A corner of 0 leaves the shape square.
Image& Plate(GameObject& object, Shape shape, const glm::vec4& colour, float corner = 0.0f) {
    Image& image = UiParts::AddImage(object, shape, colour);
    image.cornerRadius = corner;
    return image;
}

// A pill-shaped button, dimmed while it does not work.
Button& PillButton(GameObject& object, const glm::vec4& colour) {
    // Half the height as corner radius gives the round ends: 110 high gives 55, 170 gives 85. The
    // object needs its RectTransform and a fixed height before this call, since the size is read
    // from it unchecked.
    Plate(object, Shape::RoundedRect, colour, object.GetComponent<RectTransform>()->sizeDelta.y * 0.5f);
    Button& button = object.AddComponent<Button>();
    button.disabledColor = kDimmed;
    return button;
}

// The poster: three dresses on a runway, gems above, on a white card.
void BuildPoster(Transform& panel) {
    // The circle's radius of 650 passes the poster's corners, about 497 from the shared centre, so
    // a rim of glow shows on every side.
    UiParts::AddImage(UiParts::Node("AdGlow", panel, kCentre, {1300.0f, 1300.0f}, {0.0f, kPosterY}), Shape::Circle, kHalo);
    UiParts::AddImage(UiParts::Node("AdGlowLow", panel, kCentre, {760.0f, 760.0f}, {-380.0f, -600.0f}), Shape::Circle, kSkyHalo);
    UiParts::AddImage(UiParts::Node("AdGlowSide", panel, kCentre, {520.0f, 520.0f}, {420.0f, -380.0f}), Shape::Circle, kGoldHalo);
    GameObject& poster = UiParts::Node("AdArt", panel, kCentre, {640.0f, 760.0f}, {0.0f, kPosterY});
    Plate(poster, Shape::RoundedRect, kWhite, 56.0f);
    Transform& art = poster.transform();
    // The runway's top edge is at -230 from the poster's centre. The side dresses end at -237.5
    // and the middle one at -247.5, so the hems just touch it; resizing a dress means shifting it
    // too.
    Plate(UiParts::Node("Runway", art, kBottomCentre, {560.0f, 110.0f}, {0.0f, 95.0f}), Shape::RoundedRect, kRunwayPink, 55.0f);
    UiParts::AddImage(UiParts::Node("DressLeft", art, kCentre, {180.0f, 225.0f}, {-195.0f, -125.0f}), Shape::Dress, kDiamondBlue);
    UiParts::AddImage(UiParts::Node("DressRight", art, kCentre, {180.0f, 225.0f}, {195.0f, -125.0f}), Shape::Dress, kGold);
    // Added after the side dresses because its box overlaps each of theirs by 45 units and it
    // belongs in front.
    UiParts::AddImage(UiParts::Node("Dress", art, kCentre, {300.0f, 375.0f}, {0.0f, -60.0f}), Shape::Dress, kPink);
    UiParts::AddImage(UiParts::Node("GemLeft", art, kCentre, {100.0f, 88.0f}, {-215.0f, 275.0f}), Shape::Diamond, kDiamondBlue);
    UiParts::AddImage(UiParts::Node("GemRight", art, kCentre, {70.0f, 62.0f}, {225.0f, 255.0f}), Shape::Diamond, kDiamondBlue);
    UiParts::AddText(UiParts::Node("Season", art, kCentre, {360.0f, 80.0f}, {0.0f, 200.0f}), "NEW LOOKS", 60.0f, kInk);
}

}  // namespace

GameObject& BuildHouseAdCard() {
    GameObject& root = HouseAdCard::CreateRoot();
    HouseAdCard::Parts parts;
    GameObject& panel = UiParts::Stretched("AdPanel", root.transform());
    UiParts::AddImage(panel, Shape::Rect, kInk);  // also keeps clicks from the game below
    Transform& on = panel.transform();
    BuildPoster(on);

    GameObject& badge = UiParts::Node("AdBadge", on, kTopLeft, {120.0f, 64.0f}, {100.0f, -110.0f});
    Plate(badge, Shape::RoundedRect, kGlass, 32.0f);
    UiParts::Label("AdBadgeLabel", badge.transform(), "Ad", 40.0f, kWhite);
    parts.title = &UiParts::AddText(UiParts::Node("AdTitle", on, kCentre, {1000.0f, 170.0f}, {0.0f, kAdTitleY}), "HEMLINE", 150.0f, kWhite);
    UiParts::AddText(UiParts::Node("AdTagline", on, kCentre, {1000.0f, 80.0f}, {0.0f, kAdTaglineY}),
                     "Dress the models. Win the runway.", 52.0f, kSoftWhite);

    GameObject& timer = UiParts::Node("AdTimer", on, kTopRight, {110.0f, 110.0f}, {-350.0f, -110.0f});
    UiParts::AddImage(timer, Shape::Circle, kGlass);
    parts.timer = &timer;
    parts.countdown = &UiParts::Label("AdCountdown", timer.transform(), "", 60.0f, kWhite);

    // The button spans 290 to 40 units in from the right edge and the countdown disc ends at 295,
    // which leaves a gap of 5. Widening either one means moving the other.
    GameObject& close = UiParts::Node(controls::kAdClose, on, kTopRight, {250.0f, 110.0f}, {-165.0f, -110.0f});
    parts.close = &PillButton(close, kWhite);
    // Both captions fill the same button, so they go into opposite lists and must not show
    // together.
    parts.interstitialOnly.emplace_back(&UiParts::Label("AdCloseText", close.transform(), "Close", 52.0f, kInk).gameObject());
    parts.rewardedOnly.emplace_back(&UiParts::Label("AdSkipText", close.transform(), "Skip", 52.0f, kInk).gameObject());

    GameObject& action = UiParts::Node(controls::kAdAction, on, kBottomCentre, {660.0f, 170.0f}, {0.0f, 300.0f});
    parts.action = &PillButton(action, kPink);
    UiParts::Label("AdActionLabel", action.transform(), "PLAY NOW", 70.0f, kWhite);
    parts.interstitialOnly.emplace_back(&action);

    // Takes the same spot as the action button, 300 above the bottom edge, which is why the two
    // are in opposite lists.
    GameObject& reward = UiParts::Node("AdReward", on, kBottomCentre, {760.0f, 200.0f}, {0.0f, 300.0f});
    UiParts::AddText(UiParts::Node("AdRewardHint", reward.transform(), kTopCentre, {760.0f, 70.0f}, {0.0f, -35.0f}),
                     "Watch to the end for your reward", 46.0f, kWhite);
    GameObject& trough = UiParts::Node("AdProgressTrough", reward.transform(), kBottomCentre, {700.0f, 36.0f}, {0.0f, 50.0f});
    Plate(trough, Shape::RoundedRect, kGlass, 18.0f);
    Image& progress = Plate(UiParts::Stretched("AdProgress", trough.transform()), Shape::RoundedRect, kVideoOrange, 18.0f);
    // The bar is stretched over the whole trough and revealed from empty by fillAmount: 0.25 would
    // show 175 of its 700 units.
    progress.fillMethod = FillMethod::Horizontal;
    progress.fillAmount = 0.0f;
    parts.progress = &progress;
    parts.rewardedOnly.emplace_back(&reward);

    parts.panel = &panel;
    // Parts is moved from here, so every field must be set before this line. The component is
    // fetched unchecked and relies on CreateRoot having added it.
    root.GetComponent<HouseAdCard>()->Bind(std::move(parts));
    return root;
}

GameObject& BuildReviewCard() {
    GameObject& root = ReviewCard::CreateRoot();
    ReviewCard::Parts parts;
    // The shade covers the screen, so the tap that closes the card reaches nothing below.
    GameObject& panel = UiParts::Stretched(controls::kReviewPanel, root.transform());
    UiParts::AddImage(panel, Shape::Rect, kShade);
    Button& close = panel.AddComponent<Button>();
    // The card is a child of this full-screen button, so any press scale other than 1 would resize
    // the shade and the card together on each tap.
    close.pressedScale = 1.0f;
    parts.close = &close;

    // The card hangs from a point above the screen's middle, where the run's prompt is laid out
    // too: it covers the steering hint whole and ends above the tap-to-start button, and on
    // screens from 3:4 to 19.5:9 it stays below the heads-up's level label, counters and toggle.
    GameObject& body = UiParts::Node("ReviewBody", panel.transform(), kCentre, kReviewCardSize,
                                     {0.0f, kReviewCardBottom + kReviewCardSize.y * 0.5f});
    Plate(body, Shape::RoundedRect, kWhite, 48.0f);
    Transform& card = body.transform();
    // Centred 20 below the card's top edge, the badge sticks out 50 above it and reaches 90 down,
    // just clear of the question's box, which starts at 100.
    GameObject& badge = UiParts::Node("ReviewBadge", card, kTopCentre, {140.0f, 140.0f}, {0.0f, -20.0f});
    UiParts::AddImage(badge, Shape::Circle, kPink);
    UiParts::AddImage(UiParts::Node("ReviewIcon", badge.transform(), kCentre, {80.0f, 100.0f}), Shape::Dress, kWhite);
    parts.question = &UiParts::AddText(UiParts::Node("ReviewQuestion", card, kTopCentre, {800.0f, 80.0f}, {0.0f, -140.0f}),
                                       ReviewManager::kCardText, 64.0f, kInk);
    // Plain text, not buttons and not part of Parts: the stars are decoration and pick no rating.
    UiParts::AddText(UiParts::Node("ReviewStars", card, kTopCentre, {800.0f, 90.0f}, {0.0f, -222.0f}),
                     "\u2605\u2605\u2605\u2605\u2605", 72.0f, kGold);
    GameObject& rate = UiParts::Node(controls::kReviewRate, card, kBottomCentre, {420.0f, 110.0f}, {0.0f, 120.0f});
    parts.rate = &PillButton(rate, kPink);
    UiParts::Label("ReviewRateLabel", rate.transform(), "RATE US", 56.0f, kWhite);
    UiParts::AddText(UiParts::Node("ReviewHint", card, kBottomCentre, {700.0f, 50.0f}, {0.0f, 35.0f}), "Tap anywhere to close",
                     34.0f, kHintGrey);

    parts.panel = &panel;
    root.GetComponent<ReviewCard>()->Bind(std::move(parts));
    return root;
}

}  // namespace hl::content
