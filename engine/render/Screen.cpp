/*
 * Defines the static size, initially the headless default, and registers Screen::Reset with
 * ProcessState for Lifetime::Launch.
 */
#include "engine/render/Screen.h"

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, &Screen::Reset);
}  // namespace

int Screen::width_ = kDefaultWidth;
int Screen::height_ = kDefaultHeight;

}  // namespace hl
