/*
 * Runs one full-screen ad at a time as a small state machine on unscaled time. Show records the
 * format and opening time, then raises the opened and impression events; the ad ends through Close
 * or through Update once its countdown has run out. Both routes finish in EndInterstitial or
 * EndRewarded, which raise the closing events. AdMediation calls Start before ads become ready and
 * then calls Update to advance them.
 */
#include "engine/services/HouseAdNetwork.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/LaunchOptions.h"

namespace hl {
namespace {

constexpr const char* kNetworkName = "house";
constexpr const char* kPrecision = "estimated";
constexpr double kInterstitialRevenue = 0.002;
constexpr double kRewardedRevenue = 0.01;

ImpressionData ImpressionOf(AdFormat format) {
    if (format == AdFormat::Interstitial)
        return {kNetworkName, "interstitial", "house_interstitial", kInterstitialRevenue, kPrecision};
    return {kNetworkName, "rewarded_video", "house_rewarded_video", kRewardedRevenue, kPrecision};
}

}  // namespace

HouseAdNetwork& HouseAdNetwork::Get() {
    static HouseAdNetwork network;
    return network;
}

HouseAdNetwork::HouseAdNetwork() { World::Get().AddResetHook([this] { Reset(); }); }

AdFill HouseAdNetwork::fill() {
    const std::string& mode = LaunchOptions::adsMode();
    if (mode == LaunchOptions::kAdsNone) return AdFill::None;
    if (mode == LaunchOptions::kAdsSkip) return AdFill::Skip;
    return AdFill::Fill;
}

bool HouseAdNetwork::IsReady(AdFormat) const { return started_ && fill() != AdFill::None && !showing_; }

bool HouseAdNetwork::Show(AdFormat format) {
    if (!IsReady(format)) return false;
    // Set before the events are raised, so a handler that calls Show again is refused while this
    // ad is up.
    showing_ = true;
    format_ = format;
    // Fixed at opening, so the countdown and the result of this video follow the same choice to
    // its end.
    skips_ = format == AdFormat::RewardedVideo && fill() == AdFill::Skip;
    openedAt_ = Time::unscaledTimeAsDouble();
    (format == AdFormat::Interstitial ? onInterstitialOpened : onRewardedVideoOpened).Raise();
    onImpressionSuccess.Raise(ImpressionOf(format));
    return true;
}

void HouseAdNetwork::Close() {
    if (!closable()) return;
    if (format_ == AdFormat::Interstitial) {
        EndInterstitial();
        return;
    }
    // Closing a 5-second video at 3 seconds gives Skipped, at 5 seconds Finished. Under skips_ the
    // result is Skipped whatever the time. The epsilon absorbs rounding in the time difference.
    const bool ranToEnd = secondsShown() + Time::kEpsilon >= kRewardedLength && !skips_;
    EndRewarded(ranToEnd ? RewardedResult::Finished : RewardedResult::Skipped);
}

double HouseAdNetwork::secondsShown() const { return showing_ ? Time::unscaledTimeAsDouble() - openedAt_ : 0.0; }

double HouseAdNetwork::countdownLength() const {
    if (format_ == AdFormat::Interstitial) return kInterstitialClosableAfter;
    // Update ends the video when this runs out: after 2 seconds when skipping, otherwise after 5.
    return skips_ ? kSkipAfter : kRewardedLength;
}

double HouseAdNetwork::secondsLeft() const {
    // Clamped because an interstitial may stay up past its countdown: at 3 seconds shown, 2 - 3
    // would give -1.
    return showing_ ? std::max(0.0, countdownLength() - secondsShown()) : 0.0;
}

bool HouseAdNetwork::closable() const {
    if (!showing_) return false;
    return format_ == AdFormat::RewardedVideo || secondsShown() + Time::kEpsilon >= kInterstitialClosableAfter;
}

void HouseAdNetwork::Update() {
    if (!showing_ || secondsShown() + Time::kEpsilon < countdownLength()) return;
    if (format_ == AdFormat::Interstitial) {
        // With auto close off the ad stays on screen, now closable, until Close is called.
        if (autoClose_) EndInterstitial();
        return;
    }
    EndRewarded(skips_ ? RewardedResult::Skipped : RewardedResult::Finished);
}

// Both take the ad off screen before anyone hears of it, so a handler may ask for the next one at once.
void HouseAdNetwork::EndInterstitial() {
    showing_ = false;
    onInterstitialClosed.Raise();
}

// The result comes after the close, so a result handler that shows the next video is not undone by this close.
void HouseAdNetwork::EndRewarded(RewardedResult result) {
    showing_ = false;
    onRewardedVideoClosed.Raise();
    onRewardedVideoEnded.Raise(result);
}

// Takes down a showing ad silently: no closed event and no rewarded result are raised for it.
void HouseAdNetwork::Reset() {
    autoClose_ = true;
    started_ = false;
    showing_ = false;
    format_ = AdFormat::Interstitial;
    skips_ = false;
    openedAt_ = 0;
}

}  // namespace hl
