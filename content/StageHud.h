#pragma once
#include <glm/glm.hpp>

#include "engine/render/Shape.h"
#include "engine/runtime/GameObject.h"

class UIController;

namespace hl {
class Image;
}

namespace hl::content {

// Colours and anchors the stages' screen layers share.
namespace hud {
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kInk{0.16f, 0.1f, 0.22f, 1.0f};
inline const glm::vec4 kPink{1.0f, 0.45f, 0.68f, 1.0f};
inline const glm::vec4 kCashGreen{0.3f, 0.8f, 0.42f, 1.0f};
inline const glm::vec4 kDiamondBlue{0.42f, 0.82f, 1.0f, 1.0f};
inline const glm::vec4 kVideoOrange{1.0f, 0.62f, 0.2f, 1.0f};  // controls that play a rewarded video
inline const glm::vec4 kHintPlate{kInk.r, kInk.g, kInk.b, 0.85f};  // under white hints, so they read over any background
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottomCentre{0.5f, 0.0f};

// An icon of `size` whose centre is `at` from its parent's left middle.
Image& Icon(const char* name, Transform& parent, Shape shape, const glm::vec4& colour, glm::vec2 at, glm::vec2 size);
}  // namespace hud

// What every stage's screen layer has: a screen canvas "HUD" with the UIController and
//   "CashUi" > "txtMoney"   the cash label, top left (its plate is what the runner pulses)
//   "txtLevel"              "Level N", top centre
//   "DiamondUi" > "diamondTxt", icon "imgDiamondBar", top right
// A stage builder adds its own screens under `canvas`, then calls BuildTransition.
struct StageHud {
    UIController& ui;
    Transform& canvas;
    GameObject& cashPlate;  // "CashUi"
};
StageHud BuildStageHud();
// "soundToggle", the mute switch under the diamonds, over the stage's own screens; then
// "Transition", the cover, placed covering: created last so it lies over everything;
// the controller's start slides it out to the right.
void BuildTransition(const StageHud& stage);
// "BootCover", a screen canvas holding only the cover, as it stands over a stage before sliding
// out: the boot scene's one frame shows it, so the launch opens on the cover, not a black screen.
void BuildBootCover();

}  // namespace hl::content
