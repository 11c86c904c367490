// The screen flow's hand-over from the dressing room to the runway: the done button's
// GoPartThree and the Part3Start it schedules. The rest of UIController is in game/ui.
#include "game/ui/UIController.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/Sfx.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/ClothesManager.h"
#include "game/dressing/DressingStageController.h"
#include "game/services/AdsManager.h"

namespace tween = hl::tween;

namespace {

constexpr float kPercent = 100.0f;

// The bin goes with the room: hidden and back to white, also when it was never shown.
void PutAwayBin(const Part2Controller& room) {
    hl::GameObject* bin = room.garbage.get();
    if (bin == nullptr) return;
    bin->SetActive(false);
    if (auto* sprite = bin->GetComponent<hl::SpriteRenderer>()) sprite->color = glm::vec4(1.0f);
}

// The average accuracy of the models in play, in percent; 0 with none.
float AverageScore(const Part2Controller& room) {
    float sum = 0.0f;
    for (const hl::Ref<AnotherModel>& ref : room.listOfAllActiveModels) {
        const AnotherModel* model = ref.get();
        const AccuracyRateControl* control = model ? model->accuracyRateControl.get() : nullptr;
        if (control) sum += control->score * kPercent;
    }
    const size_t count = room.listOfAllActiveModels.size();
    return count == 0 ? 0.0f : sum / static_cast<float>(count);
}

}  // namespace

// The button stops taking input at the first press: the hand-over runs once.
void UIController::GoPartThree() {
    if (partThreeStarted_) return;
    partThreeStarted_ = true;
    hl::Haptics::Play(hl::HapticKind::Selection);
    Sfx::Play(SfxCue::Done);
    if (hl::RectTransform* done = doneBtn.get()) {
        if (auto* button = done->gameObject().GetComponent<hl::Button>()) button->interactable = false;
        tween::AnchorPosX(*done, kDoneButtonOutX, kDoneButtonOutSeconds);
    }
    SetLeftPosTransition();
    MoveTransitionCenter();
    if (Part2Controller* room = Part2Controller::instance.get()) {
        room->SetNewAnotherModels();
        PutAwayBin(*room);
    }
    Invoke(&UIController::Part3Start, kPartThreeDelay);
}

void UIController::Part3Start() {
    Part2Controller* room = Part2Controller::instance.get();
    if (room) room->SetMaterailIdForlastPart();
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
    if (ClothesManager* generator = ClothesManager::instance.get(); generator && room)
        generator->score = AverageScore(*room);
    hl::World& world = hl::World::Get();
    if (world.HasScene(scenes::kRunway)) {
        world.LoadScene(scenes::kRunway);
        return;
    }
    hl::Log::Warn("dressing room handed {} models to the registry; the runway stage is not built, staying here",
                  room ? room->listOfAllActiveModels.size() : 0);
}
