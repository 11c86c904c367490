#pragma once
#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

class AnotherModel;

// The registry of hired models. Persists across scene loads and carries the hired
// models and the run's cash to the later stages; the first one to wake wins and
// later copies destroy themselves.
class AnotherModelManager : public hl::Component, public hl::FirstWins<AnotherModelManager> {
public:
    static inline int32_t totalMoney = 0;  // the run's cash, for display in the later stages

    std::vector<hl::Ref<AnotherModel>> activeAnotherModels;  // in order of hiring
    static constexpr size_t kHiredRoom = 32;                  // room kept for a level's hired models

    void Awake() override;

    // Puts the level-long values back (World::Reset does this).
    static void ResetLevelState();
};
