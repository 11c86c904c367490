/*
 * Measures how much of a target outfit one dressing-room model wears, shows it on her meter, and
 * after a watched video completes the outfit by swaps among the room's models. Counting worn
 * targets gives the score, a tween moves the meter there, and the end of that tween sets the
 * reward button and check-mark. The reward path runs from the press through the video's answer to
 * the fix-up, which waits for free hands, swaps slot by slot and scores again. A swap switches
 * same-named garments on and off and copies their colours; the garment objects stay with their own
 * models.
 */
#include "game/dressing/AccuracyRateControl.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Rounding.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/RandomMaterialControl.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsExtension.h"

namespace tween = hl::tween;

namespace {

constexpr size_t kKindPrefixLength = 2;  // an accessory's kind is the first two letters of its name

// Null is accepted here and in TakeOff, so the swaps can pass lookup results straight in.
// Clothes::OnEnable and OnDisable set isActive, the flag that counting and searching read.
void PutOn(Clothes* garment) {
    if (garment) garment->gameObject().SetActive(true);
}

void TakeOff(Clothes* garment) {
    if (garment) garment->gameObject().SetActive(false);
}

// The first worn garment in list order stands for the whole slot, which suits slots where one
// garment is worn at a time. Null means a bare slot.
Clothes* FirstWorn(const AnotherModel& model, ClothesCategory c) {
    for (const hl::Ref<Clothes>& g : model.forClothes.List(c))
        if (g && g->isActive) return g.get();
    return nullptr;
}

// Finds this model's own counterpart of a garment that may belong to another model. A null garment
// gives null, so a bare slot passes through a swap as nothing to hand back.
Clothes* SameName(const AnotherModel& model, ClothesCategory c, const Clothes* garment) {
    return garment ? model.GarmentByName(c, garment->gameObject().name) : nullptr;
}

// A copy of a garment's colourway ids as they are now; none when it has no colourways.
std::optional<std::vector<int32_t>> ColoursOf(const Clothes* garment) {
    const auto ids = RandomMaterialControl::IdsOf(garment);
    return ids ? std::optional(*ids) : std::nullopt;
}

// Gives `to` its own copy of `ids` and shows them. An empty list is given too unless
// `keepOnEmpty`: then `to` keeps its ids. Showing an empty list changes nothing.
void GiveColours(const std::optional<std::vector<int32_t>>& ids, Clothes& to, bool keepOnEmpty) {
    RandomMaterialControl* target = to.randomMaterialControl.get();
    if (!ids || target == nullptr || (keepOnEmpty && ids->empty())) return;
    // A new list instead of a shared pointer: a later change to one garment's ids must not reach
    // the other.
    target->materialIds = std::make_shared<std::vector<int32_t>>(*ids);
    target->SetRuntimeChangeMat();
}

bool Contains(const std::vector<int32_t>& ids, size_t id) {
    return std::find(ids.begin(), ids.end(), static_cast<int32_t>(id)) != ids.end();
}

bool GarmentInHand() {
    const Part2Controller* room = Part2Controller::instance.get();
    // With no room or no callback set, the hands count as free and the fix-up goes ahead at once.
    return room != nullptr && room->garmentInHand && room->garmentInHand();
}

}  // namespace

std::vector<int32_t>& AccuracyRateControl::ForClothesIdForAccuracyRate::Ids(ClothesCategory c) {
    // The cast is sound because this overload runs on a non-const object; it keeps the choice of
    // list in one switch.
    return const_cast<std::vector<int32_t>&>(std::as_const(*this).Ids(c));
}

const std::vector<int32_t>& AccuracyRateControl::ForClothesIdForAccuracyRate::Ids(ClothesCategory c) const {
    switch (c) {
        case ClothesCategory::Bottom: return bottomIds;
        case ClothesCategory::Outwear: return OutwearIds;
        case ClothesCategory::Shoes: return ShoesIds;
        case ClothesCategory::Top: return topIds;
        case ClothesCategory::Accessories:
        case ClothesCategory::Hair: break;
    }
    return accessoriesIds;
}

void AccuracyRateControl::ForClothesIdForAccuracyRate::Clear() {
    accessoriesIds.clear();
    bottomIds.clear();
    OutwearIds.clear();
    ShoesIds.clear();
    topIds.clear();
}

// Keeps maxCount equal to the number of ids held. Add an id once per category: Check counts a worn
// garment once, so id 4 added twice would make maxCount 2 while activeCount stopped at 1, and the
// meter could not fill.
void AccuracyRateControl::AddTarget(ClothesCategory c, int32_t id) {
    accuracyRateIds.Ids(c).push_back(id);
    maxCount += 1.0f;
}

// The score and the shown meter keep their old values until the next SetValue.
void AccuracyRateControl::ClearTargets() {
    accuracyRateIds.Clear();
    maxCount = 0.0f;
}

// Walks her garments, not the targets, so list position i is the id compared. Garments outside the
// targets cost nothing: with five targets, four of them worn plus a stray accessory, activeCount
// is 4.
void AccuracyRateControl::Check() {
    activeCount = 0.0f;
    const AnotherModel* model = anotherModel.get();
    if (model == nullptr) return;
    for (ClothesCategory c : kTargetCategories) {
        const std::vector<int32_t>& targets = accuracyRateIds.Ids(c);
        const AnotherModel::GarmentList& list = model->forClothes.List(c);
        for (size_t i = 0; i < list.size(); ++i) {
            const Clothes* garment = list[i].get();
            if (garment == nullptr || !garment->isActive) continue;
            if (Contains(targets, i)) activeCount += 1.0f;
        }
    }
}

void AccuracyRateControl::SetValue(float time) {
    if (!Part2Controller::AccuracyRateModeActive()) return;
    Check();
    // The score changes at once while the meter follows: with 3 of 4 targets worn, score is 0.75
    // immediately and the bar travels from its present fill to 0.75.
    const float from = ShownFill();
    score = maxCount > 0.0f ? activeCount / maxCount : 0.0f;
    // A tween still running on this meter goes on; each starts from what the meter showed at its call.
    tween::Value(*this, from, score, time, [this](float v) { ShowValue(v); })
        .SetEase(hl::Ease::Linear)
        .OnComplete([this] { MeterSettled(); });
}

// Without a bar image the last value passed to ShowValue stands in, so a text-only meter still
// tweens and settles.
float AccuracyRateControl::ShownFill() const {
    const hl::Image* bar = filledImage.get();
    return bar ? bar->GetFillAmount() : shownValue_;
}

// For example, 0.75 gives "%75", 0.125 is 12.5 percent and gives "%12", and 0.375 is 37.5 percent
// and gives "%38".
std::string AccuracyRateControl::PercentText(float value) {
    return "%" + std::to_string(hl::RoundToInt(static_cast<double>(value) * 100.0));
}

void AccuracyRateControl::ShowValue(float value) {
    shownValue_ = value;
    if (hl::Image* bar = filledImage.get()) {
        bar->SetFillAmount(value);
        bar->SetColor(ColorFromGradient(value));
    }
    if (hl::Text* label = accuracyRateText.get()) {
        label->SetText(PercentText(value));
        label->SetColor(ColorFromGradientTxt(value));
    }
}

void AccuracyRateControl::MeterSettled() {
    hl::GameObject* button = rewardedImage ? &rewardedImage->gameObject() : nullptr;
    if (ShownFill() >= 1.0f) {
        if (button) button->SetActive(false);
        // The flash must come before the flag is cleared, since TickShow returns at once when
        // unarmed. Later refreshes that find the meter still full then show no second flash.
        TickShow();
        isTickShow = false;
        return;
    }
    // Nothing dealt means nothing to complete: no button to offer a video for.
    if (button) button->SetActive(maxCount > 0.0f);
    isTickShow = true;
    // Opens the button again: AccuracyTouchHandler ignores presses while isFull is set.
    isFull = false;
}

void AccuracyRateControl::TickShow() {
    hl::Image* mark = tick.get();
    if (!isTickShow || mark == nullptr) return;
    // Chained through OnComplete, the steps take 0.25 + 0.1 + 0.25 = 0.6 seconds. The middle fade
    // goes from 1 to 1 and serves as the hold.
    tween::Fade(*mark, 1.0f, kTickFadeInSeconds).OnComplete([mark] {
        hl::Haptics::Play(hl::HapticKind::Success);
        tween::Fade(*mark, 1.0f, kTickHoldSeconds).OnComplete([mark] { tween::Fade(*mark, 0.0f, kTickFadeOutSeconds); });
    });
}

void AccuracyRateControl::RewardedButton() {
    AdsManager* ads = AdsManager::instance.get();
    // A declined or missing video re-arms the button, which stays on screen.
    if (ads == nullptr) {
        isFull = false;
        return;
    }
    // After a watched video isFull stays set; it clears when the fix-up finds no full outfit
    // target or when the meter next settles below full.
    ads->ShowRewarded(*this, [this](bool watched) {
        if (!watched) {
            isFull = false;
            return;
        }
        AnalyticsExtension::LogRVWatched(kRewardPlacement);
        FindCorrectClothesId();
    });
}

// Guards the front() calls of the fix-up, which are undefined on an empty list. Outerwear is
// optional and has its own test there.
bool AccuracyRateControl::HasFullOutfitTarget() const {
    return !accuracyRateIds.bottomIds.empty() && !accuracyRateIds.topIds.empty() && !accuracyRateIds.ShoesIds.empty();
}

void AccuracyRateControl::FindCorrectClothesId() {
    // The done press recorded the outfits: a fix-up that comes after it changes nothing.
    if (const Part2Controller* room = Part2Controller::instance.get(); room && room->handedOver()) return;
    if (!HasFullOutfitTarget()) {
        // Nothing to fetch: the button takes the next press instead of staying dead.
        isFull = false;
        return;
    }
    if (GarmentInHand()) {
        StartRoutine(FixUpOnceHandsAreFree());
        return;
    }
    // One id per slot is fetched, the first dealt; accessories are matched against their whole
    // target list instead.
    correctBottomId = accuracyRateIds.bottomIds.front();
    correctTopId = accuracyRateIds.topIds.front();
    if (!accuracyRateIds.OutwearIds.empty()) correctOutwearId = accuracyRateIds.OutwearIds.front();
    correctShoeId = accuracyRateIds.ShoesIds.front();
    FindCorrectClothes();
}

hl::Routine AccuracyRateControl::FixUpOnceHandsAreFree() {
    hl::WaitUntil landed{[] { return !GarmentInHand(); }};
    co_await std::move(landed);
    // Starts over from the first test: the done press or a new deal may have come during the wait.
    FindCorrectClothesId();
}

void AccuracyRateControl::FindCorrectClothes() {
    // These double as progress marks: SlotControl stops when its slot is filled, and
    // AccessoriesControl compares the number taken with the number of targets. Left from an
    // earlier fix-up, they could end a new one before it began.
    bottom = nullptr;
    top = nullptr;
    outwear = nullptr;
    shoe = nullptr;
    clothesAccessories.clear();
    BottomControl();
    TopControl();
    OutWearControl();
    ShoeControl();
    AccessoriesControl();
    // Must follow the swaps, because the recount reads what is worn now.
    SetValue(kFixUpMeterSeconds);
    if (Part2Controller* room = Part2Controller::instance.get()) room->CheckAllModels(anotherModel.get());
}

void AccuracyRateControl::BottomControl() {
    SlotControl(ClothesCategory::Bottom, correctBottomId, bottom, clothAndModel.oldBottom, clothAndModel.bottomModel);
}

void AccuracyRateControl::TopControl() {
    SlotControl(ClothesCategory::Top, correctTopId, top, clothAndModel.oldTop, clothAndModel.topModel);
}

// Outerwear may have no target: then its target id would be a stale value.
void AccuracyRateControl::OutWearControl() {
    if (accuracyRateIds.OutwearIds.empty()) return;
    SlotControl(ClothesCategory::Outwear, correctOutwearId, outwear, clothAndModel.oldOutwear,
                clothAndModel.outwearModel);
}

void AccuracyRateControl::ShoeControl() {
    SlotControl(ClothesCategory::Shoes, correctShoeId, shoe, clothAndModel.oldShoe, clothAndModel.shoeModel);
}

// If she wears bottom 2, her target is 5 and another model wears 5, she ends in her own 5 and the
// other in its own 2. Models are tried in room order until one swap succeeds; if none wears the
// target, her slot stays as it was.
void AccuracyRateControl::SlotControl(ClothesCategory c, int32_t target, hl::Ref<Clothes>& slot,
                                      hl::Ref<Clothes>& oldGarment, hl::Ref<AnotherModel>& oldModel) {
    AnotherModel* self = anotherModel.get();
    const Part2Controller* room = Part2Controller::instance.get();
    if (self == nullptr || room == nullptr) return;
    for (const hl::Ref<AnotherModel>& sourceRef : room->listOfAllActiveModels) {
        if (slot) return;
        AnotherModel* source = sourceRef.get();
        if (source == nullptr) continue;
        Clothes* wanted = source->GarmentById(c, target);
        if (wanted == nullptr || !wanted->isActive) continue;
        Clothes* mine = SameName(*self, c, wanted);
        // Without a counterpart of her own she cannot wear it, so the next model is tried.
        if (mine == nullptr) continue;
        // What she wears, in its colours read before the fetched ones land: it may be the
        // very garment that takes them, when she wears the same design as the source.
        Clothes* worn = FirstWorn(*self, c);
        const std::optional<std::vector<int32_t>> wornColours = ColoursOf(worn);
        slot = mine;
        // The fetched garment keeps her colours when the source's carry none; the one
        // handed back always takes what hers carried, none included.
        GiveColours(ColoursOf(wanted), *mine, true);
        Clothes* handedBack = SameName(*source, c, worn);
        if (handedBack) {
            GiveColours(wornColours, *handedBack, false);
            oldGarment = handedBack;
            oldModel = source;
        }
        // With nothing to hand back, the source simply gives the garment up.
        TakeOff(handedBack ? FirstWorn(*source, c) : SameName(*source, c, mine));
        // Both removals come before both put-ons. When the two wear the same design, worn and mine
        // are one garment, and the reverse order would leave her without it.
        TakeOff(worn);
        PutOn(mine);
        PutOn(handedBack);
        return;
    }
}

// Takes target accessories from the models wearing them, whichever targets those are, and gives
// back a worn piece of the same kind.
void AccuracyRateControl::AccessoriesControl() {
    AnotherModel* self = anotherModel.get();
    const Part2Controller* room = Part2Controller::instance.get();
    if (self == nullptr || room == nullptr) return;
    constexpr ClothesCategory kAcc = ClothesCategory::Accessories;
    const std::vector<int32_t>& targets = accuracyRateIds.accessoriesIds;
    const size_t k = targets.size();
    const auto putOnEveryTaken = [&] {
        for (const hl::Ref<Clothes>& taken : clothesAccessories) PutOn(SameName(*self, kAcc, taken.get()));
    };
    for (const hl::Ref<AnotherModel>& sourceRef : room->listOfAllActiveModels) {
        if (k == 0) return;
        // Tested between models, so the current model's list is finished before the count can stop
        // the search.
        if (clothesAccessories.size() >= k) {
            putOnEveryTaken();
            return;
        }
        AnotherModel* source = sourceRef.get();
        if (source == nullptr) continue;
        const AnotherModel::GarmentList& list = source->forClothes.List(kAcc);
        for (size_t i = 0; i < list.size(); ++i) {
            Clothes* c = list[i].get();
            if (c == nullptr || !c->isActive || !Contains(targets, i)) continue;
            if (std::find(clothesAccessories.begin(), clothesAccessories.end(), hl::Ref<Clothes>(c)) != clothesAccessories.end()) continue;
            clothesAccessories.emplace_back(c);
            Clothes* mine = SameName(*self, kAcc, c);
            if (mine == nullptr) continue;
            const std::string_view kind = std::string_view(mine->gameObject().name).substr(0, kKindPrefixLength);
            Clothes* firstOfKind = nullptr;
            for (const hl::Ref<Clothes>& g : self->forClothes.List(kAcc))
                if (g && g->gameObject().name.starts_with(kind)) {
                    firstOfKind = g.get();
                    break;
                }
            if (firstOfKind && firstOfKind->isActive) {
                TakeOff(firstOfKind);
                // The source receives its own counterpart of the piece she gives up.
                PutOn(SameName(*source, kAcc, firstOfKind));
            }
            // Must follow the exchange above: if the first of the kind is this same accessory,
            // these two steps reverse it, leaving it on her and off the source.
            PutOn(mine);
            TakeOff(SameName(*source, kAcc, mine));
            clothAndModel.accessoriesModels.emplace_back(source);
        }
    }
    // When she is herself the source, the loop has just taken off the accessory it put on; this
    // last pass restores it.
    putOnEveryTaken();
}
