#include "content/RunwayHud.h"

#include "content/LevelCompletePanel.h"
#include "engine/ui/Text.h"
#include "game/ui/UIController.h"

namespace hl::content {

StageHud BuildRunwayHud() {
    StageHud stage = BuildStageHud();
    // The hall behind the runway is dark: the level label turns light to stay readable on it.
    if (Text* level = stage.ui.txtLevel.get()) level->color = hud::kWhite;
    BuildLevelCompletePanel(stage.ui, stage.canvas);
    BuildTransition(stage);
    return stage;
}

}  // namespace hl::content
