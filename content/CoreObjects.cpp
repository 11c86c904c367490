/*
 * Creates the GameManager and RemoteHandler objects, each with its one component, and registers
 * two snapshot sections along with the first. The sections are passed as functions, so they read
 * the static settings and the current instance when called, not when registered.
 */
#include "content/CoreObjects.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/SnapshotSections.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"

namespace hl::content {
namespace {

nlohmann::json GameManagerSection() {
    nlohmann::json section = {
        {"ads_enabled", GameManager::ads_enabled},
        {"first_inter_level", GameManager::first_inter_level},
        {"interstitial_freq", GameManager::interstitial_freq},
        {"SessionStarted", GameManager::SessionStarted},
    };
    // Without an instance these three keys are left out, while the static settings above are still
    // reported.
    if (const GameManager* session = GameManager::instance.get()) {
        section["move"] = session->move;
        section["leftAndRightFree"] = session->leftAndRightFree;
        section["currentDiamond"] = session->currentDiamond;
    }
    return section;
}

nlohmann::json CurrentDiamondSection() {
    const GameManager* session = GameManager::instance.get();
    // Gives JSON null when there is no instance, which keeps that case distinct from a count of 0.
    return session != nullptr ? nlohmann::json(session->currentDiamond) : nlohmann::json();
}

}  // namespace

GameObject& BuildGameManager() {
    GameObject& object = GameObject::Create("GameManager");
    object.AddComponent<GameManager>();
    SnapshotSections::RegisterForScene("gameManager", GameManagerSection);
    SnapshotSections::RegisterForScene("currentDiamond", CurrentDiamondSection);
    return object;
}

GameObject& BuildRemoteHandler() {
    GameObject& object = GameObject::Create("RemoteHandler");
    object.AddComponent<RemoteHandler>();
    return object;
}

}  // namespace hl::content
