/*
 * Holds events until collection is enabled, then writes them to the analytics log in the order
 * they were logged. LogEvent puts each event through the held list, so a new one cannot overtake
 * older ones. The end-of-frame Flush picks up what is waiting after a worker thread has enabled
 * collection. The two flags are atomic for that reason, while held_ has no lock.
 */
#include "engine/services/GeneralAnalytics.h"

#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"

namespace hl {
namespace {

DependencyStatus AllAvailable() { return DependencyStatus::Available; }

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

GeneralAnalytics& GeneralAnalytics::Get() {
    static GeneralAnalytics backend;
    return backend;
}

GeneralAnalytics::GeneralAnalytics() : check_(&AllAvailable) {
    World::Get().AddSystem(World::Phase::EndOfFrame, "analytics", [this] { Flush(); });
    World::Get().AddResetHook([this] { Reset(); });
}

// Destroying a std::thread that is still joinable ends the program, so running checks are waited
// for first.
GeneralAnalytics::~GeneralAnalytics() { JoinChecks(); }

void GeneralAnalytics::SetDependencyCheck(std::function<DependencyStatus()> check) { check_ = std::move(check); }

void GeneralAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The worker gets its own copy of check_, so a later SetDependencyCheck cannot replace the
    // function while it runs.
    checks_.emplace_back([check = check_, done = std::move(done)] { done(check()); });
}

void GeneralAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void GeneralAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    held_.push_back({std::string(name), parameters});
    Flush();
}

void GeneralAnalytics::Flush() {
    if (held_.empty() || !collectionEnabled_) return;
    for (const HeldEvent& event : held_) Write(event);
    held_.clear();
}

void GeneralAnalytics::Write(const HeldEvent& event) const {
    AnalyticsLog::Params params = AnalyticsLog::Params::object();
    // Text becomes a JSON string and a double a JSON number. If a name occurs twice, the later
    // value replaces the earlier one.
    for (const AnalyticsParameter& p : event.parameters)
        std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
    AnalyticsLog::Append(AnalyticsBackend::General, event.name, params);
}

void GeneralAnalytics::JoinChecks() {
    for (std::thread& t : checks_)
        if (t.joinable()) t.join();
    checks_.clear();
}

void GeneralAnalytics::Reset() {
    // Joining comes first: a completion still running could otherwise set the flags again after
    // they are cleared.
    JoinChecks();
    check_ = &AllAvailable;
    collectionEnabled_ = false;
    appStarted_ = false;
    held_.clear();
}

}  // namespace hl
