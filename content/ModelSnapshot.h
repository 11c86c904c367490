#pragma once
#include <nlohmann/json.hpp>

class AnotherModel;

namespace hl::content {

// The garment ids a model wears, per category key (from the worn flags; a garment
// listed twice counts at its first position).
nlohmann::json WornGarments(const AnotherModel& model);
// A model's forClothesId record as its six id lists, or null when she has none.
nlohmann::json ForClothesIdJson(const AnotherModel& model);

// The snapshot's "models" section: every model object of the scene, shown or not, in
// creation order, with her price, the garments she wears per category (from the worn
// flags), her "pose" value and her body materials.
nlohmann::json ModelsSnapshot();
// Adds the section to the snapshot (once at start-up).
void RegisterModelSnapshot();

}  // namespace hl::content
