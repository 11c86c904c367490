#pragma once
#include <string>

#include "engine/runtime/Event.h"
#include "engine/runtime/EventOf.h"

namespace hl {

// What the house network answers when asked for an ad: LaunchOptions::adsMode (`--ads`).
enum class AdFill {
    Fill,  // every request is ready
    None,  // nothing is ever ready
    Skip,  // ready, but every rewarded video is closed early (skipped)
};

enum class AdFormat { Interstitial, RewardedVideo };

// How a shown rewarded video ended.
enum class RewardedResult { Failed, Skipped, Finished };

// What an impression earned, as the network reports it.
struct ImpressionData {
    std::string adNetwork;     // network that served the ad
    std::string adUnit;        // "interstitial" or "rewarded_video"
    std::string instanceName;  // the network's placement instance
    double revenue = 0;        // US dollars
    std::string precision;     // how sure the revenue figure is
};

// The ad network beneath the mediation layer: serves the game's own full-screen
// "Advertisement" cards. Timing runs on unscaled time, so a time scale of 0 cannot
// stall an ad; every event is raised on the main thread, from Show or Update.
// Process-wide; AdMediation starts it and ticks it every frame; World::Reset puts it back.
class HouseAdNetwork {
public:
    static constexpr double kInterstitialClosableAfter = 2.0;  // unscaled seconds before an interstitial can be closed
    static constexpr double kRewardedLength = 5.0;             // unscaled seconds a rewarded video runs to its end
    static constexpr double kSkipAfter = 2.0;                  // AdFill::Skip: unscaled seconds before a rewarded video is closed early

    static HouseAdNetwork& Get();

    static AdFill fill();  // LaunchOptions::adsMode, read at each request
    // true (default; headless): an interstitial closes itself once closable.
    // false (a window shows the card): it waits for Close().
    void SetAutoClose(bool on) { autoClose_ = on; }
    bool autoClose() const { return autoClose_; }

    void Start() { started_ = true; }  // by the mediation layer; nothing is ready before
    bool started() const { return started_; }
    bool IsReady(AdFormat format) const;  // started, the fill allows it, and no ad is on screen
    // Opens the ad now: raises its opened event, then the impression. False, and
    // nothing raised, when it is not ready.
    bool Show(AdFormat format);
    // The card's close control: closes a closable interstitial, or a rewarded video
    // at any time (skipped before its end). Ignored otherwise.
    void Close();

    bool showing() const { return showing_; }                 // an ad is on screen
    AdFormat showingFormat() const { return format_; }        // meaningful while showing
    double secondsShown() const;                              // unscaled seconds since it opened; 0 when none
    double secondsLeft() const;                               // countdown: to closable (interstitial) or to the end (rewarded)
    bool closable() const;                                    // Close() would close it now

    void Update();  // once per frame, main thread: ends the ad whose time has come

    Event onInterstitialOpened;   // from inside Show
    Event onInterstitialClosed;   // by the close control, or by itself when auto-closing
    Event onRewardedVideoOpened;  // from inside Show
    Event onRewardedVideoClosed;  // by the close control or at its end
    EventOf<ImpressionData> onImpressionSuccess;   // once per opened ad, right after its opened event
    EventOf<RewardedResult> onRewardedVideoEnded;  // once per shown video, right after its closed event

    // Back to a fresh network: not started, auto close, nothing on screen.
    // Subscriptions stay: their owners remove them.
    void Reset();

private:
    HouseAdNetwork();
    void EndInterstitial();
    void EndRewarded(RewardedResult result);
    double countdownLength() const;

    bool autoClose_ = true;
    bool started_ = false;
    bool showing_ = false;
    AdFormat format_ = AdFormat::Interstitial;
    bool skips_ = false;   // opened under AdFill::Skip: this rewarded video ends early, skipped
    double openedAt_ = 0;  // unscaled time of the opening
};

}  // namespace hl
