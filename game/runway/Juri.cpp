/*
 * Picks a score and raises the board that shows it. GiveScore either draws close to a centre
 * worked out from the average accuracy and the level, or draws from a fixed range, then stores
 * juriDiamond and passes the score to LiftBoard. The IK weight is held at zero from Start until
 * that lift.
 */
#include "game/runway/Juri.h"

#include <cmath>
#include <string>

#include "engine/anim/FullBodyIK.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Rounding.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"
#include "game/core/Sfx.h"
#include "game/core/Show.h"
#include "game/dressing/ClothesManager.h"

namespace {

constexpr double kTenths = 10.0;
constexpr double kLevelHalf = 0.5;
constexpr int32_t kEarlyOffset = 3;
constexpr double kTensLimit = 1000.0;  // far past the clamp, so a wild accuracy cannot overflow

bool AccuracyRateMode() {
    if (const RemoteHandler* remote = RemoteHandler::instance.get()) return remote->AccuracyRateModeIsActive();
    return RemoteHandler::kAccuracyRateModeDefault;
}

float AverageAccuracy() {
    const ClothesManager* generator = ClothesManager::instance.get();
    return generator != nullptr ? generator->score : 0.0f;
}

// The whole tens of a percentage; NaN counts as 0.
int32_t Tens(float percent) {
    if (std::isnan(percent)) return 0;
    // 87 percent gives 8. The clamp comes before the cast because converting an out-of-range
    // double to an integer is undefined, and NaN is caught above for the same reason.
    return static_cast<int32_t>(hl::Clamp(std::floor(percent / kTenths), -kTensLimit, kTensLimit));
}

void LiftTarget(const hl::Ref<hl::GameObject>& target) {
    hl::GameObject* object = target.get();
    if (object == nullptr) return;
    // The lift is relative: it is added to the height the target has now.
    hl::tween::LocalMoveY(object->transform(), Juri::kHandLift, Juri::kHandLiftSeconds)
        .SetRelative()
        .SetEase(hl::Ease::InOutSine);
}

}  // namespace

int32_t Juri::AccuracyCentre(float accuracyPercent, int32_t level) {
    const int32_t tens = Tens(accuracyPercent);
    if (level > kEarlyLevels) return hl::Clamp(tens, kMinScore, kMaxScore);
    // Early levels shift the result by level: at 87 percent, level 1 gives 8 + 1 - 3 = 6 and level
    // 3 gives 7, before the clamp.
    const int32_t half = hl::RoundToInt((static_cast<double>(level) + 1.0) * kLevelHalf);
    return hl::Clamp(tens + half - kEarlyOffset, kMinScore, kMaxScore);
}

void Juri::Start() {
    if (hl::FullBodyIK* ik = fullBodyBipedIK.get()) ik->positionWeight = 0.0f;
}

void Juri::GiveScore() {
    int32_t score = 0;
    if (AccuracyRateMode()) {
        const int32_t centre = AccuracyCentre(AverageAccuracy(), GameManager::Level());
        // The end is exclusive, so the draw is the centre or one either side. It is clamped again
        // because the centre may already sit on a limit.
        score = hl::Clamp(hl::Random::Range(centre - 1, centre + 2), kMinScore, kMaxScore);
        juriDiamond = score;
    } else {
        score = hl::Random::Range(kRandomScoreMin, kRandomScoreEnd);
        // The board still shows the full score; juriDiamond is what remains after a second draw is
        // subtracted.
        juriDiamond = score - hl::Random::Range(kWithheldMin, kWithheldEnd);
    }
    LiftBoard(score);
}

void Juri::LiftBoard(int32_t score) {
    Sfx::Play(SfxCue::JuryBoard);
    if (hl::FullBodyIK* ik = fullBodyBipedIK.get()) ik->positionWeight = 1.0f;
    Show(board, false);
    Show(boardAtHand, true);
    if (hl::Text* label = text.get()) label->SetText(std::to_string(score));
    LiftTarget(leftHandTarget);
    LiftTarget(rightHandTarget);
}
