/*
 * Lays out icon, gap and letters as one centred row, redone only when the text's length or font
 * size changes.
 */
#include "game/ui/LeadingIcon.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void LeadingIcon::LateUpdate() {
    const hl::Text* label = gameObject().GetComponent<hl::Text>();
    hl::RectTransform* own = gameObject().GetComponent<hl::RectTransform>();
    hl::RectTransform* mark = icon.get();
    if (label == nullptr || own == nullptr || mark == nullptr) return;
    if (label->text.size() == laidOutLength_ && label->fontSize == laidOutSize_) return;
    laidOutLength_ = label->text.size();
    laidOutSize_ = label->fontSize;
    const float letters = label->preferredSize().x, iconWidth = mark->size().x;
    const float row = iconWidth + gap + letters;
    // Both positions are centres: icon 40, gap 14 and letters 146 make a row of 200, so the icon
    // goes to -80 and the label to 27.
    mark->SetAnchoredPosition({(iconWidth - row) * 0.5f, mark->anchoredPosition().y});
    own->SetAnchoredPosition({(row - letters) * 0.5f, own->anchoredPosition().y});
}
