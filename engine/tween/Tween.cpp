/*
 * Implements the tween handle as a thin front over the tween system, which holds the actual state.
 * Each call looks the record up again, so a handle whose tween has ended changes nothing, and the
 * setters still return the handle for chaining.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenSystem.h"

namespace hl {

bool Tween::IsActive() const { return TweenSystem::Get().IsActive(*this); }

// IsActive must come first: it proves that Find will not return null.
bool Tween::IsPlaying() const { return IsActive() && !TweenSystem::Get().Find(*this)->paused; }

int Tween::CompletedLoops() const {
    const TweenSystem::Record* r = TweenSystem::Get().Find(*this);
    return r ? r->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative delays become 0. A started tween has already used up its delay, so the value is
    // left alone.
    if (auto* r = TweenSystem::Get().Find(*this); r && !r->started) r->delayLeft = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* r = TweenSystem::Get().Find(*this)) {
        // For example, -5 becomes -1 (forever) and 0 becomes 1.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Begin folds the offset into the end value once, so changing the flag after that would
    // misread it.
    if (auto* r = TweenSystem::Get().Find(*this); r && !r->started) r->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) { TweenSystem::Get().Kill(*this, complete); }

void Tween::Pause() {
    if (auto* r = TweenSystem::Get().Find(*this)) r->paused = true;
}

void Tween::Play() {
    if (auto* r = TweenSystem::Get().Find(*this)) r->paused = false;
}

}  // namespace hl
