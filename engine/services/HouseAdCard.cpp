#include "engine/services/HouseAdCard.h"

#include <cmath>
#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/services/CardParts.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hl {
namespace {

using cards::AddLabel;
using cards::Stretch;
using cards::UiChild;

constexpr glm::vec4 kPanelColor{0.07f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCloseColor{0.92f, 0.92f, 0.92f, 1.0f};
constexpr glm::vec4 kCloseTextColor{0.07f, 0.07f, 0.09f, 1.0f};
constexpr float kTitleSize = 96.0f;
constexpr float kCountdownSize = 160.0f;
constexpr float kCloseLabelSize = 56.0f;
constexpr glm::vec2 kCloseSize{260.0f, 120.0f};
constexpr glm::vec2 kCloseInset{-170.0f, -110.0f};  // from the top-right corner, canvas units

// The countdown as whole seconds still to wait; empty once there is nothing to wait for.
std::string CountdownText(const HouseAdNetwork& network) {
    const double left = network.secondsLeft();
    return left > 0.0 ? std::to_string(static_cast<int>(std::ceil(left))) : std::string();
}

}  // namespace

GameObject& HouseAdCard::Create() {
    GameObject& root = GameObject::Create("HouseAdCard");
    DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    HouseAdCard& card = root.AddComponent<HouseAdCard>();

    GameObject& panel = UiChild("AdPanel", root.transform());
    Stretch(*panel.GetComponent<RectTransform>());
    panel.AddComponent<Image>().color = kPanelColor;  // also keeps clicks from the game below

    GameObject& title = UiChild("AdTitle", panel.transform());
    Stretch(*title.GetComponent<RectTransform>());
    title.GetComponent<RectTransform>()->SetAnchoredPosition(glm::vec2(0.0f, 240.0f));
    Text& titleText = AddLabel(title, "Advertisement", kTitleSize, kTextColor);

    GameObject& countdown = UiChild("AdCountdown", panel.transform());
    Stretch(*countdown.GetComponent<RectTransform>());
    Text& countdownText = AddLabel(countdown, "", kCountdownSize, kTextColor);

    GameObject& close = UiChild("AdClose", panel.transform());
    RectTransform& closeRect = *close.GetComponent<RectTransform>();
    closeRect.SetAnchors(glm::vec2(1.0f), glm::vec2(1.0f));
    closeRect.sizeDelta = kCloseSize;
    closeRect.SetAnchoredPosition(kCloseInset);
    Image& closeImage = close.AddComponent<Image>();
    closeImage.shape = Shape::RoundedRect;
    closeImage.color = kCloseColor;
    Button& closeButton = close.AddComponent<Button>();
    closeButton.AddListener([] { HouseAdNetwork::Get().Close(); });
    GameObject& closeLabel = UiChild("AdCloseLabel", close.transform());
    Stretch(*closeLabel.GetComponent<RectTransform>());
    AddLabel(closeLabel, "Close", kCloseLabelSize, kCloseTextColor);

    card.panel_ = Ref<GameObject>(&panel);
    card.title_ = Ref<Text>(&titleText);
    card.countdown_ = Ref<Text>(&countdownText);
    card.close_ = Ref<Button>(&closeButton);
    panel.SetActive(false);
    return root;
}

bool HouseAdCard::shown() const { return panel_ && panel_->activeSelf(); }

void HouseAdCard::Awake() { HouseAdNetwork::Get().SetAutoClose(false); }

void HouseAdCard::OnDestroy() { HouseAdNetwork::Get().SetAutoClose(true); }

void HouseAdCard::LateUpdate() {
    const HouseAdNetwork& network = HouseAdNetwork::Get();
    if (GameObject* panel = panel_.get(); panel && panel->activeSelf() != network.showing()) panel->SetActive(network.showing());
    if (!network.showing()) return;
    if (Text* countdown = countdown_.get()) countdown->text = CountdownText(network);
    if (Button* close = close_.get()) close->interactable = network.closable();
}

}  // namespace hl
