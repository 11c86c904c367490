#include "engine/services/ReviewCard.h"

#include "engine/services/CardParts.h"
#include "engine/services/ReviewManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hl {
namespace {

using cards::Stretch;
using cards::UiChild;

constexpr glm::vec4 kShadeColor{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kCardColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTextColor{0.12f, 0.1f, 0.16f, 1.0f};
constexpr glm::vec4 kHintColor{0.45f, 0.42f, 0.5f, 1.0f};
constexpr glm::vec2 kCardSize{760.0f, 420.0f};
constexpr float kQuestionSize = 72.0f;
constexpr float kHintSize = 40.0f;
constexpr float kQuestionY = 50.0f;
constexpr float kHintY = -90.0f;

// A stretched label child lifted y canvas units from the centre of its parent.
Text& AddLine(Transform& parent, const char* name, std::string text, float size, glm::vec4 color, float y) {
    GameObject& object = UiChild(name, parent);
    auto& rect = *object.GetComponent<RectTransform>();
    Stretch(rect);
    rect.SetAnchoredPosition({0.0f, y});
    return cards::AddLabel(object, std::move(text), size, color);
}

}  // namespace

GameObject& ReviewCard::Create() {
    GameObject& root = GameObject::Create("ReviewCard");
    DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    ReviewCard& card = root.AddComponent<ReviewCard>();

    // The shade covers the screen, so the tap that closes the card reaches nothing below.
    GameObject& panel = UiChild("ReviewPanel", root.transform());
    Stretch(*panel.GetComponent<RectTransform>());
    panel.AddComponent<Image>().color = kShadeColor;
    Button& close = panel.AddComponent<Button>();
    close.pressedScale = 1.0f;
    close.AddListener([] { ReviewManager::Close(); });

    GameObject& body = UiChild("ReviewBody", panel.transform());
    body.GetComponent<RectTransform>()->sizeDelta = kCardSize;
    Image& plate = body.AddComponent<Image>();
    plate.shape = Shape::RoundedRect;
    plate.color = kCardColor;
    Text& question = AddLine(body.transform(), "ReviewQuestion", ReviewManager::kCardText, kQuestionSize, kTextColor, kQuestionY);
    AddLine(body.transform(), "ReviewHint", "Tap to close", kHintSize, kHintColor, kHintY);

    card.panel_ = Ref<GameObject>(&panel);
    card.question_ = Ref<Text>(&question);
    card.close_ = Ref<Button>(&close);
    panel.SetActive(false);
    return root;
}

bool ReviewCard::shown() const { return panel_ && panel_->activeSelf(); }

void ReviewCard::Awake() { ReviewManager::SetAutoClose(false); }

void ReviewCard::OnDestroy() { ReviewManager::SetAutoClose(true); }

void ReviewCard::LateUpdate() {
    const bool open = ReviewManager::cardOpen();
    if (GameObject* panel = panel_.get(); panel && panel->activeSelf() != open) panel->SetActive(open);
}

}  // namespace hl
