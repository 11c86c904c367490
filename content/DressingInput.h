#pragma once
#include <glm/glm.hpp>

#include "engine/runtime/Transform.h"

class GarbageControl;
class TouchHandler;
class TutorialForPart2;

namespace hl::content {

// Where the dressing room's garment input meets the room: the bin's place, the point
// of view the drag is measured from (the room's camera pose and its vertical field of
// view) and the depth of the models' row, so a dragged copy keeps under the finger.
struct DressingInputLayout {
    glm::vec3 binPosition{2.0f, 0.55f, 0.0f};  // world; in the models' row, clear of them on screen
    glm::vec3 viewPosition{0.0f, 1.2f, -5.0f};
    glm::vec3 viewForward{0.0f, 0.0f, 1.0f};
    float fieldOfView = 60.0f;                  // degrees, vertical
    float modelsZ = 0.0f;                       // world z of the models' row
    // The first-level tutorial's hand shows a garment dragged from one model to the next: the
    // world points its fingertip glides between (the first model's top, the next model's).
    glm::vec3 handFrom{-0.5f, 1.25f, 0.0f};
    glm::vec3 handTo{0.5f, 1.25f, 0.0f};
};

struct DressingInput {
    TouchHandler* touch = nullptr;
    GarbageControl* bin = nullptr;
    TutorialForPart2* tutorial = nullptr;
};

// The dressing room's garment input, built in this order:
//   "Garbage"           the bin: GarbageControl, SpriteRenderer, BoxCollider, tag "Garbage",
//                       on the drop-target layer; hidden until the room shows it
//   "DressingTutorial"  screen canvas under the HUD: TutorialForPart2 with "tutorialTxt",
//                       "tapToChoose", the hand's poses "handStart" and "handEnd" (its fingertip
//                       on the layout's handFrom and handTo as the room's view shows them) and the hand
//                       "tutorialHand" (hidden, transparent); the pointer hand "hand2d" (hidden)
//   "HandMarker"        the world hand marker
//   "TouchHandler"      TouchHandler: picks on the garment layer, drops on the drop-target layer
// The room takes the bin as its `garbage`. Registers the snapshot's "garmentInput".
DressingInput BuildDressingInput(const DressingInputLayout& layout);

// Drag-copy movement per unit of pointer movement in viewport fractions: the width and
// height of the view at the models' row, for a screen of the current size.
glm::vec2 DragSensitivity(const DressingInputLayout& layout);

}  // namespace hl::content
