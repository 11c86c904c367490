#pragma once
#include <cstdint>
#include <string_view>

namespace hl {

// The maker's analytics client: level and custom events, each written to the
// analytics log as backend "maker" with params {"level":N}, the level as given.
// Fire and forget. Its remote values are read through RemoteConfig.
class MakerClient {
public:
    static void LevelStarted(int32_t level);    // event "level_started"
    static void LevelFailed(int32_t level);     // event "level_failed"
    static void LevelCompleted(int32_t level);  // event "level_completed"
    static void CustomEvent(std::string_view name, int32_t level);  // event named `name`
};

}  // namespace hl
