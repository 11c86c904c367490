#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace hl {

class Graphic;

// A clickable UI control. The pointer pressed and released over the topmost
// graphic of this button (or its children) clicks it, if it is interactable then.
// Feedback while held: the subtree is drawn scaled by pressedScale about the pivot
// and its graphics tinted by pressedColor; a button that is not interactable is
// drawn tinted by disabledColor.
class Button : public Component {
public:
    bool interactable = true;
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};   // multiplied into the subtree while held
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // multiplied in while not interactable
    float pressedScale = 0.94f;                           // drawn size while held
    Event onClick;                                        // raised on each click
    static inline Event anyClicked;                       // raised before onClick on every button's click

    // Subscribes a click handler; returns the token for onClick.Remove.
    Event::Token AddListener(std::function<void()> handler) { return onClick.Subscribe(std::move(handler)); }
    // The flag, and every fade group above allowing interaction.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    // Raises onClick if active and interactable (what a real click does on release).
    void Click();

    void OnDisable() override { pressed_ = false; }

private:
    friend class UiEventSystem;
    bool pressed_ = false;
};

}  // namespace hl
