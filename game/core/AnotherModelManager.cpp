#include "game/core/AnotherModelManager.h"

#include "engine/runtime/World.h"

namespace {

[[maybe_unused]] const bool kResetHookAdded =
    (hl::World::Get().AddResetHook(&AnotherModelManager::ResetProcessState), true);

}  // namespace

void AnotherModelManager::Awake() { hl::ClaimFirstInstance(instance, *this); }

void AnotherModelManager::OnDestroy() { hl::ReleaseInstance(instance, *this); }

void AnotherModelManager::ResetProcessState() {
    instance.reset();
    totalMoney = 0;
}
