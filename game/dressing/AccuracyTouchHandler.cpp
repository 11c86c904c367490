#include "game/dressing/AccuracyTouchHandler.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/DressingStageController.h"

namespace {

AccuracyRateControl* MeterOf(hl::GameObject& button) {
    hl::Transform* t = &button.transform();
    // Ends in null when the hierarchy is too shallow. The meter must sit exactly kButtonDepth
    // levels up; other levels are not searched.
    for (int i = 0; i < AccuracyTouchHandler::kButtonDepth && t != nullptr; ++i) t = t->parent();
    return t ? t->gameObject().GetComponent<AccuracyRateControl>() : nullptr;
}

}  // namespace

void AccuracyTouchHandler::Awake() { ClaimInstance(); }

AccuracyRateControl* AccuracyTouchHandler::MeterAt(const glm::vec2& screen) {
    const hl::Camera* camera = hl::Camera::main();
    if (camera == nullptr) return nullptr;
    const hl::ScreenRay ray = camera->ScreenPointToRay(screen);
    if (!hl::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, layerMask)) return nullptr;
    hl::GameObject* object = hit.gameObject();
    if (object == nullptr || !object->CompareTag(tags::kRewarded)) return nullptr;
    return MeterOf(*object);
}

void AccuracyTouchHandler::Update() {
    if (!hl::Input::GetPointerDown()) return;
    // Once the dressed models are handed over the outfits are recorded: a video now would
    // play over the scene change and complete nothing.
    if (const Part2Controller* room = Part2Controller::instance.get(); room && room->handedOver()) return;
    AccuracyRateControl* meter = MeterAt(hl::Input::pointerPosition());
    // isFull keeps a second tap from starting a second video.
    if (meter == nullptr || meter->isFull) return;
    meter->isFull = true;
    meter->RewardedButton();
}
