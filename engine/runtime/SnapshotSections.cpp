/*
 * Keeps a name-sorted table of JSON writers and calls each one to build a single object when a
 * snapshot is collected. Entries flagged sceneOnly are erased by a function handed to ProcessState
 * under the scene lifetime; the others stay until they are replaced or unregistered.
 */
#include "engine/runtime/SnapshotSections.h"

#include <map>

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {

struct Section {
    SnapshotSections::Writer writer;
    bool sceneOnly = false;  // goes with the next scene load
};

// A function-local static, built on first call, so a Register made by another file's static
// initializer finds the table ready whatever the initialization order.
std::map<std::string, Section, std::less<>>& sections() {
    static std::map<std::string, Section, std::less<>> table;
    return table;
}

void DropSceneSections() {
    std::erase_if(sections(), [](const auto& entry) { return entry.second.sceneOnly; });
}

[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Scene, &DropSceneSections);

}  // namespace

void SnapshotSections::Register(std::string name, Writer writer) { sections()[std::move(name)] = {std::move(writer), false}; }

void SnapshotSections::RegisterForScene(std::string name, Writer writer) {
    sections()[std::move(name)] = {std::move(writer), true};
}

void SnapshotSections::Unregister(std::string_view name) {
    auto it = sections().find(name);
    if (it != sections().end()) sections().erase(it);
}

bool SnapshotSections::IsRegistered(std::string_view name) { return sections().find(name) != sections().end(); }

nlohmann::json SnapshotSections::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, section] : sections()) out[name] = section.writer();
    return out;
}

}  // namespace hl
