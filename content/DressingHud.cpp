#include "content/DressingHud.h"

namespace hl::content {

StageHud BuildDressingHud() {
    const StageHud stage = BuildStageHud();
    BuildTransition(stage);
    return stage;
}

}  // namespace hl::content
