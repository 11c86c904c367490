#include "engine/input/ClickTargets.h"

#include <vector>

#include "engine/runtime/World.h"

namespace hl {
namespace {

std::vector<ClickTargets::Locator>& locators() {
    static std::vector<ClickTargets::Locator> list;
    return list;
}

std::optional<glm::vec2> Locate(const GameObject& object) {
    for (const auto& locate : locators())
        if (auto centre = locate(object)) return centre;
    return std::nullopt;
}

}  // namespace

void ClickTargets::AddLocator(Locator locator) { locators().push_back(std::move(locator)); }

void ClickTargets::ClearLocators() { locators().clear(); }

std::optional<glm::vec2> ClickTargets::Find(std::string_view name) {
    for (const GameObject* object : World::Get().Named(name)) {
        if (object->destroyRequested() || !object->activeInHierarchy()) continue;
        if (auto centre = Locate(*object)) return centre;
    }
    return std::nullopt;
}

}  // namespace hl
