/*
 * Sends each pulse to the one static sink when it is set, and to the debug log otherwise. A
 * recorder swaps that shared sink for its own and puts the old one back when destroyed. Nested
 * recorders must therefore end in reverse order of creation.
 */
#include "engine/services/Haptics.h"

#include <algorithm>

#include "engine/runtime/Log.h"

namespace hl {

void Haptics::Play(HapticKind kind) {
    if (sink_) {
        sink_(kind);
        return;
    }
    Log::Debug("haptic: {}", Name(kind));
}

std::string_view Haptics::Name(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return "selection";
        case HapticKind::Success: return "success";
        case HapticKind::Failure: return "failure";
        case HapticKind::Warning: return "warning";
        case HapticKind::SoftImpact: return "soft impact";
        case HapticKind::MediumImpact: return "medium impact";
        case HapticKind::RigidImpact: return "rigid impact";
        case HapticKind::HeavyImpact: return "heavy impact";
    }
    return "unknown";
}

Haptics::Sink Haptics::SetSink(Sink sink) { return std::exchange(sink_, std::move(sink)); }

// The lambda holds this, so the recorder must stay at one address; pulses_ is declared before
// previous_ and so exists before the sink can fire.
HapticRecorder::HapticRecorder() : previous_(Haptics::SetSink([this](HapticKind k) { pulses_.push_back(k); })) {}

HapticRecorder::~HapticRecorder() { Haptics::SetSink(std::move(previous_)); }

int HapticRecorder::Count(HapticKind kind) const {
    return static_cast<int>(std::count(pulses_.begin(), pulses_.end(), kind));
}

}  // namespace hl
