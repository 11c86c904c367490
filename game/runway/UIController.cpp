/*
 * Opens the level-complete panel and starts its animation with the session's diamonds, or 0
 * without a session. The fade is skipped if the panel has no CanvasGroup; without a panel nothing
 * happens.
 */
#include "game/ui/UIController.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameManager.h"
#include "game/ui/LevelCompleted.h"

void UIController::LevelCompletedShow() {
    LevelCompleted* panel = levelCompleted.get();
    if (panel == nullptr) return;
    panel->gameObject().SetActive(true);
    if (hl::CanvasGroup* group = panel->gameObject().GetComponent<hl::CanvasGroup>())
        hl::tween::Fade(*group, 1.0f, kLevelCompletedFadeSeconds);
    const GameManager* session = GameManager::instance.get();
    panel->StartAnimated(session != nullptr ? session->currentDiamond : 0);
}
