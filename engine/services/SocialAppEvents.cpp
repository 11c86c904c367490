/*
 * Forwards app events to the analytics log and keeps a started flag with its frame, from which
 * initialisation is derived.
 */
#include "engine/services/SocialAppEvents.h"

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"

namespace hl {

SocialAppEvents& SocialAppEvents::Get() {
    static SocialAppEvents sdk;
    return sdk;
}

// The singleton is a function-local static, so the captured pointer stays valid for hooks run
// during play.
SocialAppEvents::SocialAppEvents() { World::Get().AddResetHook([this] { Reset(); }); }

void SocialAppEvents::Start() {
    // A repeated Start keeps the first start frame, so initialisation is not pushed back.
    if (started_) return;
    started_ = true;
    startFrame_ = Time::frameCount();
}

bool SocialAppEvents::IsInitialized() const { return started_ && Time::frameCount() > startFrame_; }

void SocialAppEvents::LogAppEvent(std::string_view name, const Parameters& parameters) {
    AnalyticsLog::Params params = AnalyticsLog::Params::object();
    // A named pair, not a structured binding: lambdas capture bindings only from clang 16 on (the fuzz build).
    for (const auto& entry : parameters) std::visit([&](auto v) { params[entry.first] = v; }, entry.second);
    AnalyticsLog::Append(AnalyticsBackend::Social, name, params);
}

void SocialAppEvents::Reset() {
    started_ = false;
    startFrame_ = 0;
}

}  // namespace hl
