#include "game/core/AnotherModelManager.h"

#include "engine/runtime/ProcessState.h"

namespace {

[[maybe_unused]] const bool kResetAdded = hl::ProcessState::Add(hl::Lifetime::Level, &AnotherModelManager::ResetLevelState);

}  // namespace

void AnotherModelManager::Awake() { ClaimInstance(); }

void AnotherModelManager::ResetLevelState() { totalMoney = 0; }
