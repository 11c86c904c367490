#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hl::app {

// Keeps, for one run of the track, the cash she had on reaching each gate and the price
// of the model she walked into there, read off the game once a frame. Its clause in the
// level's line: "cash/price at gates 100/95 105/70" (the balance report reads it back).
class GateLedger {
public:
    static constexpr const char* kClause = "cash/price at gates";
    static constexpr size_t kVisitRoom = 32;  // gates a run records before the list grows

    GateLedger() { visits_.reserve(kVisitRoom); }

    struct Visit {
        int32_t cash = 0;   // before the touch
        int32_t price = 0;  // of the model touched last at that gate
    };

    // Once a frame while she runs, before the frame is stepped.
    void Watch();
    const std::vector<Visit>& visits() const { return visits_; }
    // The clause for the level's line; "" before the first gate.
    std::string Clause() const;

private:
    std::vector<Visit> visits_;
    std::optional<uint64_t> touched_;  // the last touched model's identity
    float touchedZ_ = 0;               // where that model stood along the track
    int32_t cashBefore_ = 0;           // her cash as the last frame began
};

}  // namespace hl::app
