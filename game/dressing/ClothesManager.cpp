/*
 * Dresses models at random, one after another, from pools of garment numbers. The bottom comes
 * first, because bottomId then limits the accessory, shoes and top. A number that is handed out
 * leaves its pool, which keeps models varied; once a pool is empty, most categories draw from a
 * fixed range and may repeat, while outerwear is skipped. Hair and poses instead go round their
 * lists with a cursor, on the run stage only. Garments found on the model are recorded in her
 * forClothesId.
 */
#include "game/dressing/ClothesManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/core/AnotherModel.h"
#include "game/core/Clothes.h"
#include "game/core/Vocabulary.h"
#include "game/dressing/MaterialControl.h"
#include "game/dressing/RandomMaterialControl.h"

namespace {

constexpr int32_t kAccessoryNeedingSkirt = 3;  // only worn with the bottoms below
constexpr int32_t kBottomsForAccessory3[] = {3, 5, 6};
constexpr int32_t kLongBottoms[] = {1, 7, 8};  // never with the tall boots
constexpr int32_t kTallBoots[] = {7, 8};
constexpr int32_t kShoeInsteadOfBoots = 7;     // shoes drawn from [0, 7) in their place
constexpr int32_t kBottomWithoutTop4 = 4;      // its top comes from {0..3} or {5, 6}

template <size_t N> bool OneOf(int32_t id, const int32_t (&set)[N]) {
    return std::find(std::begin(set), std::end(set), id) != std::end(set);
}

int32_t Draw(int32_t minInclusive, int32_t maxExclusive) { return hl::Random::Range(minInclusive, maxExclusive); }

// Picks an entry of a non-empty pool, leaving it in the pool.
int32_t PickEntry(const std::vector<int32_t>& pool) {
    return pool[static_cast<size_t>(Draw(0, static_cast<int32_t>(pool.size())))];
}

// An entry of the pool, or a draw from [0, fallback) when it is empty.
int32_t Candidate(const std::vector<int32_t>& pool, int32_t fallback) {
    return pool.empty() ? Draw(0, fallback) : PickEntry(pool);
}

// A number not in the pool is ignored, which happens after a fallback draw or a replacement draw.
void RemoveFromPool(std::vector<int32_t>& pool, int32_t id) {
    if (auto it = std::find(pool.begin(), pool.end(), id); it != pool.end()) pool.erase(it);
}

// Picks an entry and takes it out of the pool at once.
int32_t TakeEntry(std::vector<int32_t>& pool) {
    const auto at = static_cast<size_t>(Draw(0, static_cast<int32_t>(pool.size())));
    const int32_t id = pool[at];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    return id;
}

// The entry under a cursor; a cursor set out of range by hand is wrapped in first.
int32_t AtCursor(const std::vector<int32_t>& sequence, int32_t& cursor) {
    const auto count = static_cast<int32_t>(sequence.size());
    // The double remainder also handles negatives: -1 with 5 entries gives 4. The list must not be
    // empty, so callers check that first.
    cursor = ((cursor % count) + count) % count;
    return sequence[static_cast<size_t>(cursor)];
}

void Advance(int32_t& cursor, size_t count) {
    if (++cursor >= static_cast<int32_t>(count)) cursor = 0;
}

}  // namespace

void ClothesManager::Awake() { ClaimInstance(); }

void ClothesManager::SetModels() {
    // Only the starting points are random. With 5 hair entries and a start at 3, the models get
    // entries 3, 4, 0, 1 and so on.
    rndAnimNumber = Draw(0, static_cast<int32_t>(animNumbers.size()));
    rndHairNumber = Draw(0, static_cast<int32_t>(hairNumber.size()));
    SetRandomClothes();
}

// Without a list this is the run stage: every model found in the world also gets hair, a pose and
// body materials. With a list, only those models' clothes change. The pools are not refilled here,
// so a second call draws from what is left.
void ClothesManager::SetRandomClothes(const std::vector<hl::Ref<AnotherModel>>* models) {
    const bool runStage = models == nullptr;
    if (runStage) {
        anotherModels.clear();
        for (AnotherModel* model : hl::World::Get().FindObjectsOfType<AnotherModel>()) anotherModels.emplace_back(model);
    } else {
        anotherModels = *models;
    }
    // Walks a copy, so a change to anotherModels during the loop cannot upset the iteration.
    for (const hl::Ref<AnotherModel>& ref : std::vector(anotherModels)) {
        AnotherModel* model = ref.get();
        if (!model) continue;
        SetBottom(*model);
        SetAccessories(*model);
        SetOutWear(*model);
        SetShoes(*model);
        SetTop(*model);
        if (runStage) SetHair(*model);
        for (const hl::Ref<Clothes>& piece : model->underWear)
            if (Clothes* p = piece.get()) p->gameObject().SetActive(false);
        if (runStage) {
            SetAnim(*model);
            if (MaterialControl* body = model->materialControl.get()) body->SetMaterials();
        }
    }
}

void ClothesManager::SetBottom(AnotherModel& model) {
    bottomId = bottomNumber.empty() ? Draw(0, kBottomFallback) : TakeEntry(bottomNumber);
    PutOnWithColourway(model, ClothesCategory::Bottom, bottomId);
}

void ClothesManager::SetAccessories(AnotherModel& model) {
    // One draw in three leaves the model without an accessory.
    if (Draw(0, 3) == 0) return;
    const int32_t candidate = Candidate(accessoriesCount, kAccessoryFallback);
    // The candidate stays in the pool for a later model that can wear it.
    if (candidate == kAccessoryNeedingSkirt && !OneOf(bottomId, kBottomsForAccessory3)) return;
    RemoveFromPool(accessoriesCount, candidate);
    PutOn(model, ClothesCategory::Accessories, candidate);
}

void ClothesManager::SetOutWear(AnotherModel& model) {
    // Half of the models go without outerwear, and all of them once the pool is empty.
    if (Draw(0, 2) == 0 || OutwearNumber.empty()) return;
    PutOnWithColourway(model, ClothesCategory::Outwear, TakeEntry(OutwearNumber));
}

void ClothesManager::SetShoes(AnotherModel& model) {
    int32_t shoes = Candidate(shoesNumber, kShoeFallback);
    // The replaced boots stay in the pool.
    if (OneOf(bottomId, kLongBottoms) && OneOf(shoes, kTallBoots)) shoes = Draw(0, kShoeInsteadOfBoots);
    RemoveFromPool(shoesNumber, shoes);
    PutOnWithColourway(model, ClothesCategory::Shoes, shoes);
}

void ClothesManager::SetTop(AnotherModel& model) {
    int32_t top = Candidate(topNumber, kTopFallback);
    // Replaces the candidate even if it would fit. Each half is equally likely, so 5 and 6 come up
    // one time in four each, and 0 to 3 one time in eight each.
    if (bottomId == kBottomWithoutTop4) top = Draw(0, 2) != 0 ? Draw(5, 7) : Draw(0, 4);
    RemoveFromPool(topNumber, top);
    PutOnWithColourway(model, ClothesCategory::Top, top);
}

void ClothesManager::SetHair(AnotherModel& model) {
    if (hairNumber.empty()) return;
    PutOn(model, ClothesCategory::Hair, AtCursor(hairNumber, rndHairNumber));
    Advance(rndHairNumber, hairNumber.size());
}

void ClothesManager::SetAnim(AnotherModel& model) {
    if (animNumbers.empty()) return;
    const int32_t pose = AtCursor(animNumbers, rndAnimNumber);
    if (hl::Animator* animator = model.animator.get()) animator->SetInteger(states::kPoseParameter, pose);
    Advance(rndAnimNumber, animNumbers.size());
}

void ClothesManager::PutOnWithColourway(AnotherModel& model, ClothesCategory category, int32_t id) {
    Clothes* garment = model.GarmentById(category, id);
    // A number without a garment on this model is not recorded, though it may already have left
    // its pool.
    if (!garment) return;
    garment->gameObject().SetActive(true);
    // Set directly as well, so Check and other readers see the garment as worn whether or not
    // OnEnable has run.
    garment->isActive = true;
    if (RandomMaterialControl* colours = garment->randomMaterialControl.get()) {
        colours->materialIds->clear();
        colours->SetRandomMat();
    }
    model.forClothesId->Ids(category).push_back(id);
}

// The same as PutOnWithColourway but leaves the colours alone; used for accessories and hair.
void ClothesManager::PutOn(AnotherModel& model, ClothesCategory category, int32_t id) {
    Clothes* garment = model.GarmentById(category, id);
    if (!garment) return;
    garment->gameObject().SetActive(true);
    garment->isActive = true;
    model.forClothesId->Ids(category).push_back(id);
}
