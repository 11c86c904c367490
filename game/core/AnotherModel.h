#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "game/core/ClothesCategory.h"

namespace hl {
class Animator;
class AnimationClip;
class AnimatorOverrideController;
class NavMeshAgent;
class NavMeshObstacle;
class Text;
class CanvasGroup;
class Image;
}  // namespace hl
class Clothes;
class MaterialControl;
class AccuracyRateControl;

// One fashion model. She carries the whole garment catalogue on her body, in the
// same order on every model, so an outfit travels between models and stages as
// garment positions (ids), never as garment objects.
//
// The outfit-record operations are in game/core/AnotherModel.cpp; the run-stage
// behaviour (price tag, purchase, following, push-back) in game/run/AnotherModel.cpp.
class AnotherModel : public hl::Component {
public:
    using GarmentList = std::vector<hl::Ref<Clothes>>;
    using IdList = std::vector<int32_t>;

    // The model's garments by category, shown or not.
    struct ForClothes {
        GarmentList listOfAccessories, listOfBottom, listOfOutwear, listOfShoes, listOfTop, listOfHair;
        GarmentList& List(ClothesCategory c);
        const GarmentList& List(ClothesCategory c) const;
    };
    // The outfit as positions in the matching `ForClothes` lists. Shared by reference
    // when a later stage's model adopts it.
    struct ForClothesId {
        IdList accessoriesIds, bottomIds, OutwearIds, ShoesIds, TopIds, HairIds;
        IdList& Ids(ClothesCategory c);
        const IdList& Ids(ClothesCategory c) const;
    };
    // The drag copies: one normally hidden garment of the same name for every garment.
    using ForClothesTrigger = ForClothes;

    static constexpr int32_t kDefaultValue = 500;
    static constexpr float kDefaultWaitTimeFirst = 0.35f;
    static constexpr float kDefaultWaitTimeSecond = 0.5f;

    hl::Ref<hl::Animator> animator;              // "State"/"pose"; its object is scaled and turned
    hl::Ref<hl::NavMeshAgent> navmeshagent;
    hl::Ref<hl::GameObject> forwardPos;          // marker the bought model walks to first
    hl::Ref<hl::NavMeshObstacle> navMeshObstacle;
    int32_t value = kDefaultValue;               // price in cash
    hl::Ref<hl::Text> txtValue;                  // price label
    hl::Ref<hl::CanvasGroup> canvasGroup;        // price tag fade group
    hl::Ref<AnotherModel> neighbourModel;        // the other model of the gate
    int32_t animationId = 0;                     // "State" of her pose in the dressing room and on the runway
    hl::Ref<MaterialControl> materialControl;
    hl::Ref<hl::GameObject> doorParent;
    hl::Ref<hl::Image> doorFadeImage;
    std::shared_ptr<ForClothesId> forClothesId = std::make_shared<ForClothesId>();
    std::vector<std::shared_ptr<const hl::AnimationClip>> animationClips;  // [0] stands in for the clip "pose"
    std::shared_ptr<hl::AnimatorOverrideController> animatorOverrideController;  // made by SetPrice
    bool isSingleGate = false;
    hl::Ref<AccuracyRateControl> accuracyRateControl;
    float waitTimeFirst = kDefaultWaitTimeFirst;    // seconds walking aside
    float waitTimeSecond = kDefaultWaitTimeSecond;  // seconds standing before she follows
    bool move = false;                           // following the runner
    ForClothes forClothes;
    ForClothesTrigger forClothesTrigger;
    std::vector<hl::Ref<Clothes>> underWear;     // [0] lower piece, [1] upper piece
    std::vector<hl::Ref<hl::GameObject>> tags;   // [0] affordable tag, [1] too expensive
    hl::Ref<hl::GameObject> accuracyRateCanvas;

    // Garment `id` of a category, or null past the end of the list.
    Clothes* GarmentById(ClothesCategory c, int32_t id) const;
    // The first garment of the category whose object is named `name`, or null.
    Clothes* GarmentByName(ClothesCategory c, std::string_view name) const;
    // First position of `garment` in its category list, or -1.
    int32_t IdOf(ClothesCategory c, const Clothes& garment) const;

    // Shows the recorded outfit: hides the underwear, shows every garment named by an id.
    void OpenClothes();
    // Records the shown outfit: each worn garment once, at its first position.
    void SetAllIds();

    // Run stage: price tag, purchase sequence, following, push-back.
    void SetPrice();
    void ChangePriceMat();
    void SetTurnAndWalk();
    void NotEnoughMoney(bool b);
    void HideTotalMoneyUi();
    void SetRedTag();
    void MovementEnd();
    void SetFollow();

    void Update() override;
};
