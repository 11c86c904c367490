#pragma once
#include <vector>

#include "engine/runtime/GameObject.h"

class Juri;

namespace hl::content {

// The runway's jury behind its table at the far end of the catwalk, facing down it:
//   "Juror<i>"              Juri, the look (content/DesignerLook.h) and a FullBodyIK on both arms
//     "Board"               the score board standing on the table beside her
//     "HandTargets"         scaled down, so the targets' lift of 3 local units is a short reach
//       "LeftHandTarget"    with "BoardAtHand" (hidden, a world canvas with the score "Score")
//       "RightHandTarget"
// Returns the members in seating order, left to right as the catwalk sees them.
std::vector<Juri*> BuildJury();

// The view of the jury from the catwalk's far end, off until the show ("JuryCam").
GameObject& BuildJuryCamera();

}  // namespace hl::content
