/*
 * Moves a module's stored step and reset functions into the world; since they are moved from,
 * installed_ must keep this to one run.
 */
#include "engine/runtime/SystemInstall.h"

#include <utility>

namespace hl {

SystemInstall::SystemInstall(World::Phase phase, const char* name, std::function<void()> step, std::function<void()> reset)
    : phase_(phase), name_(name), step_(std::move(step)), reset_(std::move(reset)) {}

void SystemInstall::Install() {
    installed_ = true;
    World::Get().AddSystem(phase_, name_, std::move(step_));
    World::Get().AddResetHook(std::move(reset_));
}

}  // namespace hl
