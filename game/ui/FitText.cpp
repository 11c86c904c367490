/*
 * Shrinks a label's font until its text fits the rectangle's width. Start records the built size
 * as the ceiling, and LateUpdate refits only when the text's length changes.
 */
#include "game/ui/FitText.h"

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void FitText::Start() {
    hl::Text* label = gameObject().GetComponent<hl::Text>();
    if (label == nullptr) return;
    largest_ = label->fontSize;
    // Measuring a long text once grows the shared measuring layout, so later fits reuse it.
    const std::string shown = label->text;
    label->text.assign(kRoom, '0');
    label->preferredSize();
    label->text = shown;
    Fit(*label);
}

void FitText::LateUpdate() {
    hl::Text* label = gameObject().GetComponent<hl::Text>();
    if (label != nullptr && label->text.size() != fittedLength_) Fit(*label);
}

void FitText::Fit(hl::Text& label) {
    fittedLength_ = label.text.size();
    ToWidth(label, largest_);
}

void FitText::ToWidth(hl::Text& label, float size) {
    // Measured at full size each time, so a text that got shorter can grow back.
    label.fontSize = size;
    const hl::RectTransform* rect = label.gameObject().GetComponent<hl::RectTransform>();
    const float room = rect ? rect->size().x : 0.0f;
    const float wide = label.preferredSize().x;
    // Width follows font size: 250 wide at size 40 in a room of 200 gives 32.
    if (room > 0.0f && wide > room) label.fontSize = size * room / wide;
}
