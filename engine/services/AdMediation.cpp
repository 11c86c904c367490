/*
 * Relays the house network's close and result events to the game and refuses shows until its own
 * start has completed. Outcomes the network does not raise, the start and a refused show, are
 * queued with Defer and run by the next Update, after the network's tick. Rewarded outcomes from
 * both routes meet in DeliverResult, which drops them while the callback slot is empty.
 */
#include "engine/services/AdMediation.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

namespace hl {

AdMediation& AdMediation::Get() {
    static AdMediation layer;
    return layer;
}

AdMediation::AdMediation() {
    HouseAdNetwork& net = HouseAdNetwork::Get();
    net.onInterstitialClosed.Subscribe([this] { onInterstitialDismissed.Raise(); });
    net.onRewardedVideoEnded.Subscribe([this](RewardedResult result) { DeliverResult(result); });
    net.onRewardedVideoClosed.Subscribe([this] { onRewardedVideoClosed.Raise(); });
    World::Get().AddSystem(World::Phase::BeforeUpdate, "ad mediation", [this] { Update(); });
    World::Get().AddResetHook([this] { Reset(); });
}

void AdMediation::Init(std::string_view appKey) {
    if (appKey.empty()) {
        Log::Error("ads: the mediation layer needs an application key; ads stay off");
        return;
    }
    // A repeated call while the start is queued or done leaves here, so onInitialized is queued
    // only once.
    if (initPending_ || initialized_) return;
    initPending_ = true;
    network().Start();
    Defer([this] {
        initPending_ = false;
        // Set before the event is raised, so an onInitialized handler can already show an ad.
        initialized_ = true;
        onInitialized.Raise();
    });
}

void AdMediation::SetRewardedResultCallback(std::function<void(RewardedResult)> callback) {
    rewardedResult_ = std::move(callback);
}

void AdMediation::DeliverResult(RewardedResult result) {
    if (rewardedResult_) rewardedResult_(result);
}

bool AdMediation::IsRewardedVideoAvailable() const {
    return initialized_ && HouseAdNetwork::Get().IsReady(AdFormat::RewardedVideo);
}

void AdMediation::ShowRewardedVideo() {
    if (IsRewardedVideoAvailable() && network().Show(AdFormat::RewardedVideo)) return;
    Defer([this] { DeliverResult(RewardedResult::Failed); });
}

bool AdMediation::IsInterstitialReady() const {
    return initialized_ && HouseAdNetwork::Get().IsReady(AdFormat::Interstitial);
}

void AdMediation::ShowInterstitial() {
    if (IsInterstitialReady() && network().Show(AdFormat::Interstitial)) return;
    Defer([this] { onInterstitialFailed.Raise(AdError{kNoFillError, "no interstitial ready"}); });
}

void AdMediation::Update() {
    network().Update();
    // Events queued by these handlers wait for the next frame.
    std::vector<std::function<void()>> due;
    // The swap also keeps the loop valid: a handler that calls Defer would otherwise grow the
    // vector being walked.
    due.swap(deferred_);
    for (auto& event : due) event();
}

void AdMediation::Reset() {
    initPending_ = false;
    initialized_ = false;
    bannerShown_ = false;
    rewardedResult_ = nullptr;
    // A start still queued here is dropped with the rest, so its onInitialized is not raised.
    deferred_.clear();
}

}  // namespace hl
