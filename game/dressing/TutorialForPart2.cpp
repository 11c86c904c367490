/*
 * Plays the first level's hand prompt and a scripted swap of bottoms between two room models.
 * MoveHand blocks presses through the touch handler's notDown, fades the prompt in, lifts the
 * block, then repeats GlideCycle until the handler reports a first press. HitBottom and Up are two
 * halves of one exchange and share firstIndex, secondIndex and isActive, so HitBottom has to come
 * first. A garment is known by its list position alone, so listOfBottom and the models' bottom
 * lists must keep the same order.
 */
#include "game/dressing/TutorialForPart2.h"

#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/GameManager.h"
#include "game/dressing/DressingStageController.h"
#include "game/dressing/TouchHandler.h"

namespace {

void SetNotDown(bool on) {
    if (TouchHandler* touch = TouchHandler::instance.get()) touch->notDown = on;
}

// Without a touch handler this stays false, so MoveHand goes on gliding.
bool FirstTouch() {
    const TouchHandler* touch = TouchHandler::instance.get();
    return touch != nullptr && touch->firstTouch;
}

void Fade(const hl::Ref<hl::Text>& label, float alpha, float seconds) {
    if (hl::Text* text = label.get()) hl::tween::Fade(*text, alpha, seconds);
}

// Room model `index`, when it exists and wears a bottom.
AnotherModel* ModelWithBottom(size_t index) {
    const Part2Controller* room = Part2Controller::instance.get();
    if (room == nullptr || index >= room->anotherModels.size()) return nullptr;
    AnotherModel* model = room->anotherModels[index].get();
    if (model == nullptr) return nullptr;
    for (const hl::Ref<Clothes>& g : model->forClothes.listOfBottom)
        if (g && g->isActive) return model;
    return nullptr;
}

// The first worn bottom of `model`: hidden, and its position returned.
int TakeFirstBottom(AnotherModel& model) {
    const auto& list = model.forClothes.listOfBottom;
    for (size_t i = 0; i < list.size(); ++i)
        if (Clothes* g = list[i].get(); g != nullptr && g->isActive) {
            g->gameObject().SetActive(false);
            return static_cast<int>(i);
        }
    // Nothing is worn: SetShown rejects -1, so a later step given this index does nothing.
    return -1;
}

void SetShown(const std::vector<hl::Ref<Clothes>>& list, int index, bool shown) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    if (Clothes* g = list[static_cast<size_t>(index)].get()) g->gameObject().SetActive(shown);
}

}  // namespace

void TutorialForPart2::Awake() {
    ClaimInstance();
    if (GameManager::Level() > 0) gameObject().SetActive(false);
}

void TutorialForPart2::Move() { StartRoutine(MoveHand()); }

hl::Routine TutorialForPart2::MoveHand() {
    // Presses stay blocked for 2.2 + 0.35 = 2.55 seconds, which covers the 0.25 second fade-in of
    // the prompt.
    SetNotDown(true);
    co_await hl::WaitForSeconds{kBlockSeconds};
    if (hl::Graphic* h = hand.get()) {
        h->gameObject().SetActive(true);
        hl::tween::Fade(*h, 1.0f, kFadeInSeconds);
    }
    Fade(tutorialTxt, 1.0f, kFadeInSeconds);
    Fade(tapToChoose, 1.0f, kFadeInSeconds);
    co_await hl::WaitForSeconds{kShownBlockSeconds};
    SetNotDown(false);
    if (hl::Graphic* h = hand.get(); h && firstPos) hl::tween::Scale(h->transform(), firstPos->transform().localScale(), kHandScaleSeconds);
    co_await hl::WaitForSeconds{kHandScaleSeconds};
    while (!FirstTouch()) {
        GlideCycle();
        co_await hl::WaitForSeconds{kCycleSeconds};
    }
}

// Start pose to end pose and back: glide, scale, glide, scale.
void TutorialForPart2::GlideCycle() {
    hl::Graphic* h = hand.get();
    if (h == nullptr || !firstPos || !secondPos) return;
    hl::Transform& t = h->transform();
    const hl::Ref<hl::GameObject> from = firstPos, to = secondPos;
    // One cycle takes 0.7 + 0.2 + 0.7 + 0.2 = 1.8 seconds, which leaves 0.1 before MoveHand starts
    // the next. The callbacks run later, so each tests its poses again and an empty one ends the
    // chain.
    hl::tween::LocalMove(t, to->transform().localPosition(), kHandGlideSeconds).SetEase(hl::Ease::Linear).OnComplete([&t, from, to] {
        if (!from || !to) return;
        hl::tween::Scale(t, to->transform().localScale(), kHandScaleSeconds).OnComplete([&t, from] {
            if (!from) return;
            hl::tween::LocalMove(t, from->transform().localPosition(), kHandGlideSeconds).SetEase(hl::Ease::Linear).OnComplete([&t, from] {
                if (from) hl::tween::Scale(t, from->transform().localScale(), kHandScaleSeconds);
            });
        });
    });
}

void TutorialForPart2::Close() {
    if (hl::Graphic* h = hand.get()) hl::tween::Fade(*h, 0.0f, kCloseSeconds);
    Fade(tapToChoose, 0.0f, kCloseSeconds);
}

void TutorialForPart2::HitBottom() {
    AnotherModel* giver = ModelWithBottom(kGiverModel);
    // Both models are checked before anything is hidden, so a swap that lacks one side never
    // begins.
    if (ModelWithBottom(kTakerModel) == nullptr || giver == nullptr) return;
    isActive = true;
    firstIndex = TakeFirstBottom(*giver);
    SetShown(listOfBottom, firstIndex, true);
    if (TouchHandler* touch = TouchHandler::instance.get()) touch->UnderWearControlForTutorial(nullptr, *giver);
}

void TutorialForPart2::Up() {
    AnotherModel* taker = ModelWithBottom(kTakerModel);
    const Part2Controller* room = Part2Controller::instance.get();
    // The giver is fetched by index alone, because HitBottom has already hidden its bottom.
    AnotherModel* giver = room && kGiverModel < room->anotherModels.size() ? room->anotherModels[kGiverModel].get() : nullptr;
    if (!isActive || taker == nullptr || giver == nullptr) return;
    // If the giver wore bottom 2 and the taker wears 0, firstIndex is 2 and secondIndex becomes 0:
    // the giver then shows 0 and the taker 2.
    secondIndex = TakeFirstBottom(*taker);
    SetShown(giver->forClothes.listOfBottom, secondIndex, true);
    SetShown(taker->forClothes.listOfBottom, firstIndex, true);
    for (const hl::Ref<Clothes>& g : listOfBottom)
        if (g) g->gameObject().SetActive(false);
    // Both models have a bottom again, so the underwear shown for the half-done swap is covered.
    for (const AnotherModel* model : {taker, giver})
        for (const hl::Ref<Clothes>& piece : model->underWear)
            if (piece) piece->gameObject().SetActive(false);
    isActive = false;
}
