/*
 * Registers the cash reset to run with the level lifetime, and reserves the list's room only in
 * the instance that wins the claim.
 */
#include "game/core/AnotherModelManager.h"

#include "engine/runtime/ProcessState.h"

namespace {

[[maybe_unused]] const bool kResetAdded = hl::ProcessState::Add(hl::Lifetime::Level, &AnotherModelManager::ResetLevelState);

}  // namespace

void AnotherModelManager::Awake() {
    if (ClaimInstance()) activeAnotherModels.reserve(kHiredRoom);  // hiring in the run allocates nothing
}

void AnotherModelManager::ResetLevelState() { totalMoney = 0; }
