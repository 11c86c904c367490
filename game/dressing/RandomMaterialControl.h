#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class SkinnedMeshRenderer;
}

// A garment's colourways: per material slot of its renderer a list of variant
// materials, variant v of every slot belonging to colourway v. `materialIds` (one
// variant index per slot) is what travels between models and stages; it may be
// shared with another garment, so it is cleared and refilled in place.
class Clothes;

class RandomMaterialControl : public hl::Component {
public:
    // The colourway ids `garment` shows (its own list, not a copy); null for none or no colourways.
    static std::shared_ptr<std::vector<int32_t>> IdsOf(const Clothes* garment);

    // One material slot's variants.
    struct MaterialControl {
        std::vector<hl::MaterialPtr> materials;
    };

    std::vector<MaterialControl> materialControls;  // in slot order; each slot has at least slot 0's count
    std::shared_ptr<std::vector<int32_t>> materialIds = std::make_shared<std::vector<int32_t>>();
    hl::Ref<hl::SkinnedMeshRenderer> skinnedMeshRenderer;  // without it every operation does nothing

    // Draws one colourway and shows it in every slot; appends its index once per slot.
    void SetRandomMat();
    // Shows the variants `materialIds` names (slots without a valid id keep what they show).
    void SetOriginalMat();
    // As SetOriginalMat, but an id list that does not fit the slots is first derived
    // again from what the garment shows.
    void SetRuntimeChangeMat();
    // Rebuilds `materialIds` from the shown materials: per slot the first variant shown
    // in any slot; a slot without a match appends nothing.
    void GetActiveMatId();

private:
    bool IdsFitSlots() const;
    void ShowIds();
};
