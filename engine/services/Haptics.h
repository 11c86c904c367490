#pragma once
#include <functional>
#include <string_view>
#include <vector>

namespace hl {

// The pulse kinds of the phone's haptic-feedback library.
enum class HapticKind { Selection, Success, Failure, Warning, SoftImpact, MediumImpact, RigidImpact, HeavyImpact };

// Haptic pulses. On desktop a pulse is one debug log line ("haptic: rigid impact");
// a HapticRecorder takes them instead while it lives. Main thread.
class Haptics {
public:
    using Sink = std::function<void(HapticKind)>;

    static void Play(HapticKind kind);               // one pulse of `kind`
    static std::string_view Name(HapticKind kind);   // "selection", "soft impact", ...

private:
    friend class HapticRecorder;
    static Sink SetSink(Sink sink);  // returns the previous one; an empty sink means the desktop log
    static inline Sink sink_;
};

// Records every pulse played while it lives, in order, in place of the desktop log
// line; the previous sink comes back when it is destroyed. For tests.
class HapticRecorder {
public:
    HapticRecorder();
    ~HapticRecorder();
    HapticRecorder(const HapticRecorder&) = delete;
    HapticRecorder& operator=(const HapticRecorder&) = delete;

    const std::vector<HapticKind>& pulses() const { return pulses_; }
    int Count(HapticKind kind) const;  // pulses of that kind so far
    void Clear() { pulses_.clear(); }

private:
    std::vector<HapticKind> pulses_;
    Haptics::Sink previous_;
};

}  // namespace hl
