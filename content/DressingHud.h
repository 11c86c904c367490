#pragma once

class Part2Controller;
class UIController;

namespace hl::content {

// The dressing room's two buttons, on a screen canvas "DressingHud" drawn below the
// stage HUD (so the transition cover passes over them), each in a dock scaled so that
// the room's slide positions (anchored X 7.7 in view, 223 out) are screen-sized:
//   "DoneDock" > "doneBtn"         bottom right; UIController::GoPartThree; ui.doneBtn
//   "ShuffleDock" > "shuffleBtn"   bottom left; Part2Controller::Shuffle; ui.shuffleBtn, room.shuffleBtn
// Both start out of view.
void BuildDressingButtons(UIController& ui, Part2Controller& room);

}  // namespace hl::content
