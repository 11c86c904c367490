#include "game/dressing/DressingStageController.h"

#include <algorithm>
#include <initializer_list>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/services/RemoteConfig.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/AnotherModelManager.h"
#include "game/core/Clothes.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteHandler.h"
#include "game/core/Show.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/AccuracyRateHandler.h"
#include "game/dressing/ClothesManager.h"
#include "game/dressing/OutfitCopy.h"
#include "game/dressing/RandomMaterialControl.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsExtension.h"
#include "game/ui/UIController.h"

namespace tween = hl::tween;
using C = ClothesCategory;

namespace {

constexpr C kColourwayCategories[] = {C::Bottom, C::Outwear, C::Shoes, C::Top};
constexpr C kDealtCategories[] = {C::Accessories, C::Bottom, C::Outwear, C::Shoes, C::Top};
constexpr int32_t kAccessoryStayDraw = 3;  // after each accessory: 0 of [0, 3) keeps the same model

// Bottoms that leave the legs bare of socks and wear no tall shoes 7 and 8.
bool HasBareLegBottom(const AccuracyRateControl& control) {
    for (int32_t id : control.accuracyRateIds.bottomIds)
        if (id == 0 || id == 1 || id == 7 || id == 8) return true;
    return false;
}

bool IsTallShoe(int32_t id) { return id == 7 || id == 8; }

void RemoveFirst(std::vector<int32_t>& list, int32_t id) {
    if (const auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

AccuracyRateControl* ControlOf(const hl::Ref<AnotherModel>& model) {
    const AnotherModel* m = model.get();
    return m ? m->accuracyRateControl.get() : nullptr;
}

void SetInteractable(const hl::Ref<hl::Button>& button, bool on) {
    if (hl::Button* b = button.get()) b->interactable = on;
}

void SlideX(const hl::Ref<hl::RectTransform>& control, float x, float seconds) {
    hl::RectTransform* rect = control.get();
    if (rect == nullptr) return;
    tween::AnchorPosX(*rect, x, seconds);
}

}  // namespace

void DressingStageController::Awake() { ClaimInstance(); }

bool DressingStageController::AccuracyRateModeActive() {
    if (const DressingStageController* room = instance.get(); room && room->opened_) return room->accuracyRateMode_;
    return hl::RemoteConfig::GetBool(RemoteHandler::kAccuracyRateModeKey, RemoteHandler::kAccuracyRateModeDefault);
}

// The opening, in order: the level's seed, the switch read once, the slot models
// (which deal the targets), the run models set aside, the room's view a moment later.
void DressingStageController::Start() {
    GameManager::GenerateSeed();
    if (GameManager* session = GameManager::instance.get()) session->move = false;
    accuracyRateMode_ = AccuracyRateModeActive();
    opened_ = true;
    SetOriginalAnotherModels();
    LineUpHiredModels();
    Invoke(&DressingStageController::EnableCvc, kCvcDelay);
}

// The hired models came along under the registry and are only read here: the slot
// models stand in for them, so they stop what the run had them doing and wait in a row
// behind the room's view (out of sight, never under a touch), dressed as they came.
void DressingStageController::LineUpHiredModels() {
    const AnotherModelManager* registry = AnotherModelManager::instance.get();
    if (registry == nullptr) return;
    const auto& hired = registry->activeAnotherModels;
    for (size_t i = 0; i < hired.size(); ++i) {
        AnotherModel* model = hired[i].get();
        if (model == nullptr) continue;
        model->CancelInvoke();
        model->move = false;
        tween::Kill(model->transform());
        if (hl::Animator* animator = model->animator.get()) tween::Kill(animator->transform());
        if (hl::NavMeshAgent* agent = model->navmeshagent.get()) agent->SetEnabled(false);
        model->transform().SetPosition({kBackstageSpacing * static_cast<float>(i), 0.0f, kBackstageZ});
    }
}

// More hired models than slots fill the slots there are; the rest stay behind.
void DressingStageController::SetOriginalAnotherModels() {
    listOfAllActiveModels.clear();
    if (const AnotherModelManager* registry = AnotherModelManager::instance.get()) {
        const auto& hired = registry->activeAnotherModels;
        const size_t count = std::min(hired.size(), anotherModels.size());
        for (size_t i = 0; i < count; ++i) {
            AnotherModel* run = hired[i].get();
            AnotherModel* slot = anotherModels[i].get();
            if (run == nullptr || slot == nullptr) continue;
            DressAs(*slot, *run);
            if (hl::Animator* animator = slot->animator.get()) animator->SetInteger(states::kParameter, slot->animationId);
            listOfAllActiveModels.emplace_back(slot);
            if (hl::Animator* animator = slot->animator.get())
                animator->speed = hl::Random::Range(kPlaybackSpeedMin, kPlaybackSpeedMax);
        }
    }
    SetAccuracyRateMode();
}

void DressingStageController::EnableCvc() {
    Show(cvc, true);
}

void DressingStageController::OpenDoneButton() { Invoke(&DressingStageController::OpenDoneButtonInvoke, kDoneButtonDelay); }

void DressingStageController::OpenDoneButtonInvoke() {
    const UIController* ui = UIController::instance.get();
    if (ui == nullptr) return;
    SlideX(ui->doneBtn, kDoneButtonX, kDoneButtonSeconds);
    if (GameManager::Level() > 0) SlideX(ui->shuffleBtn, kShuffleButtonX, kShuffleButtonSeconds);
}

// Refused while a garment is in hand (the button stays usable), so no model can end up
// wearing two garments of one category, and once the models are handed over.
void DressingStageController::Shuffle() {
    if (handedOver_ || GarmentInHand()) return;
    SetInteractable(shuffleBtn, false);
    AdsManager* ads = AdsManager::instance.get();
    if (ads == nullptr) {
        SetInteractable(shuffleBtn, true);
        return;
    }
    ads->ShowRewarded(*this, [this](bool watched) {
        if (!watched) {
            SetInteractable(shuffleBtn, true);
            return;
        }
        MixClothes();
        AnalyticsExtension::LogRVWatched(kShufflePlacement);
    });
}

// A video that ends after the done press changes nothing: the outfits are recorded.
void DressingStageController::MixClothes() {
    SetInteractable(shuffleBtn, true);
    if (handedOver_) return;
    if (GarmentInHand() && putGarmentBack) putGarmentBack();
    for (const hl::Ref<AnotherModel>& ref : listOfAllActiveModels) {
        AnotherModel* model = ref.get();
        if (model == nullptr) continue;
        for (C c : kDealtCategories) {
            for (const hl::Ref<Clothes>& garment : model->forClothes.List(c))
                if (Clothes* g = garment.get()) g->gameObject().SetActive(false);
            model->forClothesId->Ids(c).clear();
        }
        if (AccuracyRateControl* control = model->accuracyRateControl.get()) control->ClearTargets();
    }
    if (ClothesManager* generator = ClothesManager::instance.get()) generator->SetRandomClothes(&listOfAllActiveModels);
    if (accuracyRateMode_) SetAccuracyRateMode();
}

void DressingStageController::ShowMeters(bool shown) const {
    for (const hl::Ref<AnotherModel>& ref : listOfAllActiveModels)
        if (const AnotherModel* model = ref.get())
            Show(model->accuracyRateCanvas, shown);
}

void DressingStageController::SetAccuracyRateMode() {
    if (GameManager::Level() == 0) ShowMeters(false);
    hl::GameObject* bin = garbage.get();
    if (!accuracyRateMode_) {
        ShowMeters(false);
        if (bin) bin->SetActive(true);
        return;
    }
    if (bin) bin->SetActive(false);
    AccuracyRateHandler* handler = AccuracyRateHandler::instance.get();
    if (handler == nullptr) return;
    handler->ClearPools();
    CollectWornGarments();
    ChooseTheDressesOfTheModels();
}

// Every model's worn garments, per category, visiting the models from a drawn start.
void DressingStageController::CollectWornGarments() {
    AccuracyRateHandler& handler = *AccuracyRateHandler::instance;
    const size_t n = listOfAllActiveModels.size();
    const size_t start = static_cast<size_t>(hl::Random::Range(0, static_cast<int32_t>(n)));
    for (size_t k = 0; k < n; ++k) {
        const AnotherModel* model = listOfAllActiveModels[(start + k) % n].get();
        if (model == nullptr) continue;
        for (C c : kDealtCategories) {
            const AnotherModel::GarmentList& list = model->forClothes.List(c);
            for (size_t i = 0; i < list.size(); ++i) {
                const Clothes* garment = list[i].get();
                if (garment == nullptr || !garment->isActive) continue;
                const auto id = static_cast<int32_t>(i);
                const bool disabled = c == C::Accessories && std::find(disabledAccessoriesIds.begin(),
                                                                       disabledAccessoriesIds.end(), id) != disabledAccessoriesIds.end();
                if (!disabled) handler.Pool(c).push_back(id);
            }
        }
    }
}

void DressingStageController::ChooseTheDressesOfTheModels() {
    AccuracyRateHandler* handler = AccuracyRateHandler::instance.get();
    if (handler == nullptr) return;
    const auto n = static_cast<int32_t>(listOfAllActiveModels.size());
    // One id per model in pool order, cycling through the models from a drawn start.
    auto dealRound = [&](C c) {
        int32_t current = hl::Random::Range(0, n);
        for (int32_t id : handler->Pool(c)) {
            if (AccuracyRateControl* control = ControlOf(listOfAllActiveModels[static_cast<size_t>(current)]))
                control->AddTarget(c, id);
            current = (current + 1) % n;
        }
    };
    dealRound(C::Bottom);
    dealRound(C::Top);
    SetShoes();
    SetAccessories();
    dealRound(C::Outwear);
    for (const hl::Ref<AnotherModel>& model : listOfAllActiveModels)
        if (AccuracyRateControl* control = ControlOf(model)) control->SetValue(kMeterSeconds);
}

// One shoe per model from the pool's front; a model in a bare-leg bottom passes over
// the tall shoes 7 and 8 in the first round, the second round gives what is left.
void DressingStageController::SetShoes() {
    AccuracyRateHandler* handler = AccuracyRateHandler::instance.get();
    if (handler == nullptr) return;
    std::vector<int32_t>& pool = handler->allShoesIds;
    auto give = [&pool](AccuracyRateControl& control, std::vector<int32_t>::iterator shoe) {
        control.AddTarget(C::Shoes, *shoe);
        pool.erase(shoe);
    };
    for (const hl::Ref<AnotherModel>& model : listOfAllActiveModels) {
        AccuracyRateControl* control = ControlOf(model);
        if (control == nullptr) continue;
        const bool hasShoe = !control->accuracyRateIds.ShoesIds.empty();
        if (HasBareLegBottom(*control)) {
            const auto shoe = std::find_if(pool.begin(), pool.end(), [](int32_t id) { return !IsTallShoe(id); });
            if (shoe != pool.end() && !hasShoe) give(*control, shoe);
        } else if (!pool.empty() && !hasShoe) {
            give(*control, pool.begin());
        }
    }
    for (const hl::Ref<AnotherModel>& model : listOfAllActiveModels) {
        if (pool.empty()) break;
        AccuracyRateControl* control = ControlOf(model);
        if (control && control->accuracyRateIds.ShoesIds.empty()) give(*control, pool.begin());
    }
}

// Socks go one per model without a bare-leg bottom and without an accessory yet; socks
// nobody took are no target at all. The other accessories follow from a drawn start,
// each next one staying with the same model one time in three.
void DressingStageController::SetAccessories() {
    AccuracyRateHandler* handler = AccuracyRateHandler::instance.get();
    if (handler == nullptr) return;
    std::vector<int32_t>& pool = handler->allAccessoriesIds;
    std::vector<int32_t>& socks = handler->allSocksIds;
    for (int32_t id : pool)
        if (AccuracyRateHandler::IsSock(id)) socks.push_back(id);
    for (const hl::Ref<AnotherModel>& model : listOfAllActiveModels) {
        if (socks.empty()) break;
        AccuracyRateControl* control = ControlOf(model);
        if (control == nullptr || HasBareLegBottom(*control) || !control->accuracyRateIds.accessoriesIds.empty()) continue;
        const int32_t sock = socks.front();
        control->AddTarget(C::Accessories, sock);
        RemoveFirst(pool, sock);
        socks.erase(socks.begin());
    }
    for (int32_t sock : socks) RemoveFirst(pool, sock);

    const auto n = static_cast<int32_t>(listOfAllActiveModels.size());
    int32_t current = hl::Random::Range(0, n);
    for (int32_t id : pool) {
        if (AccuracyRateControl* control = ControlOf(listOfAllActiveModels[static_cast<size_t>(current)]))
            control->AddTarget(C::Accessories, id);
        if (hl::Random::Range(0, kAccessoryStayDraw) != 0) current = (current + 1) % n;
    }
}

void DressingStageController::CheckAllModels(const AnotherModel* except) {
    for (const hl::Ref<AnotherModel>& model : listOfAllActiveModels)
        if (model.get() != except)
            if (AccuracyRateControl* control = ControlOf(model)) control->SetValue(kMeterSeconds);
}

// Once: a garment still in hand goes back to its owner before the outfits are recorded.
void DressingStageController::SetNewAnotherModels() {
    if (handedOver_) return;
    if (GarmentInHand() && putGarmentBack) putGarmentBack();
    handedOver_ = true;
    AnotherModelManager* registry = AnotherModelManager::instance.get();
    if (registry == nullptr) return;
    const size_t hired = registry->activeAnotherModels.size();
    for (const hl::Ref<AnotherModel>& ref : registry->activeAnotherModels)
        if (AnotherModel* run = ref.get()) hl::Destroy(run->gameObject());
    registry->activeAnotherModels.clear();
    for (size_t i = 0; i < std::min(hired, anotherModels.size()); ++i) {
        AnotherModel* slot = anotherModels[i].get();
        if (slot == nullptr) continue;
        registry->activeAnotherModels.emplace_back(slot);
        slot->transform().SetParent(&registry->transform());
        slot->SetAllIds();
    }
}

void DressingStageController::SetMaterailIdForlastPart() {
    for (const hl::Ref<AnotherModel>& ref : listOfAllActiveModels) {
        const AnotherModel* model = ref.get();
        if (model == nullptr) continue;
        for (C c : kColourwayCategories)
            for (const hl::Ref<Clothes>& garment : model->forClothes.List(c)) {
                const Clothes* g = garment.get();
                if (g == nullptr || !g->isActive) continue;
                if (RandomMaterialControl* colourways = g->randomMaterialControl.get()) colourways->GetActiveMatId();
            }
    }
}
