#include "game/run/MovePath.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace {
constexpr size_t kTargetMarker = 1;
}  // namespace

void MovePath::Start() {
    const size_t count = std::min(pathObjects.size(), kMaxMarkers);
    for (size_t i = 0; i < count; ++i)
        if (const hl::GameObject* marker = pathObjects[i].get()) path[i] = marker->transform().localPosition();
    // Without its target marker the object has nowhere to go and stays put.
    if (count <= kTargetMarker || !pathObjects[kTargetMarker]) return;
    hl::tween::LocalMove(transform(), path[kTargetMarker], kLegSeconds)
        .SetEase(hl::Ease::InOutSine)
        .SetLoops(-1, oneWay ? hl::LoopType::Restart : hl::LoopType::Yoyo);
}
