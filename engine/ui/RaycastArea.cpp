/*
 * Gives the pure virtual Draw an empty body, adding no quads.
 */
#include "engine/ui/RaycastArea.h"

namespace hl {

void RaycastArea::Draw(ShapeBatch&, const glm::mat4&, const glm::vec4&) const {}

}  // namespace hl
