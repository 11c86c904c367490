/*
 * Calls both content accessors for their loading alone, dropping the results.
 */
#include "content/ContentCheck.h"

#include "content/GarmentCatalogue.h"
#include "content/RunContent.h"

namespace hl::content {

void CheckContent() {
    GarmentCatalogue::Default();
    RunContent::Get();
}

}  // namespace hl::content
