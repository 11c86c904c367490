#include "engine/runtime/ProcessState.h"

#include <array>
#include <vector>

namespace hl {
namespace {

constexpr size_t kLifetimes = 3;

// Made on first use: modules add their resets from static initialisers.
std::array<std::vector<std::function<void()>>, kLifetimes>& Groups() {
    static std::array<std::vector<std::function<void()>>, kLifetimes> groups;
    return groups;
}

}  // namespace

bool ProcessState::Add(Lifetime lifetime, std::function<void()> reset) {
    Groups()[static_cast<size_t>(lifetime)].push_back(std::move(reset));
    return true;
}

void ProcessState::Reset(Lifetime lifetime) {
    // Index loop over copies: a reset may add another (a module first used inside one).
    auto& group = Groups()[static_cast<size_t>(lifetime)];
    for (size_t i = 0; i < group.size(); ++i) {
        const std::function<void()> reset = group[i];
        reset();
    }
}

void ProcessState::ResetAll() {
    Reset(Lifetime::Scene);
    Reset(Lifetime::Level);
    Reset(Lifetime::Launch);
}

}  // namespace hl
