#pragma once
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace hl {
class MeshRenderer;
class Text;
}  // namespace hl

// Dims a gate's door, prize tags and label once the runner has passed it, so the
// gates still ahead stand out. Fades once, even if she is pushed back behind it.
class HideAfterPlayer : public hl::Component {
public:
    static constexpr float kDefaultOffset = -1.0f;
    static constexpr float kFadedAlpha = 0.2f;
    static constexpr float kFadeSeconds = 0.5f;

    float offset = kDefaultOffset;  // added to the runner's Z in the passed test
    bool notAgain = false;          // the fade has run
    hl::Ref<hl::MeshRenderer> door;
    std::vector<hl::Ref<hl::MeshRenderer>> tagPrizeList;
    hl::Ref<hl::Text> txt;

    void Start() override;
    void Update() override;

private:
    void Fade();
    template <class Visit> void ForEachRenderer(Visit&& visit);
};
