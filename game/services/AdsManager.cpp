/*
 * Connects the game to the ad mediation layer and holds at most one rewarded request at a time.
 * Request stores it in the static shouldReward and shows the video; the result callback takes it
 * out and Answer tells the caller whether it was watched. Handlers tied to one instance are
 * removed in OnDestroy, while the process-wide ones stop and restart sound and time around
 * full-screen ads.
 */
#include "game/services/AdsManager.h"

#include <utility>

#include "engine/audio/Audio.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"

using hl::AdMediation;
using hl::HouseAdNetwork;

namespace {

// Initialising this constant does the registration; its value is not read.
[[maybe_unused]] const bool kResetAdded = hl::ProcessState::Add(hl::Lifetime::Launch, &AdsManager::ResetRunState);

}  // namespace

void AdsManager::ResetRunState() {
    Initialized = false;
    shouldReward.reset();
}

void AdsManager::Awake() {
    ClaimInstance();
    AdMediation& layer = AdMediation::Get();
    initializedToken_ = layer.onInitialized.Subscribe([this] { OnLayerInitialized(); });
    // A failed show needs nothing: the caller carries on as if the interstitial had played.
    failedToken_ = layer.onInterstitialFailed.Subscribe([](const hl::AdError&) {});
    rewardedClosedToken_ = layer.onRewardedVideoClosed.Subscribe([] { hl::Time::SetTimeScale(1); });
    SubscribeRunWide();
    // Init follows the subscriptions, so a completion raised during the call still reaches
    // OnLayerInitialized. A later instance skips it once the layer is initialised.
    if (!Initialized) layer.Init(_appKey);
    layer.SetRewardedResultCallback(&AdsManager::RewardedAdResultCallback);
}

void AdsManager::OnDestroy() {
    // The initialisation handler captures this instance, so leaving it subscribed would let the
    // layer call a destroyed object.
    AdMediation& layer = AdMediation::Get();
    layer.onInitialized.Remove(initializedToken_);
    layer.onInterstitialFailed.Remove(failedToken_);
    layer.onRewardedVideoClosed.Remove(rewardedClosedToken_);
}

// Subscribed once per process and never removed, so they outlive every facade.
void AdsManager::SubscribeRunWide() {
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    HouseAdNetwork& network = HouseAdNetwork::Get();
    network.onInterstitialOpened.Subscribe(&FreezeGame);
    network.onRewardedVideoOpened.Subscribe(&FreezeGame);
    network.onInterstitialClosed.Subscribe(&ResumeGame);
    network.onRewardedVideoClosed.Subscribe(&ResumeGame);
    AdMediation::Get().onInterstitialDismissed.Subscribe(&StampFullScreenAdEnd);
}

void AdsManager::FreezeGame() {
    hl::Audio::SetPaused(true);
    hl::Time::SetTimeScale(0);
}

void AdsManager::ResumeGame() {
    hl::Audio::SetPaused(false);
    // Restores a scale of 1, not the value from before the ad.
    hl::Time::SetTimeScale(1);
}

void AdsManager::StampFullScreenAdEnd() {
    hl::Prefs::SetString(GameManager::kLastInterstitialSecondsKey, hl::LocalClock::Format(hl::LocalClock::NowTicks()));
}

void AdsManager::OnLayerInitialized() {
    Initialized = true;
    ShowBanner();
}

void AdsManager::ShowRewarded(RewardCallback callback) { Request({std::move(callback), nullptr, false}); }

void AdsManager::ShowRewarded(hl::Object& owner, RewardCallback callback) {
    Request({std::move(callback), hl::Ref<hl::Object>(&owner), true});
}

void AdsManager::Request(RewardRequest request) {
    // A second request is refused at once and leaves the pending one untouched.
    if (shouldReward) {
        Answer(request, false);
        return;
    }
    AdMediation& layer = AdMediation::Get();
    if (!layer.IsRewardedVideoAvailable()) {
        Answer(request, false);
        return;
    }
    // Stored before the video is shown, since a result arriving during that call would otherwise
    // find no request to answer.
    shouldReward = std::move(request);
    layer.ShowRewardedVideo();
}

void AdsManager::RewardedAdResultCallback(hl::RewardedResult result) {
    hl::Time::SetTimeScale(1);
    const bool finished = result == hl::RewardedResult::Finished;
    if (finished) StampFullScreenAdEnd();
    // The slot is emptied before the callback runs, so the callback may request another ad, and a
    // repeated result cannot answer the same request twice.
    if (std::optional<RewardRequest> request = std::exchange(shouldReward, std::nullopt)) Answer(*request, finished);
}

void AdsManager::Answer(const RewardRequest& request, bool watched) {
    // The owned flag separates a request made without an owner, which is still answered, from one
    // whose owner has since gone, which is dropped.
    if (!request.callback || (request.owned && !request.owner)) return;
    request.callback(watched);
}

// Returns silently when a condition fails, and the caller gets no result either way.
void AdsManager::ShowInterstitial() {
    if (!GameManager::ads_enabled) return;
    AdMediation& layer = AdMediation::Get();
    if (!layer.IsInterstitialReady()) return;
    if (!GameManager::isInterstitialAvailable()) return;
    layer.ShowInterstitial();
}

void AdsManager::ShowBanner() {
    if (GameManager::ads_enabled) AdMediation::Get().LoadBanner();
}

void AdsManager::HideBanner() { AdMediation::Get().HideBanner(); }
