#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/EventOf.h"
#include "engine/services/HouseAdNetwork.h"

namespace hl {

// Why an interstitial could not be shown.
struct AdError {
    int code = 0;
    std::string message;
};

// The advertising mediation layer over the house network: started once with the
// application key, it answers whether ads are ready, shows them and reports what
// happened. Everything arrives on the main thread: the network's opened events from
// inside the show call, every other event and result during a later frame (a World
// system ticks the layer before the Updates), never inside the call that asked.
// Process-wide; World::Reset puts it back to a fresh, unstarted layer.
class AdMediation {
public:
    static constexpr int kNoFillError = 509;  // AdError code: nothing to show

    static AdMediation& Get();

    // Starts the layer and its network. onInitialized follows once, on the next frame,
    // however often Init is called. An empty key is refused with a log line.
    void Init(std::string_view appKey);
    bool initialized() const { return initialized_; }

    // The one slot for rewarded results; the last assignment wins. Called once per
    // shown video (and with Failed for a request that could not be shown).
    void SetRewardedResultCallback(std::function<void(RewardedResult)> callback);

    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo();  // none available: a Failed result on the next frame
    bool IsInterstitialReady() const;
    void ShowInterstitial();   // none ready: onInterstitialFailed on the next frame

    void LoadBanner() { bannerShown_ = true; }   // the banner is placed and stays until hidden
    void HideBanner() { bannerShown_ = false; }
    bool bannerShown() const { return bannerShown_; }

    Event onInitialized;                  // once per run, after Init
    Event onInterstitialDismissed;        // an interstitial was closed
    EventOf<AdError> onInterstitialFailed;  // a show asked for while none was ready
    Event onRewardedVideoClosed;          // a rewarded video was closed; its result follows at once

    HouseAdNetwork& network() { return HouseAdNetwork::Get(); }  // the network beneath, for its own events

    void Update();  // once per frame (a World system): the network first, then this layer's queued events

    // Back to a fresh layer: not started, no banner, empty result slot, nothing queued
    // (the network resets itself). Subscriptions stay: their owners remove them.
    void Reset();

private:
    AdMediation();
    void Defer(std::function<void()> event) { deferred_.push_back(std::move(event)); }
    void DeliverResult(RewardedResult result);

    bool initPending_ = false;
    bool initialized_ = false;
    bool bannerShown_ = false;
    std::function<void(RewardedResult)> rewardedResult_;
    std::vector<std::function<void()>> deferred_;  // raised by the next Update, in order
};

}  // namespace hl
