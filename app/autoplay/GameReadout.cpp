/*
 * Answers the pilots' questions about the game by looking up the live objects anew on each call:
 * statics of the game classes, the `instance` of a controller, or an object found by name in
 * World. Nothing is kept between calls, so an answer holds only for the moment it was asked. Where
 * a controller or object is missing, the getters that look for it fall back to false, 0, null or
 * nullopt, so a 0 can mean "not there" as well as "none".
 */
#include "app/autoplay/GameReadout.h"

#include "content/DressingSnapshot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/World.h"
#include "engine/services/AdMediation.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/GameManager.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/TouchHandler.h"
#include "game/run/FashionDesigner.h"
#include "game/run/MovementController.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradeButton.h"

namespace hl::app {

int GameReadout::Scene() { return World::Get().activeScene(); }
int GameReadout::SceneLoads() { return World::Get().sceneLoadCount(); }
bool GameReadout::SceneBuilt(int scene) { return World::Get().HasScene(scene); }

int GameReadout::Level() { return GameManager::LevelNumber(); }
int32_t GameReadout::Diamonds() { return GameManager::Diamond(); }

size_t GameReadout::HiredModels() {
    const AnotherModelManager* registry = AnotherModelManager::instance.get();
    return registry ? registry->activeAnotherModels.size() : 0;
}

// A static total that needs no runner, unlike RunnerCash, which reads the live runner and is 0
// without one.
int32_t GameReadout::RunCash() { return AnotherModelManager::totalMoney; }

bool GameReadout::CanBuyUpgrade(const char* name) {
    const GameObject* object = World::Get().Find(name);
    // A missing object, or one without the button component, reads the same as an upgrade that
    // cannot be paid for.
    const UpgradeButton* upgrade = object ? object->GetComponent<UpgradeButton>() : nullptr;
    return upgrade != nullptr && upgrade->CanPurchase();
}

bool GameReadout::RunFailed() {
    const UIController* ui = UIController::instance.get();
    return ui != nullptr && ui->notAgainFailed;
}

// Not the opposite of StoppedAtGate: while she moves but leftAndRightFree is off, both are false,
// and without a session both are false too.
bool GameReadout::Steerable() {
    const GameManager* session = GameManager::instance.get();
    return session != nullptr && session->move && session->leftAndRightFree;
}

bool GameReadout::StoppedAtGate() {
    const GameManager* session = GameManager::instance.get();
    return session != nullptr && !session->move;
}

std::optional<float> GameReadout::RunnerX() {
    const FashionDesigner* runner = FashionDesigner::instance.get();
    // Nullopt rather than 0, because 0 is itself a possible position.
    if (runner == nullptr) return std::nullopt;
    return runner->transform().position().x;
}

float GameReadout::RunnerSpeed() {
    const MovementController* motion = MovementController::instance.get();
    // The speed belongs to the movement controller, but it counts only while a runner exists.
    return FashionDesigner::instance && motion ? motion->speed : 0.0f;
}

int32_t GameReadout::RunnerCash() {
    const FashionDesigner* runner = FashionDesigner::instance.get();
    return runner ? runner->totalMoney : 0;
}

const Collider* GameReadout::RunnerBox() {
    const FashionDesigner* runner = FashionDesigner::instance.get();
    const auto* box = runner ? runner->gameObject().GetComponent<BoxCollider>() : nullptr;
    // A box that is not live is reported as none. The pointer is borrowed; the caller must not
    // delete it.
    return box != nullptr && box->isLive() ? box : nullptr;
}

std::optional<GameReadout::GateTouch> GameReadout::TouchedGateModel() {
    const FashionDesigner* runner = FashionDesigner::instance.get();
    const AnotherModel* model = runner ? runner->currentAnotherModel.get() : nullptr;
    if (model == nullptr) return std::nullopt;
    const GameObject& object = model->gameObject();
    // Slot in the high half, generation in the low: slot 5, generation 2 gives 0x0000000500000002.
    // The slot is widened first, since shifting a 32-bit value by 32 bits is undefined. GateLedger
    // compares this number to notice a new model.
    return GateTouch{(uint64_t{object.handleSlot()} << 32) | object.handleGeneration(), model->transform().position().z, model->value};
}

bool GameReadout::DressingRoomOpen() { return static_cast<bool>(Part2Controller::instance); }

nlohmann::json GameReadout::DressingRoomWithoutAims() { return content::DressingSnapshotWithoutAims(); }

std::function<nlohmann::json(const nlohmann::json&)> GameReadout::DressingGarmentAimer() {
    return content::DressingGarmentAimer();
}

bool GameReadout::AdOnScreen() { return AdsManager::adOnScreen(); }

bool GameReadout::InterstitialOnScreen() {
    const HouseAdNetwork& network = AdMediation::Get().network();
    // The format is asked for only while an ad is showing.
    return network.showing() && network.showingFormat() == AdFormat::Interstitial;
}

int32_t GameReadout::LevelPayOut() {
    const GameManager* session = GameManager::instance.get();
    return session != nullptr ? session->currentDiamond : 0;
}

bool GameReadout::GarmentInHand() {
    const TouchHandler* touch = TouchHandler::instance.get();
    // A garment flying back still counts, so DressingPilot's settling time starts only once it has
    // landed.
    return touch != nullptr && touch->IsGarmentHeldOrReturning();
}

}  // namespace hl::app
