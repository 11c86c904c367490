/*
 * Turns pointer input into garment moves between the dressing room's models. Update runs one
 * stored action: a press picks a worn garment by ray, hides it and shows a drag copy of the same
 * name, dragging moves that copy, and the release casts a ray from it to choose between a swap,
 * the bin and a flight home. Garments never change owner; each model's own garment of the matching
 * name is shown or hidden instead. notDown blocks a new pick until the current one is settled, and
 * holdCount_ lets delayed steps notice that another pick has happened since.
 */
#include "game/dressing/TouchHandler.h"

#include <string_view>
#include <utility>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/World.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/ClothesParent.h"
#include "game/core/GameManager.h"
#include "game/core/Sfx.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/AccuracyRateControl.h"
#include "game/dressing/AccuracyTouchHandler.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/GarbageControl.h"
#include "game/dressing/RandomMaterialControl.h"
#include "game/dressing/TutorialForPart2.h"
#include "game/services/AdsManager.h"

using hl::HapticKind;
using hl::Haptics;

namespace {

constexpr size_t kLowerUnderwear = 0;
constexpr size_t kUpperUnderwear = 1;

bool TutorialLevel() { return GameManager::Level() <= 0; }

bool AccuracyRateMode() { return Part2Controller::AccuracyRateModeActive(); }

void CloseTutorial() {
    if (TutorialForPart2* tutorial = TutorialForPart2::instance.get()) tutorial->Close();
}

// The upper bound takes Top as the highest category value; the lower one turns away the −1 that
// Category gives when no group is recorded.
bool IsCategory(int id) { return id >= 0 && id <= static_cast<int>(ClothesCategory::Top); }

Clothes* FirstActive(const AnotherModel::GarmentList& list) {
    for (const hl::Ref<Clothes>& ref : list)
        if (Clothes* g = ref.get(); g != nullptr && g->isActive) return g;
    return nullptr;
}

bool Wears(const AnotherModel& model, ClothesCategory c) { return FirstActive(model.forClothes.List(c)) != nullptr; }

bool WearsAccessory(const AnotherModel& model, const char* name) {
    const Clothes* g = model.GarmentByName(ClothesCategory::Accessories, name);
    return g != nullptr && g->isActive;
}

// Accepts null because name lookups are passed straight in, and a model may have no garment of
// that name.
void Show(Clothes* garment) {
    if (garment != nullptr) garment->gameObject().SetActive(true);
}

// A garment that gives way: no longer worn, hidden.
void TakeOff(Clothes& garment) {
    // The flag and the object change together: FirstActive and the underwear rules read the flag,
    // not whether the object is visible.
    garment.isActive = false;
    garment.gameObject().SetActive(false);
}

void ShowUnderwear(const AnotherModel& model, size_t piece, bool shown) {
    if (piece >= model.underWear.size()) return;
    if (Clothes* g = model.underWear[piece].get()) g->gameObject().SetActive(shown);
}

// Colour transfer: a non-empty list replaces the garment's ids (an empty one keeps
// them), then the garment shows its ids. The list is copied first, since it may be
// the garment's own.
void TransferColours(const std::vector<int32_t>& from, Clothes* to) {
    RandomMaterialControl* colourways = to ? to->randomMaterialControl.get() : nullptr;
    if (colourways == nullptr) return;
    const std::vector<int32_t> ids = from;
    if (!ids.empty()) colourways->materialIds->clear();
    colourways->materialIds->insert(colourways->materialIds->end(), ids.begin(), ids.end());
    colourways->SetRuntimeChangeMat();
}

// The result is a view into the given name, so that string has to outlive it; a name shorter than
// the kind length is returned whole.
std::string_view Kind(std::string_view accessoryName) { return accessoryName.substr(0, TouchHandler::kAccessoryKindLength); }

bool HatAndHeadband(std::string_view p, std::string_view q) { return (p == "hat" && q == "hea") || (p == "hea" && q == "hat"); }

AnotherModel::GarmentList* CopiesOf(AnotherModel& model, int parentId) {
    if (!IsCategory(parentId)) return nullptr;
    return &model.forClothesTrigger.List(static_cast<ClothesCategory>(parentId));
}

}  // namespace

// A screen point counts as taken when a UI graphic or an accuracy meter lies there.
bool TouchHandler::ControlAt(const glm::vec2& screen) {
    if (hl::UiEventSystem::GraphicAt(screen) != nullptr) return true;
    AccuracyTouchHandler* rewards = AccuracyTouchHandler::instance.get();
    return rewards != nullptr && rewards->MeterAt(screen) != nullptr;
}

void TouchHandler::Awake() { ClaimInstance(); }

void TouchHandler::Start() {
    if (TutorialLevel())
        if (TutorialForPart2* tutorial = TutorialForPart2::instance.get()) {
            tutorial->gameObject().SetActive(true);
            tutorial->Move();
            // With the tutorial up, presses still run PressEffects, which closes it, but they pick
            // no garment while this is set.
            notDown = true;
        }
    if (Part2Controller* room = Part2Controller::instance.get()) {
        // The room keeps these two functions, so they hold a Ref and test it on each call instead
        // of relying on the handler still being there.
        hl::Ref<TouchHandler> self(this);
        room->garmentInHand = [self] { return self && self->IsGarmentHeldOrReturning(); };
        room->putGarmentBack = [self] {
            if (self) self->PutHeldGarmentBack();
        };
    }
    ActionBeforeStart();
}

void TouchHandler::Update() {
    // The hand-over is polled before the action runs, so the frame that notices it already handles
    // no garment input. stopped_ makes the stop happen once.
    if (const Part2Controller* room = Part2Controller::instance.get(); !stopped_ && room && room->handedOver())
        StopGarmentInput();
    if (tAction) tAction();
}

void TouchHandler::ActionBeforeStart() {
    tAction = [this] { ActionOfGamePlay(); };
}

void TouchHandler::ActionOfGamePlay() {
    if (hl::Input::GetPointerDown()) {
        PressEffects();
        // A press on a control or on a full-screen ad belongs to it, not to the garment behind.
        if (notDown || AdsManager::adOnScreen() || ControlAt(hl::Input::pointerPosition())) return;
        // Cleared before OnDown, which sets it again only after a complete pick; a press on empty
        // space therefore leaves a release with nothing to do.
        holding_ = false;
        isDragging = true;
        // Starting from the press point makes the first drag step zero, so the copy does not jump
        // on pick-up.
        fp = GetMousePos();
        OnDown();
        isChangeClothes = false;
    }
    if (isDragging) {
        lp = GetMousePos();
        CalculateTouch(lp - fp);
        // Moves are per frame, not measured from the press: pointer x of 1.0, 1.2 and 1.5 gives
        // steps of 0, 0.2 and 0.3.
        fp = lp;
        if (!AccuracyRateMode()) GarbageGreenControl();
    }
    if (hl::Input::GetPointerUp()) Release();
}

// What every press does, whether or not it may pick a garment.
void TouchHandler::PressEffects() {
    if (hl::GameObject* h = hand2d.get()) hl::tween::Scale(h->transform(), kHandPressedScale, kHandScaleSeconds);
    if (TutorialLevel()) CloseTutorial();
    // Runs on the first press even if that press is then refused as a pick, so the done button
    // does not depend on hitting a garment.
    if (!firstTouch) {
        if (Part2Controller* room = Part2Controller::instance.get()) room->OpenDoneButton();
        if (TutorialLevel()) CloseTutorial();
        if (!AccuracyRateMode()) BinIntro();
    }
    firstTouch = true;
    // Reset on each press, or the release after a bin drop would read the old result and throw the
    // next garment away as well.
    isGarbageClothes = false;
}

void TouchHandler::BinIntro() {
    GarbageControl* bin = garbageControl.get();
    hl::SpriteRenderer* sprite = bin ? bin->spriteRenderer.get() : nullptr;
    if (bin == nullptr) return;
    bin->gameObject().SetActive(true);
    if (sprite == nullptr) return;
    // The zero-second fade makes the sprite transparent first; then the fade-in and the tilt start
    // together, and a second turn brings the angle back to 0 once the tilt is done.
    hl::tween::Fade(*sprite, 0.0f, 0.0f).OnComplete([sprite] {
        hl::tween::Fade(*sprite, 1.0f, kBinFadeSeconds).SetEase(hl::Ease::Linear);
        hl::Transform& t = sprite->transform();
        hl::tween::LocalRotate(t, glm::vec3(0.0f, 0.0f, kBinTiltDegrees), kBinTiltSeconds).OnComplete([&t] {
            hl::tween::LocalRotate(t, glm::vec3(0.0f), kBinTiltSeconds);
        });
    });
}

// Only a release whose press picked a garment acts: a press that picked nothing (also
// one in the frames between a swap and the clearing of its garment) leaves the held
// state alone, so no garment is lost or handed over twice.
void TouchHandler::Release() {
    if (hl::GameObject* h = hand2d.get()) hl::tween::Scale(h->transform(), kHandReleasedScale, kHandScaleSeconds);
    isDragging = false;
    fp = lp;
    // Reads and clears the flag in one step, so one pick is settled by one release at most.
    if (!std::exchange(holding_, false)) return;
    if (!activeAnotherModelFirst || !hitClothesFirst) {
        // A garment without a drag copy could not be dragged: it goes back on at once.
        if (activeClothesFirst) FinishReturn();
        return;
    }
    if (GarbageControl* bin = garbageControl.get()) bin->SetColor(GarbageControl::kWhite);
    // Sets isChangeClothes and isGarbageClothes, which the rest of this method branches on, so it
    // has to come first.
    ClothesChangeControl();
    if (activeAnotherModelFirst && isGarbageClothes) {
        if (GarbageControl* bin = garbageControl.get()) bin->ScaleEffect();
        Haptics::Play(HapticKind::Success);
        Sfx::Play(SfxCue::Bin);
        // Nothing puts the picked garment back on here: OnDown already took it off, and forgetting
        // it is what makes the removal final. The underwear was already uncovered at pick-up.
        activeAnotherModelFirst.reset();
        activeClothesFirst.reset();
        if (GarbageControl* bin = garbageControl.get()) bin->SetColor(GarbageControl::kWhite);
        notDown = false;
        return;
    }
    // True means fly home, false means a swap took place. A drop over nothing or on the garment's
    // own model leaves isChangeClothes false and so returns it.
    GoBack(!isChangeClothes || activeAnotherModelFirst == activeAnotherModelSecond);
}

// An orthographic camera gives world units and a perspective one viewport fractions, so the size
// of a drag step depends on the camera type. Without a camera the result is zero.
glm::vec3 TouchHandler::GetMousePos() const {
    const hl::Camera* camera = hl::Camera::main();
    if (camera == nullptr) return glm::vec3(0.0f);
    const glm::vec3 screen(hl::Input::pointerPosition(), 0.0f);
    return camera->orthographic ? camera->ScreenToWorldPoint(screen) : camera->ScreenToViewportPoint(screen);
}

hl::Ray TouchHandler::GenerateMouseRay() const {
    const hl::Camera* camera = hl::Camera::main();
    if (camera == nullptr) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    const glm::vec2 pointer = hl::Input::pointerPosition();
    const glm::vec3 nearPoint = camera->ScreenToWorldPoint({pointer, camera->nearClipPlane});
    const glm::vec3 farPoint = camera->ScreenToWorldPoint({pointer, camera->farClipPlane});
    // The direction spans the near to the far plane and is not normalised.
    return {nearPoint, farPoint - nearPoint};
}

void TouchHandler::CalculateTouch(const glm::vec3& dif) {
    Clothes* copy = hitClothesFirst.get();
    if (!activeAnotherModelFirst || copy == nullptr) return;
    hl::Transform& t = copy->transform();
    const glm::vec3 p = t.localPosition();
    // Screen height maps to local z, and x is mirrored. With both sensitivities at 1, a pointer
    // step of (0.2, 0.1) moves the copy by −0.2 in x and +0.1 in z; local y stays as it is.
    t.SetLocalPosition({p.x - sensX * dif.x, p.y, p.z + sensY * dif.y});
}

void TouchHandler::OnDown() {
    if (!hl::Physics::Raycast(GenerateMouseRay(), hit, kRayLength, layerMaskFirst)) return;
    hl::GameObject* object = hit.gameObject();
    if (object == nullptr || !object->CompareTag(tags::kClothes)) return;
    // The expected chain is garment, category group, visual, model root. All of it is resolved
    // before any state changes, so a hit on something built differently leaves no half-finished
    // pick.
    Clothes* picked = object->GetComponent<Clothes>();
    hl::Transform* group = object->transform().parent();
    hl::Transform* visual = group ? group->parent() : nullptr;
    hl::Transform* root = visual ? visual->parent() : nullptr;
    AnotherModel* model = root ? root->gameObject().GetComponent<AnotherModel>() : nullptr;
    ClothesParent* parent = group ? group->gameObject().GetComponent<ClothesParent>() : nullptr;
    if (picked == nullptr || model == nullptr || parent == nullptr) return;

    // The last drag copy may share this very list (see OpenHitClothes), so its ids are emptied
    // too; a copy with colourways is given ids again when it is next picked.
    firstRandomMaterialIds->clear();
    activeClothesFirst = picked;
    // Must come before ClothesControl, whose underwear rule asks what the model still wears and
    // has to find this garment gone.
    TakeOff(*picked);
    Haptics::Play(HapticKind::Selection);
    activeAnotherModelFirst = model;
    activeClothesFirstParentId = parent;
    // The ids are copied here because a swap may overwrite the picked garment's own list before
    // they reach the other model. Accessories carry no colours across.
    if (parent->id != static_cast<int>(ClothesCategory::Accessories))
        if (const auto ids = RandomMaterialControl::IdsOf(picked)) firstRandomMaterialIds->insert(firstRandomMaterialIds->end(), ids->begin(), ids->end());
    holding_ = true;
    // Marks this pick as new, so the tail of an earlier swap leaves it alone.
    ++holdCount_;
    ClothesControl(parent->id, object->name, *model);
}

void TouchHandler::ClothesControl(int parentId, const std::string& clothesName, AnotherModel& anotherModel) {
    // Cleared first, so that when no copy has this name the previous pick's copy is not dragged;
    // Release then puts the garment straight back on.
    hitClothesFirst.reset();
    if (const AnotherModel::GarmentList* copies = CopiesOf(anotherModel, parentId))
        for (const hl::Ref<Clothes>& copy : *copies)
            if (copy && copy->gameObject().name == clothesName) {
                hitClothesFirst = copy;
                break;
            }
    notDown = true;
    OpenHitClothes();
}

void TouchHandler::OpenHitClothes() {
    Clothes* copy = hitClothesFirst.get();
    const int category = Category();
    if (copy != nullptr) {
        // A return or a swap leaves the copy at scale zero, so its size has to be restored on each
        // pick.
        copy->transform().SetLocalScale(glm::vec3(copy->scale));
        RandomMaterialControl* copyColours = copy->randomMaterialControl.get();
        if (category != static_cast<int>(ClothesCategory::Accessories) && copyColours != nullptr) {
            if (firstRandomMaterialIds->empty()) {
                Clothes* picked = activeClothesFirst.get();
                RandomMaterialControl* pickedColours = picked ? picked->randomMaterialControl.get() : nullptr;
                if (pickedColours != nullptr) {
                    // A garment with no recorded ids has them read from the materials it shows, so
                    // the copy still looks the same.
                    if (pickedColours->materialIds->empty()) pickedColours->GetActiveMatId();
                    // The copy shows the picked garment's ids alone, not ids left from an earlier pick-up.
                    const std::vector<int32_t> ids = *pickedColours->materialIds;
                    *copyColours->materialIds = ids;
                }
            } else {
                // The list is shared, not copied: from here on, a change made through the copy
                // also changes firstRandomMaterialIds.
                copyColours->materialIds = firstRandomMaterialIds;
            }
            copyColours->SetRuntimeChangeMat();
        }
    }
    UnderWearControl(activeClothesFirst.get(), category);
    if (copy != nullptr) copy->gameObject().SetActive(true);
}

// The ray that decides a drop: from the drag copy, along its up axis.
hl::Ray TouchHandler::CopyUpRay() const {
    const Clothes* copy = hitClothesFirst.get();
    if (copy == nullptr) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    return {copy->transform().position(), copy->transform().up()};
}

void TouchHandler::GarbageGreenControl() {
    if (!activeClothesFirst) return;
    // This is the same ray and mask the release uses, so a green bin previews the drop that would
    // be made now. Only the colour changes here.
    const bool overBin = hl::Physics::Raycast(CopyUpRay(), hit, kRayLength, layerMaskSecond) &&
                         hit.gameObject()->CompareTag(tags::kGarbage);
    if (GarbageControl* bin = garbageControl.get()) bin->SetColor(overBin ? GarbageControl::kGreen : GarbageControl::kWhite);
}

void TouchHandler::ClothesChangeControl() {
    if (hl::Physics::Raycast(CopyUpRay(), hit, kRayLength, layerMaskSecond)) {
        hl::GameObject& target = *hit.gameObject();
        AnotherModel* model = target.CompareTag(tags::kAnotherModel) ? target.GetComponent<AnotherModel>() : nullptr;
        if (model != nullptr) {
            activeAnotherModelSecond = model;
            // A drop on the garment's own model falls through to the end and counts as no swap.
            if (activeAnotherModelSecond != activeAnotherModelFirst) {
                Haptics::Play(HapticKind::RigidImpact);
                Sfx::Play(SfxCue::Swap);
                IsContainsClothes();
                isChangeClothes = true;
                // Marked as worn before GoBack refreshes the underwear, which would otherwise
                // treat the target as still lacking this category.
                if (Clothes* shown = hitClothesAnother.get()) shown->isActive = true;
                return;
            }
        } else if (target.CompareTag(tags::kGarbage)) {
            if (!activeAnotherModelFirst) return;
            isGarbageClothes = true;
            if (Clothes* copy = hitClothesFirst.get()) {
                copy->gameObject().SetActive(false);
                // A binned copy makes no flight home, so it is set back here, ready for the next
                // pick.
                copy->transform().SetLocalPosition(copy->firstPos);
            }
        }
    }
    isChangeClothes = false;
}

void TouchHandler::GoBack(bool b) {
    if (b) {
        StartReturn();
        return;
    }
    // A swap: the garments are settled at once; the interstitial and the meters follow
    // two frames later, as the copy's zero-second moves would end. Those late steps run
    // on the handler, so a garment picked meanwhile (even the same copy) is left alone.
    if (Clothes* copy = hitClothesFirst.get()) copy->gameObject().SetActive(false);
    // Picking opens again at once, before the delayed steps have run; the hold number below is
    // what makes that possible.
    notDown = false;
    RefreshUnderwear();
    // If the swap was pick 3 and another garment is lifted within those frames, holdCount_ is 4:
    // the copy and the held references are left alone, while the interstitial and the meter
    // refresh still run.
    const uint64_t hold = holdCount_;
    hl::Ref<Clothes> copy = hitClothesFirst;
    hl::tween::Value(*this, 0.0f, 0.0f, 0.0f, [](float) {}).OnComplete([this, hold, copy] {
        if (hold == holdCount_ && copy) copy->transform().SetLocalPosition(copy->firstPos);
        hl::tween::Value(*this, 0.0f, 0.0f, 0.0f, [](float) {}).OnComplete([this, hold, copy] {
            if (hold == holdCount_ && copy) copy->transform().SetLocalScale(glm::vec3(0.0f));
            FinishSwapTail(hold);
        });
    });
}

void TouchHandler::StartReturn() {
    Clothes* copy = hitClothesFirst.get();
    if (copy == nullptr) return;
    // notDown also stays true during the flight, so no second garment can be lifted until
    // FinishReturn.
    returning_ = true;
    // The copy may outlive the handler (its model travels on to the runway), so the
    // flight's end looks the handler up again.
    hl::Transform& t = copy->transform();
    const hl::Ref<TouchHandler> self(this);
    hl::tween::LocalMove(t, copy->firstPos, kReturnSeconds).SetEase(hl::Ease::Linear).OnComplete([self, &t] {
        hl::tween::Scale(t, 0.0f, 0.0f).OnComplete([self] {
            if (self) self->FinishReturn();
        });
    });
}

// The shared end of a return: after the flight, for a garment without a copy, and for a forced
// put-back.
void TouchHandler::FinishReturn() {
    returning_ = false;
    if (Clothes* copy = hitClothesFirst.get()) copy->gameObject().SetActive(false);
    if (Clothes* picked = activeClothesFirst.get()) {
        picked->gameObject().SetActive(true);
        picked->isActive = true;
    }
    // Has to follow the isActive change and precede ClearHeld, since it reads what is worn, the
    // held model and the category.
    RefreshUnderwear();
    ClearHeld();
    notDown = false;
    CheckAccuracyRate();
}

void TouchHandler::FinishSwapTail(uint64_t hold) {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial();
    if (hold == holdCount_) ClearHeld();
    // Runs even when a newer pick is in hand, because the swap changed the outfits either way.
    CheckAccuracyRate();
}

void TouchHandler::ClearHeld() {
    activeAnotherModelFirst.reset();
    activeClothesFirst.reset();
    activeClothesFirstParentId.reset();
}

// After a return or a swap: S's rule for the lifted category, then both models' underwear
// from what they wear, T first.
void TouchHandler::RefreshUnderwear() {
    // This call may uncover a piece that is covered again, so the recomputation below has to come
    // last. For a returned top it shows the upper piece, then UnderWearControlTop hides it because
    // the top is worn.
    UnderWearControl(activeClothesFirst.get(), Category());
    // ClearHeld keeps the second model, so this may be the target of an earlier drop; working out
    // her underwear again from what she wears gives the same result.
    for (AnotherModel* model : {activeAnotherModelSecond.get(), activeAnotherModelFirst.get()}) {
        UnderWearControlBottom(model);
        UnderWearControlTop(model);
    }
}

int TouchHandler::Category() const {
    const ClothesParent* parent = activeClothesFirstParentId.get();
    return parent ? parent->id : -1;
}

void TouchHandler::CheckAccuracyRate() {
    const Part2Controller* room = Part2Controller::instance.get();
    if (room == nullptr) return;
    for (const hl::Ref<AnotherModel>& ref : room->listOfAllActiveModels)
        if (AnotherModel* model = ref.get())
            if (AccuracyRateControl* meter = model->accuracyRateControl.get()) meter->SetValue(kMeterSeconds);
}

void TouchHandler::HandControl() {
    const hl::Camera* camera = hl::Camera::main();
    if (camera == nullptr) return;
    const hl::ScreenRay ray = camera->ScreenPointToRay(hl::Input::pointerPosition());
    if (!hl::Physics::Raycast(ray.origin, ray.direction, hitRay, kRayLength, layerMaskThird)) return;
    if (hl::GameObject* marker = hand.get()) {
        const glm::vec3 p = marker->transform().position();
        // Only x and y follow the hit point; the marker keeps its own depth.
        marker->transform().SetPosition({hitRay.point.x, hitRay.point.y, p.z});
    }
}

void TouchHandler::PutHeldGarmentBack() {
    if (!IsGarmentHeldOrReturning()) return;
    // Cleared so that the pointer release still to come does not settle the garment a second time.
    holding_ = false;
    isDragging = false;
    if (Clothes* copy = hitClothesFirst.get()) {
        // The flight is stopped first, or it would go on moving the copy after it was set home.
        hl::tween::Kill(copy->transform());
        copy->transform().SetLocalPosition(copy->firstPos);
        copy->transform().SetLocalScale(glm::vec3(0.0f));
    }
    FinishReturn();
}

void TouchHandler::StopGarmentInput() {
    stopped_ = true;
    // Update calls this before it invokes tAction, so the stored function is not destroyed while
    // it runs.
    tAction = nullptr;
    isDragging = false;
    notDown = true;
}

// Outfit rules ------------------------------------------------------------------

void TouchHandler::IsContainsClothes() {
    // Accessories can be worn together and outwear needs the target's colours set aside, so both
    // have their own exchange; the other three share one. An unknown category changes nothing.
    switch (Category()) {
        case static_cast<int>(ClothesCategory::Accessories): ExchangeAccessory(); break;
        case static_cast<int>(ClothesCategory::Outwear): ExchangeOutwear(); break;
        case static_cast<int>(ClothesCategory::Bottom):
        case static_cast<int>(ClothesCategory::Shoes):
        case static_cast<int>(ClothesCategory::Top): ExchangeSingle(); break;
        default: break;
    }
}

void TouchHandler::ExchangeSingle() {
    AnotherModel* s = activeAnotherModelFirst.get();
    AnotherModel* t = activeAnotherModelSecond.get();
    const Clothes* picked = activeClothesFirst.get();
    if (s == nullptr || t == nullptr || picked == nullptr) return;
    const auto c = static_cast<ClothesCategory>(Category());
    const std::string& n = picked->gameObject().name;

    Clothes* d = FirstActive(t->forClothes.List(c));
    activeClothesSecond = d;
    if (d != nullptr) {
        const std::string m = d->gameObject().name;
        // Taken off before the dropped garment is shown: if T wears the same design, both are one
        // object, which must end up visible.
        TakeOff(*d);
        Clothes* given = s->GarmentByName(c, m);
        Show(given);
        // T's colours go to S before D can be recoloured below. With one design worn by both, S in
        // [0] and T in [2], S's garment becomes [2] here and T's then becomes [0] from the ids
        // saved at pick-up.
        if (const auto ids = RandomMaterialControl::IdsOf(d)) TransferColours(*ids, given);
    }
    hitClothesAnother = t->GarmentByName(c, n);
    Clothes* dropped = hitClothesAnother.get();
    Show(dropped);
    RandomMaterialControl* colourways = dropped ? dropped->randomMaterialControl.get() : nullptr;
    if (colourways == nullptr) return;
    const std::vector<int32_t> ids = *firstRandomMaterialIds;
    if (!ids.empty() && !colourways->materialControls.empty()) colourways->materialIds->clear();
    colourways->materialIds->insert(colourways->materialIds->end(), ids.begin(), ids.end());
    colourways->SetRuntimeChangeMat();
}

void TouchHandler::ExchangeOutwear() {
    AnotherModel* s = activeAnotherModelFirst.get();
    AnotherModel* t = activeAnotherModelSecond.get();
    const Clothes* picked = activeClothesFirst.get();
    if (s == nullptr || t == nullptr || picked == nullptr) return;
    const auto& list = t->forClothes.listOfOutwear;

    Clothes* d = FirstActive(list);
    activeClothesSecond = d;
    Clothes* given = nullptr;
    // T's colours as she wore them: when T wore the very design dropped on her, D is the
    // garment that takes the dropped colours below, and S must still get T's.
    std::vector<int32_t> givenColours;
    if (d != nullptr) {
        TakeOff(*d);
        given = s->GarmentByName(ClothesCategory::Outwear, d->gameObject().name);
        Show(given);
        if (const auto ids = RandomMaterialControl::IdsOf(d)) givenColours = *ids;
    }
    hitClothesAnother = t->GarmentByName(ClothesCategory::Outwear, picked->gameObject().name);
    Show(hitClothesAnother.get());
    // With nothing worn by T there is nothing to give back, so only the dropped garment takes
    // colours.
    if (d == nullptr) {
        TransferColours(*firstRandomMaterialIds, hitClothesAnother.get());
        return;
    }
    TransferColours(*firstRandomMaterialIds, FirstActive(list));
    if (RandomMaterialControl::IdsOf(d)) TransferColours(givenColours, given);
}

void TouchHandler::ExchangeAccessory() {
    AnotherModel* s = activeAnotherModelFirst.get();
    AnotherModel* t = activeAnotherModelSecond.get();
    const Clothes* picked = activeClothesFirst.get();
    if (s == nullptr || t == nullptr || picked == nullptr) return;
    const std::string& n = picked->gameObject().name;
    const std::string_view p = Kind(n);

    Clothes* d = nullptr;
    // There is no early exit, so of several worn accessories of the dropped kind the last in the
    // list is chosen.
    for (const hl::Ref<Clothes>& ref : t->forClothes.listOfAccessories)
        if (Clothes* worn = ref.get(); worn != nullptr && worn->isActive && Kind(worn->gameObject().name) == p) d = worn;
    if (d == nullptr) d = FirstActive(t->forClothes.listOfAccessories);
    activeClothesSecond = d;
    if (d != nullptr) {
        const std::string m = d->gameObject().name;
        const std::string_view q = Kind(m);
        // Only clashing pieces change places: a dropped "hat" name sends back a worn "hat" or
        // "hea" one, while a candidate of another kind stays on and T wears both.
        if (p == q || HatAndHeadband(p, q)) {
            TakeOff(*d);
            Show(s->GarmentByName(ClothesCategory::Accessories, m));
        }
    }
    hitClothesAnother = t->GarmentByName(ClothesCategory::Accessories, n);
    Show(hitClothesAnother.get());
}

void TouchHandler::UnderWearControlTop(AnotherModel* anotherModel) {
    // Works in both directions, showing the piece when no top is worn and hiding it when one is.
    if (anotherModel != nullptr) ShowUnderwear(*anotherModel, kUpperUnderwear, !Wears(*anotherModel, ClothesCategory::Top));
}

void TouchHandler::UnderWearControlBottom(AnotherModel* anotherModel) {
    if (anotherModel != nullptr)
        ShowUnderwear(*anotherModel, kLowerUnderwear, !Wears(*anotherModel, ClothesCategory::Bottom));
}

void TouchHandler::UnderWearControl(Clothes* /*clothes*/, int id) {
    const AnotherModel* s = activeAnotherModelFirst.get();
    if (s == nullptr) return;
    // Looks at S alone. When called at pick-up the lifted garment is already off, so lifting her
    // only bottom makes this true.
    const bool noBottom = !Wears(*s, ClothesCategory::Bottom);
    if (id == static_cast<int>(ClothesCategory::Top)) {
        ShowUnderwear(*s, kUpperUnderwear, true);
    } else if (id == static_cast<int>(ClothesCategory::Bottom)) {
        const bool socks = WearsAccessory(*s, kSocks2) || WearsAccessory(*s, kSocks3);
        // With one of the two named socks on, the piece follows whether a bottom is worn, so it
        // can also be hidden; without them it is shown in either case.
        ShowUnderwear(*s, kLowerUnderwear, socks ? noBottom : true);
    } else if (noBottom) {
        ShowUnderwear(*s, kLowerUnderwear, true);
    }
}

void TouchHandler::UnderWearControlForTutorial(Clothes* /*clothes*/, AnotherModel& anotherModel) {
    // Only shows the piece; with either of the named socks on, it is left as it was.
    if (!WearsAccessory(anotherModel, kSocks2) && !WearsAccessory(anotherModel, kSocks3))
        ShowUnderwear(anotherModel, kLowerUnderwear, true);
}
