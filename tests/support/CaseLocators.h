#pragma once
#include <utility>
#include <vector>

#include "engine/input/ClickTargets.h"

namespace hl::test {

// Click locators a case adds for itself, taken back when it ends; the modules' own
// (the UI's, the reward buttons') stay, as they do in the game.
class CaseLocators {
public:
    CaseLocators() = default;
    CaseLocators(const CaseLocators&) = delete;
    CaseLocators& operator=(const CaseLocators&) = delete;
    ~CaseLocators() {
        for (ClickTargets::LocatorId id : ids_) ClickTargets::RemoveLocator(id);
    }

    void Add(ClickTargets::Locator locator) { ids_.push_back(ClickTargets::AddLocator(std::move(locator))); }

private:
    std::vector<ClickTargets::LocatorId> ids_;
};

}  // namespace hl::test
