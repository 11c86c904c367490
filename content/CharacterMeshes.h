#pragma once
#include <string_view>

#include "content/GarmentCatalogue.h"
#include "engine/render/Mesh.h"
#include "game/core/ClothesCategory.h"

// The characters' meshes, built from the catalogue's shape names and parameters:
// the body (skin, lipstick and two black slots, blend shape 0 a smile), the eyes,
// every garment kind with one submesh per material slot, the hair styles and the
// underwear. All are skinned to CharacterRig in its rest space (CharacterDetail makes
// their coarser levels).
class CharacterMeshes {
public:
    static constexpr size_t kBodySlots = 4;
    static constexpr size_t kEyeSlots = 2;  // the iris (the model's eye colour), then the white
    static constexpr glm::vec4 kEyeWhite{0.96f, 0.95f, 0.93f, 1.0f};

    static hl::MeshPtr Body();
    static hl::MeshPtr Eyes();
    // A garment of the catalogue: one submesh per colour slot (one for accessories and hair).
    static hl::MeshPtr Garment(ClothesCategory category, const GarmentCatalogue::Garment& garment);
    static hl::MeshPtr Underwear(const GarmentCatalogue::Garment& piece);

    // Whether `shape` names a mesh kind of that category.
    static bool FitsCategory(ClothesCategory category, std::string_view shape);
    static bool IsUnderwearShape(std::string_view shape, bool lower);
};
