#pragma once
#include <functional>

#include <nlohmann/json.hpp>

namespace hl::content {

// The snapshot's "dressing" section, while a dressing room is open:
//   accuracyRateMode, handedOver, partThreeStarted
//   models            per slot model in play, in slot order: name, slot, worn ids per
//                     category, forClothesId, accuracyRateIds (five target lists),
//                     maxCount, activeCount, score, and her drop point x, y
//   garmentsOnScreen  every worn garment that can be dragged: name, category, id, slot,
//                     and x, y where a press picks it (checked by a ray, clear of the
//                     controls; `hit` false when no point of it could be picked)
//   dropPoints        "bin" and each model in play by name: x, y, shown
//   doneBtn, shuffleBtn  anchored X, interactable, shown on screen, and x, y
// Points are in the input script's pixels (origin top left, y down).
nlohmann::json DressingSnapshot();
// The same without the garments' press points (no hit, x, y on them), which cost ray casts:
// for a reader that aims at a few garments only, through a DressingGarmentAimer.
nlohmann::json DressingSnapshotWithoutAims();
// Given a garment listed (slot, category, id) by the snapshot without aims, the full snapshot's
// entry for it in the room as it stands; null when it is no longer on screen.
using GarmentAimer = std::function<nlohmann::json(const nlohmann::json& garment)>;
// One aimer gathers the clothes layer's shapes at its first garment and aims at the rest with
// them: ask it within one look at the room, while nothing moves, and take a new one for the next.
GarmentAimer DressingGarmentAimer();
// Registers it as "dressing" (the dressing scene's builder does).
void RegisterDressingSnapshot();

}  // namespace hl::content
