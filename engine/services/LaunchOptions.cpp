/*
 * Holds launch settings in static storage and registers Reset with ProcessState under the Launch
 * lifetime, so they can go back to their defaults together.
 */
#include "engine/services/LaunchOptions.h"

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, &LaunchOptions::Reset);
}  // namespace

bool LaunchOptions::IsAdsMode(std::string_view mode) { return mode == kAdsFill || mode == kAdsNone || mode == kAdsSkip; }

// Stored without a check, so test command-line text with IsAdsMode first.
void LaunchOptions::SetAdsMode(std::string_view mode) { adsMode_ = std::string(mode); }

std::optional<std::string> LaunchOptions::RemoteOverride(std::string_view key) {
    auto it = remote_.find(key);
    // An override set to empty text is still found; only an absent key gives nullopt.
    if (it == remote_.end()) return std::nullopt;
    return it->second;
}

void LaunchOptions::SetRemoteOverride(std::string key, std::string value) { remote_[std::move(key)] = std::move(value); }

void LaunchOptions::Reset() {
    adsMode_ = std::string(kAdsFill);
    remote_.clear();
}

}  // namespace hl
