/*
 * Forwards a component's timed calls and routines to the World, which keeps them by component, and
 * tells it when the enabled state changes.
 */
#include "engine/runtime/Component.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace hl {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }


void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before Awake, on an inactive object or after Destroy, only the flag changes, and the World
    // isn't told.
    if (awoken_ && owner_->activeInHierarchy() && !destroyRequested()) World::Get().SetComponentActive(*this, on);
}

void Component::ScheduleCall(Thunk thunk, const unsigned char* method, float delay) {
    World::Get().ScheduleCall(*this, thunk, method, delay);
}
void Component::CancelCall(const unsigned char* method) { World::Get().CancelCalls(*this, method); }
void Component::CancelInvoke() { World::Get().CancelCalls(*this, nullptr); }
bool Component::HasCall(const unsigned char* method) const { return World::Get().HasCall(*this, method); }

uint64_t Component::StartRoutine(Routine routine) { return World::Get().AddRoutine(*this, std::move(routine)); }
void Component::StopRoutine(uint64_t id) {
    // Id 0 is what StopAllRoutines passes to stop everything, so an unset id must not get through.
    if (id != 0) World::Get().StopRoutines(*this, id);
}
void Component::StopAllRoutines() { World::Get().StopRoutines(*this, 0); }

}  // namespace hl
