#pragma once
#include <glm/glm.hpp>

#include "engine/runtime/Component.h"

namespace hl {

// The root of a UI tree. A screen canvas draws over the cameras' image; its
// rectangle is the screen in canvas units, scaled from a reference resolution:
//   scaleFactor = (Screen.width / ref.x)^(1 − match) × (Screen.height / ref.y)^match
// (the geometric blend of the width and height ratios; match 0 follows the width,
// 1 the height, the default 0.5 both). One canvas unit is scaleFactor pixels; the
// canvas keeps its Transform at the screen centre scaled by scaleFactor, so UI world
// positions are screen pixels. A world canvas is placed by its own Transform, its
// rectangle worldSize canvas units big (scale the Transform to size it in the world);
// it is drawn by the cameras, depth-tested, with the other transparent things.
class GameObject;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};  // a new canvas's referenceResolution
    static constexpr float kMatchWidthOrHeight = 0.5f;                   // a new canvas's matchWidthOrHeight

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;                          // screen canvases draw in rising order (ties: creation order)
    glm::vec2 referenceResolution = kReferenceResolution;  // pixels the layout is designed for
    float matchWidthOrHeight = kMatchWidthOrHeight;        // 0: scale with the width, 1: with the height
    glm::vec2 worldSize{100.0f};                   // world canvases: the rectangle in canvas units

    float scaleFactor() const;  // screen pixels per canvas unit (1 for world canvases)
    // A screen canvas's scaleFactor with these settings on a screen of `screen` pixels; lets a scene
    // builder place the world around a layout before the canvas exists.
    static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference = kReferenceResolution,
                                float match = kMatchWidthOrHeight);
    glm::vec2 size() const;     // the canvas rectangle in canvas units
    bool isScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    // No canvas above it. A canvas inside another is laid out like any RectTransform.
    bool isRootCanvas() const;
    // The root canvas `object` is drawn on, or null.
    static Canvas* RootOf(const GameObject& object);

    // Places the canvas (screen canvases) and every RectTransform under it, parents first.
    void Layout() const;

    void Awake() override;

private:
    static void LayoutChildren(const Transform& t, bool parentPlaced);
};

}  // namespace hl
