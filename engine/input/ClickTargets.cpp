/*
 * Keeps one process-wide list of locators and asks them, in the order they were added, where a
 * named object sits. An object that no locator places is passed over, so a later one of the same
 * name can still answer.
 */
#include "engine/input/ClickTargets.h"

#include <vector>

#include "engine/runtime/World.h"

namespace hl {
namespace {

struct Entry {
    ClickTargets::LocatorId id;
    ClickTargets::Locator locate;
};

std::vector<Entry>& locators() {
    // Built on first use, so a locator added during static initialisation already finds the list.
    static std::vector<Entry> list;
    return list;
}

std::optional<glm::vec2> Locate(const GameObject& object) {
    for (const Entry& entry : locators())
        if (auto centre = entry.locate(object)) return centre;
    return std::nullopt;
}

}  // namespace

ClickTargets::LocatorId ClickTargets::AddLocator(Locator locator) {
    static LocatorId lastId = 0;
    locators().push_back({++lastId, std::move(locator)});
    return lastId;
}

void ClickTargets::RemoveLocator(LocatorId id) {
    std::erase_if(locators(), [id](const Entry& entry) { return entry.id == id; });
}

std::optional<glm::vec2> ClickTargets::Find(std::string_view name) {
    for (const GameObject* object : World::Get().Named(name)) {
        if (object->destroyRequested() || !object->activeInHierarchy()) continue;
        if (auto centre = Locate(*object)) return centre;
    }
    return std::nullopt;
}

}  // namespace hl
