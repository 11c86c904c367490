#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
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

    static constexpr float kTickFadeInSeconds = 0.25f;   // the check-mark's flash: in, hold, out
    static constexpr float kTickHoldSeconds = 0.1f;
    static constexpr float kTickFadeOutSeconds = 0.25f;
    static constexpr float kFixUpMeterSeconds = 0.2f;    // the meter refresh after a fix-up
    static constexpr const char* kRewardPlacement = "rw_hundred_percent_button";

    // Adds one target garment: id `id` of category `c`.
    void AddTarget(ClothesCategory c, int32_t id);
    // Empties the targets and sets maxCount to 0 (before a new deal).
    void ClearTargets();
    // Recounts activeCount: her worn garments whose id is among the targets of their category.
    void Check();
    // Re-evaluates the score: Check, then score = activeCount / maxCount (0 when nothing was
    // dealt, never NaN), and tweens the meter to it over `time` seconds (linear): bar fill and
    // colour, "%75" text and its colour. At the end a full meter hides the reward button and
    // flashes the check-mark once; one below full re-arms both (with nothing dealt the button
    // stays hidden). Does nothing while the accuracy-rate mode is off.
    void SetValue(float time);

    // The check-mark flashes (in, success pulse and hold, out) while it is armed.
    void TickShow();
    glm::vec4 ColorFromGradient(float value) const { return gradient.Evaluate(value); }
    glm::vec4 ColorFromGradientTxt(float value) const { return forTxtGradient.Evaluate(value); }
    // The meter's text at `value` (0..1): "%" and the rounded percentage, halves to even.
    static std::string PercentText(float value);

    // The reward button was pressed (isFull already set): a rewarded video, then the fix-up.
    void RewardedButton();
    // The fix-up: fetches her target garments from the models who wear them, hands
    // back what she wore in exchange, then refreshes every meter. Without a bottom, top and
    // shoe target it does nothing but re-arm the button; outerwear without a target is left
    // as it is. While a garment is held or flying back it waits until that garment has come
    // down, so nothing is fetched twice. After the done press it changes nothing.
    void FindCorrectClothesId();

private:
    void ShowValue(float value);
    void MeterSettled();
    bool HasFullOutfitTarget() const;  // a bottom, a top and a shoe target: what the fix-up needs
    hl::Routine FixUpOnceHandsAreFree();
    void FindCorrectClothes();
    void BottomControl();
    void TopControl();
    void OutWearControl();
    void ShoeControl();
    void AccessoriesControl();
    // One garment slot of the fix-up (bottom, top, outwear, shoes): she takes the target from
    // the first model wearing it and hands that model the same-name garment of what she wore.
    void SlotControl(ClothesCategory category, int32_t target, hl::Ref<Clothes>& slot, hl::Ref<Clothes>& oldGarment,
                     hl::Ref<AnotherModel>& oldModel);
    float ShownFill() const;

    float shownValue_ = 0.0f;  // the value the meter shows now (when it has no bar image)
};
