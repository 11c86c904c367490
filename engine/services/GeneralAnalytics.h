#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace hl {

// What the general backend's dependency check found.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableUpdating, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);  // "Available", "UnavailableMissing", ...

// One named event parameter: text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// The general analytics backend, writing backend "general" lines to the analytics
// log. Its start is asynchronous: the dependency check runs on a worker thread and
// its completion may call only EnableAnalyticsCollection and GetDefaultApp (both
// thread-safe). Events logged before collection is enabled are held, not lost, and
// written in order on the main thread by the next frame or the next event.
// Logging never waits on the worker. Process-wide; World::Reset restores it.
class GeneralAnalytics {
public:
    static GeneralAnalytics& Get();

    // What the check finds, run on the worker thread (tests, platforms). Default: every dependency available.
    void SetDependencyCheck(std::function<DependencyStatus()> check);
    // Runs the check on a worker thread, then `done` with its status on that same thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

    void EnableAnalyticsCollection() { collectionEnabled_ = true; }  // any thread
    void GetDefaultApp() { appStarted_ = true; }                     // any thread: completes the backend's start
    bool collectionEnabled() const { return collectionEnabled_; }
    bool appStarted() const { return appStarted_; }

    // Main thread. Written now if collection is enabled, else held.
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    size_t heldEvents() const { return held_.size(); }  // logged but not yet written

    void Flush();  // main thread, once per frame (a World system): writes held events once collection is on

    // Waits for running checks, then back to a fresh backend: collection off, not
    // started, nothing held, the default check.
    void Reset();
    ~GeneralAnalytics();

private:
    struct HeldEvent {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    GeneralAnalytics();
    void Write(const HeldEvent& event) const;
    void JoinChecks();

    std::function<DependencyStatus()> check_;
    std::vector<std::thread> checks_;
    std::atomic<bool> collectionEnabled_ = false;
    std::atomic<bool> appStarted_ = false;
    std::vector<HeldEvent> held_;  // main thread only
};

}  // namespace hl
