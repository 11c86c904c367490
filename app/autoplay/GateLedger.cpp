#include "app/autoplay/GateLedger.h"

#include <cmath>

#include "app/autoplay/GameReadout.h"

namespace hl::app {
namespace {

// Models of one gate stand side by side; gates are many units apart along the track.
constexpr float kSameGate = 3.0f;

}  // namespace

void GateLedger::Watch() {
    const std::optional<GameReadout::GateTouch> touch = GameReadout::TouchedGateModel();
    if (touch && touch->model != touched_) {
        // The touch happened in the frame just stepped: the cash it met is the one read before it.
        const Visit visit{cashBefore_, touch->price};
        const bool sameGate = touched_ && std::abs(touch->z - touchedZ_) < kSameGate;
        if (sameGate && !visits_.empty())
            visits_.back() = visit;
        else
            visits_.push_back(visit);
        touched_ = touch->model;
        touchedZ_ = touch->z;
    }
    cashBefore_ = GameReadout::RunnerCash();
}

std::string GateLedger::Clause() const {
    if (visits_.empty()) return "";
    std::string clause = kClause;
    for (const Visit& v : visits_) clause += " " + std::to_string(v.cash) + "/" + std::to_string(v.price);
    return clause;
}

}  // namespace hl::app
