#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace hl::test {

// Relative luminance of an 8-bit sRGB pixel, 0 (black) .. 1 (white), as legibility guides measure it.
inline float RelativeLuminance(const glm::ivec4& pixel) {
    const auto channel = [](int value) {
        const float c = static_cast<float>(value) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(pixel.r) + 0.7152f * channel(pixel.g) + 0.0722f * channel(pixel.b);
}

// How far apart two pixels read: 1 (the same) .. 21 (black on white). Body text wants 4.5 or more.
inline float ContrastRatio(const glm::ivec4& a, const glm::ivec4& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace hl::test
