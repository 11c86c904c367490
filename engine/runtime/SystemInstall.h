#pragma once
#include <functional>

#include "engine/runtime/World.h"

namespace hl {

// An engine module's per-frame work and its launch reset, added to the world the first
// time the module is used. Physics, animation, navigation and tweens each hold one.
// The module calls Use() on every path that first touches it; only the first call
// installs. The module must outlive the world's systems (a function-local static does).
class SystemInstall {
public:
    // `name` (a string literal) is the system's row in the frame statistics; `reset`
    // drops the module's state with World::Reset.
    SystemInstall(World::Phase phase, const char* name, std::function<void()> step, std::function<void()> reset);

    void Use() {
        if (!installed_) Install();
    }

private:
    void Install();

    World::Phase phase_;
    const char* name_;
    std::function<void()> step_;
    std::function<void()> reset_;
    bool installed_ = false;
};

}  // namespace hl
