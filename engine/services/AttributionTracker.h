#pragma once
#include <string_view>

namespace hl {

// The attribution tracker: each event is a token of the tracker account, written
// to the analytics log as backend "tracker" with the token as the event name and
// no parameters. No receipt. Any thread.
class AttributionTracker {
public:
    static void TrackEvent(std::string_view token);
};

}  // namespace hl
