/*
 * Defines the pause flag and registers a launch-lifetime callback that sets it to false.
 */
#include "engine/audio/Audio.h"

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, [] { Audio::SetPaused(false); });
}  // namespace

bool Audio::paused_ = false;

}  // namespace hl
