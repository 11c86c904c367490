#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/EventOf.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "engine/services/AdMediation.h"

// The one place the game asks for advertisements: rewarded videos, interstitials
// and the banner. Each stage scene may bring its own facade; `instance` is the one
// created last. The freeze while a full-screen ad is open, its release, the
// "LastInterstitialSeconds" stamp and the pending rewarded request belong to the
// run, not to a facade: an ad opened just before a scene load closes after its
// facade is gone.
class AdsManager : public hl::Component, public hl::LastCreated<AdsManager> {
public:
    using RewardCallback = std::function<void(bool)>;  // true only when the video was watched to the end

    static inline bool Initialized = false;      // the mediation layer reported itself initialised (once per run)

    // Shows a rewarded video if one is available; `shouldReward` later hears whether
    // it was finished. None available, or another request still pending: false at
    // once, before this returns. A callback that captures a component should come
    // with it as `owner`: once the owner is destroyed the callback is dropped.
    void ShowRewarded(RewardCallback shouldReward);
    void ShowRewarded(hl::Object& owner, RewardCallback shouldReward);
    // The layer's rewarded-result slot. The pending request is taken before it is
    // answered, so a repeated or stray result grants nothing.
    static void RewardedAdResultCallback(hl::RewardedResult result);
    static bool rewardedPending() { return shouldReward.has_value(); }
    // A full-screen ad (interstitial or rewarded video) is on screen: it takes the presses.
    static bool adOnScreen() { return hl::AdMediation::Get().network().showing(); }

    // Plays an interstitial when ads are enabled, one is ready and the pacing allows it.
    void ShowInterstitial();
    void ShowBanner();  // when ads are enabled, the layer places its banner
    void HideBanner();
    void ShowCross() {}
    void HideCross() {}

    // Puts the run-wide state back to a fresh launch (World::Reset does this).
    static void ResetRunState();

    void Awake() override;
    void OnDestroy() override;

private:
    struct RewardRequest {
        RewardCallback callback;
        hl::Ref<hl::Object> owner;
        bool owned = false;  // the callback is dropped once `owner` reads as null
    };

    void Request(RewardRequest request);
    void OnLayerInitialized();
    static void Answer(const RewardRequest& request, bool watched);
    static void SubscribeRunWide();
    static void FreezeGame();
    static void ResumeGame();
    static void StampFullScreenAdEnd();

    // The ad network's application key is a build setting (HEMLINE_ADS_APP_KEY).
    const std::string _appKey = HEMLINE_ADS_APP_KEY;
    static inline std::optional<RewardRequest> shouldReward;  // the rewarded request awaiting its result

    hl::Event::Token initializedToken_ = 0;
    hl::EventOf<hl::AdError>::Token failedToken_ = 0;
    hl::Event::Token rewardedClosedToken_ = 0;
};
