#pragma once

namespace hl {

// Shape of a tween over its duration: maps the elapsed fraction t in [0, 1] to the
// fraction of the change applied. Every ease gives 0 at t = 0 and exactly 1 at t = 1.
enum class Ease {
    Linear,      // t
    InOutSine,   // slow start and end, half a cosine wave
    InQuad,      // t²: starts slow, arrives fast (takes no overshoot parameter)
    OutQuad,     // 1 − (1 − t)²: starts fast, settles; the default ease
    OutElastic,  // overshoots the end and rings down around it (peaks above 1 near t = 0.1)
};

// The ease of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Value of `ease` at fraction `t`; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace hl
