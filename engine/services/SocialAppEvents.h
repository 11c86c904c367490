#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hl {

// The social network SDK's app-event log, writing backend "social" lines to the
// analytics log. Main thread. Process-wide; World::Reset puts it back unstarted.
class SocialAppEvents {
public:
    using Value = std::variant<int32_t, bool>;
    using Parameters = std::vector<std::pair<std::string, Value>>;  // written in this order

    static SocialAppEvents& Get();

    void Start();                // the app's start-up; the SDK reports itself initialised from the next frame on
    bool IsInitialized() const;  // Start has run and a frame has begun since
    // Writes the event whether or not the SDK is initialised: callers that care ask first.
    void LogAppEvent(std::string_view name, const Parameters& parameters = {});

    void Reset();

private:
    SocialAppEvents();

    bool started_ = false;
    int64_t startFrame_ = 0;  // Time::frameCount() when Start ran
};

}  // namespace hl
