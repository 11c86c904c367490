/*
 * Drives a looping needle tween and turns the needle's rotation back into a payout multiplier.
 * Start loads the remote settings, Activate builds the swing from them, and Update maps the angle
 * to a zone each frame, refreshing the labels when the zone changes. Stop ends the swing and the
 * updates, leaving `multi` for the panel to read.
 */
#include "game/ui/AnimatedMultiplier.h"

#include <cmath>
#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/services/RemoteConfig.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Sfx.h"

namespace {

const glm::vec4 kPassiveColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kAngleGrain = 1000.0f;  // read-back rotations carry float noise; thousandths are kept

}  // namespace

// Neighbours share a bound without overlapping: 11 belongs to the 5 zone that starts there, not to
// the 4 zone that ends there. The order must match arrowTexts, since one index serves both.
std::vector<AnimatedMultiplier::ArrowRange> AnimatedMultiplier::Zones() {
    return {{44, 33, 2}, {33, 22, 3}, {22, 11, 4}, {11, 0, 5}, {0, -11, 5}, {-11, -22, 4}, {-22, -33, 3}, {-33, -44, 2}};
}

void AnimatedMultiplier::Start() {
    dynamicbar_speed_value = hl::RemoteConfig::GetPositiveFloat(kSweepSecondsKey, kSweepSecondsDefault);
    arrowRanges = Zones();
    remote_arrow_animation = hl::RemoteConfig::GetInt(kEaseKey, 0);
}

float AnimatedMultiplier::NeedleAngle() const {
    const hl::GameObject* needle = arrow.get();
    if (needle == nullptr) return 0.0f;
    float angle = needle->transform().localEulerAngles().z;
    // The zones run negative while the rotation may read back above 180: 350 becomes -10, which
    // falls in the zone from 0 to -11 and gives 5.
    if (angle > kHalfTurn) angle -= kFullTurn;
    // Without the rounding, noise could tip a boundary: 11.0003 would fall in the 4 zone, but
    // rounds to 11 and gives 5.
    return std::round(angle * kAngleGrain) / kAngleGrain;
}

std::optional<size_t> AnimatedMultiplier::ZoneAt(float angle) const {
    for (size_t i = 0; i < arrowRanges.size(); ++i)
        if (arrowRanges[i].Contains(angle)) return i;
    return std::nullopt;
}

void AnimatedMultiplier::Activate(int32_t baseTotal) {
    if (hl::GameObject* needle = arrow.get()) {
        // The turn is relative, so a needle placed at 44 sweeps to 44 - 88 = -44 and Yoyo brings
        // it back. Duration and ease are read here, so Start must have run for the remote values
        // to count.
        hl::tween::LocalRotate(needle->transform(), glm::vec3(0.0f, 0.0f, kSwingDegrees), dynamicbar_speed_value)
            .SetRelative()
            .SetLoops(-1, hl::LoopType::Yoyo)
            .SetEase(remote_arrow_animation == kEaseInSelector ? hl::Ease::InQuad : hl::Ease::Linear);
    }
    active = true;
    total = baseTotal;
    const std::optional<size_t> zone = ZoneAt(NeedleAngle());
    multi = zone ? arrowRanges[*zone].Multi() : kNoZoneMulti;
    ShowTotal();
}

void AnimatedMultiplier::Update() {
    if (!active) return;
    currentArrow = ZoneAt(NeedleAngle());
    // At exactly -44 no zone matches, as the lower bound is exclusive, and the last multiplier and
    // highlight stay. Crossing between the two 5 zones still goes on, to hand over the highlight.
    if (!currentArrow || currentArrow == prevArrow) return;
    if (prevArrow) SetTextPassiveColor(*prevArrow);
    SetTextActiveColor(*currentArrow);
    multi = arrowRanges[*currentArrow].Multi();
    ShowTotal();
    prevArrow = currentArrow;
}

void AnimatedMultiplier::ShowTotal() {
    if (hl::Text* label = txtTotal.get()) label->SetText(std::to_string(int64_t{multi} * total));
    if (hl::Text* label = txtMulti.get()) label->SetText("x" + std::to_string(multi));
}

void AnimatedMultiplier::SetTextActiveColor(size_t id) {
    if (id < arrowTexts.size())
        if (hl::Text* caption = arrowTexts[id].get()) caption->color = activeArrowColor;
}

void AnimatedMultiplier::SetTextPassiveColor(size_t id) {
    if (id < arrowTexts.size())
        if (hl::Text* caption = arrowTexts[id].get()) caption->color = kPassiveColor;
}

void AnimatedMultiplier::Stop() {
    hl::Log::Error("Stop");
    Sfx::Play(SfxCue::MultiplierStop);
    active = false;
    if (hl::GameObject* needle = arrow.get()) hl::tween::Kill(needle->transform());
}

// Leaves `active` set: Update keeps reading the still needle and, once its zone is recorded,
// changes nothing.
void AnimatedMultiplier::Pause() {
    hl::Log::Error("Pause");
    if (hl::GameObject* needle = arrow.get(); needle && hl::tween::IsTweening(needle->transform()))
        hl::tween::Pause(needle->transform());
}

// Plays the needle's tweens only when it has none, so it never restarts a paused swing.
void AnimatedMultiplier::Resume() {
    hl::Log::Error("Resume");
    if (hl::GameObject* needle = arrow.get(); needle && !hl::tween::IsTweening(needle->transform()))
        hl::tween::Play(needle->transform());
}

void AnimatedMultiplier::Show() {
    if (hl::CanvasGroup* group = layout.get()) hl::tween::Fade(*group, 1.0f, kShowSeconds).SetEase(hl::Ease::InOutSine);
}

void AnimatedMultiplier::Hide() {
    if (hl::CanvasGroup* group = layout.get()) hl::tween::Fade(*group, 0.0f, kHideSeconds).SetEase(hl::Ease::InOutSine);
}

void AnimatedMultiplier::PlayArrowJump() {
    hl::GameObject* needle = arrow.get();
    if (needle == nullptr) return;
    hl::Transform& t = needle->transform();
    // The rotation turns the punch along the needle's own axis: at 0 degrees it is (0, 12, 0), at
    // 90 degrees (-12, 0, 0).
    hl::tween::PunchPosition(t, t.localRotation() * glm::vec3(0.0f, kJumpUnits, 0.0f), kJumpSeconds, 1, 1.0f)
        .SetLoops(-1, hl::LoopType::Restart)
        .SetEase(hl::Ease::OutElastic);
}

void AnimatedMultiplier::StopArrowJump() {
    if (hl::GameObject* needle = arrow.get()) hl::tween::Kill(needle->transform(), true);
}
