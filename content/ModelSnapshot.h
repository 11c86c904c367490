#pragma once
#include <nlohmann/json.hpp>

namespace hl::content {

// The snapshot's "models" section: every model object of the scene, shown or not, in
// creation order, with her price, the garments she wears per category (from the worn
// flags), her "pose" value and her body materials.
nlohmann::json ModelsSnapshot();
// Adds the section to the snapshot (once at start-up).
void RegisterModelSnapshot();

}  // namespace hl::content
