#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// Settings given at launch (the command line) that engine and game modules read.
// The app sets them before the first scene loads; tests set them and call Reset.
class LaunchOptions {
public:
    // What the desktop house-ad network does with requests.
    static constexpr std::string_view kAdsFill = "fill";  // an ad is always ready
    static constexpr std::string_view kAdsNone = "none";  // no ad is ever ready
    static constexpr std::string_view kAdsSkip = "skip";  // ads are ready; rewarded videos end without the reward

    static const std::string& adsMode() { return adsMode_; }       // one of the kAds values; "fill" by default
    static void SetAdsMode(std::string_view mode);                 // precondition: one of the kAds values
    static bool IsAdsMode(std::string_view mode);                  // true for the three kAds values

    // Remote values forced with --remote KEY=VALUE; they win over the remote config file.
    static std::optional<std::string> RemoteOverride(std::string_view key);
    static const std::map<std::string, std::string, std::less<>>& remoteOverrides() { return remote_; }
    static void SetRemoteOverride(std::string key, std::string value);  // a later value for a key replaces the earlier

    // No remote overrides, ads "fill".
    static void Reset();

private:
    static inline std::string adsMode_{kAdsFill};
    static inline std::map<std::string, std::string, std::less<>> remote_;
};

}  // namespace hl
