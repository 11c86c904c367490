#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/Ref.h"

namespace hl {

class Button;
class Canvas;
class GameObject;
class Graphic;

// Lays out the UI, walks it in drawing order and turns the primary pointer into
// button clicks. Headless: all of this is geometry and needs no GL.
class UiEventSystem {
public:
    // A graphic as the walk meets it, back to front.
    struct Item {
        const Graphic* graphic = nullptr;
        glm::mat4 world{1.0f};      // object to world (screen pixels on a screen canvas)
        glm::mat4 drawWorld{1.0f};  // the same with press feedback scaling
        glm::vec4 tint{1.0f};       // button feedback colour; alpha = colour alpha × fade groups
        bool blocksClicks = false;  // a raycast target, visible, with no group letting clicks through
    };

    // Once per process (canvases call it on waking): registers the pointer handling (before
    // Update each frame) and the locator that lets input scripts click UI objects by name.
    static void Install();
    // Forgets a held button (World reset, tests).
    static void Reset();

    // Active root canvases: screen ones in drawing order (sortingOrder, then creation), or world ones.
    static std::vector<Canvas*> RootCanvases(bool screenSpace);
    static void RootCanvases(bool screenSpace, std::vector<Canvas*>& out);  // the same into `out`, cleared first
    // Lays out `canvas` and lists its visible graphics in drawing order.
    static std::vector<Item> Collect(Canvas& canvas);
    static void Collect(Canvas& canvas, std::vector<Item>& out);  // the same into `out`, cleared first

    // The topmost graphic taking clicks at a screen pixel, over every screen canvas; null if none.
    static const Graphic* GraphicAt(const glm::vec2& screen);
    // The button that a press at this pixel would press: the topmost graphic's button, if any.
    static Button* ButtonAt(const glm::vec2& screen);
    // Where a click on `object` lands: the screen centre of its rectangle if it is on a screen canvas.
    static std::optional<glm::vec2> ScreenCenter(const GameObject& object);
    // One frame of pointer handling: press on down, click on release over the same button.
    static void ProcessPointer();

private:
    static inline Ref<Button> held_;
};

}  // namespace hl
