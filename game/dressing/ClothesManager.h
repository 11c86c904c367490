#pragma once
#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "game/core/ClothesCategory.h"

class AnotherModel;

// The outfit generator. Dresses every shown model of the run stage when the level is
// built, and the dressing-room models again on a paid reshuffle. Its id pools shrink
// as it hands garments out, so the models of one level wear different garments until
// a pool runs dry; then fixed fallback ranges apply. Persists until the level ends
// (the first one to wake wins); each run scene brings a fresh one with full pools.
// All draws come from the shared generator, in the order below.
class ClothesManager : public hl::Component, public hl::FirstWins<ClothesManager> {
public:
    static constexpr int32_t kBottomFallback = 9;      // bottoms drawn from [0, 9) once the pool is empty
    static constexpr int32_t kAccessoryFallback = 18;  // accessories from [0, 18)
    static constexpr int32_t kShoeFallback = 9;        // shoes from [0, 9)
    static constexpr int32_t kTopFallback = 7;         // tops from [0, 7)


    std::vector<hl::Ref<AnotherModel>> anotherModels;  // the models of the last pass
    float score = 0.0f;                                // dressing-room accuracy in percent, for the jury
    std::vector<int32_t> accessoriesCount;             // id pools
    std::vector<int32_t> bottomNumber;
    std::vector<int32_t> OutwearNumber;
    std::vector<int32_t> shoesNumber;
    std::vector<int32_t> topNumber;
    std::vector<int32_t> hairNumber;                   // hair ids, used cyclically
    std::vector<int32_t> animNumbers;                  // standing-pose codes, used cyclically
    int32_t rndAnimNumber = 0;                         // cursor into animNumbers
    int32_t rndHairNumber = 0;                         // cursor into hairNumber
    int32_t bottomId = 0;                              // the bottom of the model being dressed

    // Run stage: draws the cursors' start and dresses every shown model of the scene.
    void SetModels();
    // Dresses `models` (a reshuffle: hair, pose and body colours stay), or with none
    // every shown model of the scene in creation order.
    void SetRandomClothes(const std::vector<hl::Ref<AnotherModel>>* models = nullptr);

    void Awake() override;

private:
    void SetBottom(AnotherModel& model);
    void SetAccessories(AnotherModel& model);
    void SetOutWear(AnotherModel& model);
    void SetShoes(AnotherModel& model);
    void SetTop(AnotherModel& model);
    void SetHair(AnotherModel& model);
    void SetAnim(AnotherModel& model);

    static void PutOnWithColourway(AnotherModel& model, ClothesCategory category, int32_t id);
    static void PutOn(AnotherModel& model, ClothesCategory category, int32_t id);
};
