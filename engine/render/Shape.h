#pragma once

namespace hl {

// The outlines a flat graphic (a UI image or a world sprite) can take. Rect,
// RoundedRect and Circle fill the graphic's rectangle (Circle: the ellipse in
// it); the icons are drawn centred and fitted into it, keeping their proportions.
enum class Shape {
    Rect,
    RoundedRect,  // corners rounded by the graphic's corner radius
    Circle,
    Diamond,      // a cut gem
    CashNote,     // a banknote with a round seal
    CheckMark,
    Hand,         // a pointing hand (tutorials)
    Play,         // a video screen with a play triangle (rewarded videos)
    Pointer,      // a bold arrow pointing down (marks who the player is)
    Dress,        // a dress on a hanger
};

// How much of a flat graphic is shown (an image's fill amount): nothing cut, a
// horizontal or vertical part, or a pie sweeping around the centre.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left/Right; vertical: Bottom/Top; radial: the
// side the sweep starts from (Bottom, Right, Top, Left).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

}  // namespace hl
