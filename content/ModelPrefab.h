#pragma once
#include <string>

#include "content/GarmentCatalogue.h"
#include "engine/runtime/Transform.h"

class AnotherModel;

// Builds one fashion model with the whole catalogue on her body:
//
//   <name>                AnotherModel, MaterialControl, BoxCollider, tag "AnotherModel", layer kModelLayer
//                         (+ NavMeshAgent and NavMeshObstacle when `navigation`)
//     "Visual"            Animator (the `animator`, scaled and turned by the purchase sequence)
//       "Hips" ...        the rig (CharacterRig)
//       "Body", "Eyes"    skinned body (skin, lipstick, black, black) and eyes
//       <category>        ClothesParent (id 0..4; the hair group has none)
//         <garment>       Clothes, SkinnedMeshRenderer, MeshCollider, LevelEditor, tag "Clothes",
//                         layer kClothesLayer, RandomMaterialControl for bottoms, outwear, shoes, tops; hidden
//       "Underwear"       the two underwear pieces, [0] lower, [1] upper; shown
//       "DragCopies"      a hidden copy of every garment (same name), rigid so it can be moved, in a
//                         frame turned so that its local X–Z plane faces the viewer and its Y points
//                         into the model: a copy's pivot is its rest position, a little in front of
//                         the garment, and its up axis is the drop ray's direction
//     "ForwardPos"        the marker she walks to when bought
//     "PriceTag"          world canvas with a fade group: "TagAffordable", "TagExpensive", "Price"
//                         (when `priceTag`)
//
// Every model is laid out alike, so a garment id names the same design on all of them.
// The gate's door objects belong to the gate, not to the model.
class ModelPrefab {
public:
    static constexpr int kModelLayer = 9;     // drop targets (the model's box)
    static constexpr int kClothesLayer = 8;   // garments a touch can pick
    static constexpr int kDefaultAnimationId = 20;

    struct Options {
        bool priceTag = true;       // run-stage gate models
        bool navigation = true;     // agent and obstacle
        int animationId = kDefaultAnimationId;  // "State" of her dressing-room and runway pose
        int gatePose = 0;           // which stance replaces the clip "pose"
    };

    // Builds inside its own BuildScope, so everything wakes with its fields set.
    static AnotherModel& Build(const GarmentCatalogue& catalogue, const std::string& name, hl::Transform* parent,
                               const Options& options);
    static AnotherModel& Build(const std::string& name, hl::Transform* parent = nullptr);
};
