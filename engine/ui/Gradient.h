#pragma once
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

namespace hl {

// A colour ramp over 0..1 for meters and labels: colour keys at increasing times,
// blended linearly between neighbours.
struct Gradient {
    struct Key {
        float time = 0.0f;          // 0..1 along the ramp; keys are kept in increasing order
        glm::vec4 color{1.0f};      // linear RGBA
    };
    std::vector<Key> keys;          // none reads as white

    // The colour at `t` (clamped to 0..1): the first key's colour before it, the last's after it.
    glm::vec4 Evaluate(float t) const {
        if (keys.empty()) return glm::vec4(1.0f);
        t = std::clamp(t, 0.0f, 1.0f);
        if (t <= keys.front().time) return keys.front().color;
        for (size_t i = 1; i < keys.size(); ++i) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            if (t > b.time) continue;
            const float span = b.time - a.time;
            return span <= 0.0f ? b.color : glm::mix(a.color, b.color, (t - a.time) / span);
        }
        return keys.back().color;
    }
};

}  // namespace hl
