/*
 * Builds the shared counters first, because the panel needs their controller and canvas, then the
 * cover.
 */
#include "content/RunwayHud.h"

#include "content/LevelCompletePanel.h"

namespace hl::content {

StageHud BuildRunwayHud() {
    StageHud stage = BuildStageHud();
    BuildLevelCompletePanel(stage.ui, stage.canvas);
    BuildTransition(stage);
    return stage;
}

}  // namespace hl::content
