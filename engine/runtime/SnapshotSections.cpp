#include "engine/runtime/SnapshotSections.h"

#include <map>

namespace hl {
namespace {

std::map<std::string, SnapshotSections::Writer, std::less<>>& sections() {
    static std::map<std::string, SnapshotSections::Writer, std::less<>> table;
    return table;
}

}  // namespace

void SnapshotSections::Register(std::string name, Writer writer) { sections()[std::move(name)] = std::move(writer); }

void SnapshotSections::Unregister(std::string_view name) {
    auto it = sections().find(name);
    if (it != sections().end()) sections().erase(it);
}

bool SnapshotSections::IsRegistered(std::string_view name) { return sections().find(name) != sections().end(); }

nlohmann::json SnapshotSections::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, writer] : sections()) out[name] = writer();
    return out;
}

}  // namespace hl
