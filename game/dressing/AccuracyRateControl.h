#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Gradient.h"
#include "game/core/ClothesCategory.h"

namespace hl {
class BoxCollider;
class Image;
class RectTransform;
class Text;
}  // namespace hl
class AnotherModel;
class Clothes;

// One dressing-room model's target outfit and how much of it she wears. The targets
// are garment ids (positions in her own category lists, the same garment on every
// model); `score` is the share of them she wears, 0 to 1.
class AccuracyRateControl : public hl::Component {
public:
    // The target outfit: ids per category, empty until the deal.
    struct ForClothesIdForAccuracyRate {
        std::vector<int32_t> accessoriesIds, bottomIds, OutwearIds, ShoesIds, topIds;
        std::vector<int32_t>& Ids(ClothesCategory c);  // hair has no targets: accessories stand in
        const std::vector<int32_t>& Ids(ClothesCategory c) const;
        void Clear();
    };
    // The exchanges of the last rewarded fix-up: what went back to which model.
    struct ClothAndModel {
        hl::Ref<Clothes> oldBottom;
        hl::Ref<AnotherModel> bottomModel;
        hl::Ref<Clothes> oldTop;
        hl::Ref<AnotherModel> topModel;
        hl::Ref<Clothes> oldOutwear;
        hl::Ref<AnotherModel> outwearModel;
        hl::Ref<Clothes> oldShoe;
        hl::Ref<AnotherModel> shoeModel;
        std::vector<hl::Ref<Clothes>> oldlothesAccessories;  // nothing fills it
        std::vector<hl::Ref<AnotherModel>> accessoriesModels;  // one entry per accessory taken
    };

    // The categories the targets cover, in the order Check counts them.
    static constexpr ClothesCategory kTargetCategories[] = {ClothesCategory::Accessories, ClothesCategory::Bottom,
                                                            ClothesCategory::Top, ClothesCategory::Outwear,
                                                            ClothesCategory::Shoes};

    hl::Ref<hl::Image> filledImage;                     // the meter's bar; its fill shows the score
    hl::Ref<hl::Text> accuracyRateText;                 // "%75"
    std::vector<hl::Ref<hl::RectTransform>> progressBarList;  // layout only
    float moveXPos = 0.0f, startXPos = 0.0f, value = 0.0f;    // layout only
    float maxCount = 0.0f;                              // target garments dealt to her
    float activeCount = 0.0f;                           // target garments she wears, as Check last counted
    bool isFull = false;                                // the reward button has been pressed (guards a second video)
    hl::Ref<hl::Image> rewardedImage;                   // the reward button
    hl::Ref<AnotherModel> anotherModel;                 // the model measured
    hl::Tween firstTween, secondTween;                  // unused handles
    float score = 0.0f;                                 // activeCount / maxCount, 0 when nothing was dealt
    hl::Ref<hl::Image> tick;                            // the check-mark
    bool isTickShow = true;                             // the check-mark may flash at the next full meter
    hl::Ref<hl::BoxCollider> boxCollider;               // unused
    hl::Gradient gradient, forTxtGradient;              // bar and text colours along the score
    ForClothesIdForAccuracyRate accuracyRateIds;
    int32_t correctBottomId = 0, correctTopId = 0, correctOutwearId = 0, correctShoeId = 0;  // the fix-up's targets
    std::vector<int32_t> correctAccessoriesIds;         // unused
    hl::Ref<Clothes> bottom, top, outwear, shoe;        // garments the fix-up put on her
    std::vector<hl::Ref<Clothes>> clothesAccessories;   // accessories the fix-up took from others
    ClothAndModel clothAndModel;
    hl::RaycastHit hit;                                 // unused
    hl::LayerMask layerMask = hl::Layers::kNothing;     // unused

    // Adds one target garment: id `id` of category `c`.
    void AddTarget(ClothesCategory c, int32_t id);
    // Empties the targets and sets maxCount to 0 (before a new deal).
    void ClearTargets();
    // Recounts activeCount: her worn garments whose id is among the targets of their category.
    void Check();
    // Re-evaluates the score over `time` seconds: Check, then score = activeCount / maxCount
    // (0 when nothing was dealt, never NaN). Does nothing while the accuracy-rate mode is off.
    void SetValue(float time);
};
