/*
 * Runs the coin flight as one routine over the object's children. AnimateCoinsTo settles the
 * target, then AnimateCoins scatters the coins one by one, waits a frame and sends them off one
 * per frame. The routine does not wait for a coin's tween to finish, so the flights overlap.
 */
#include "game/ui/CoinAnimator.h"

#include <vector>

#include "engine/runtime/Random.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/core/Sfx.h"
#include "game/ui/UIController.h"

void CoinAnimator::AnimateCoinsTo(hl::GameObject* to, bool b) {
    // A target already set wins over `to`, and one picked here is kept for later calls.
    if (!target && to != nullptr) {
        target = to;
    } else if (!target) {
        if (const UIController* ui = UIController::instance.get()) target = ui->imgDiamondBar;
    }
    fasterAnimated = b;
    StartRoutine(AnimateCoins());
}

hl::Routine CoinAnimator::AnimateCoins() {
    // The list is taken once and held as Refs, because a coin may be destroyed during the waits;
    // it is then skipped.
    std::vector<hl::Ref<hl::GameObject>> coins;
    for (hl::Transform* child : transform().children()) coins.emplace_back(&child->gameObject());
    for (const hl::Ref<hl::GameObject>& coin : coins) {
        hl::Haptics::Play(hl::HapticKind::RigidImpact);
        Sfx::Play(SfxCue::Coins);
        if (hl::GameObject* c = coin.get()) AnimateSingleCoin(c->transform());
        co_await hl::WaitForSeconds{kBetweenBursts};
    }
    co_await hl::NextFrame{};
    for (const hl::Ref<hl::GameObject>& coin : coins) {
        if (hl::GameObject* c = coin.get()) FlyIn(c->transform());
        co_await hl::NextFrame{};
    }
}

void CoinAnimator::AnimateSingleCoin(hl::Transform& t) {
    hl::tween::Scale(t, 1.0f, kBurstScaleSeconds);
    const float x = hl::Random::Range(-kBurstSpread, kBurstSpread);
    const float y = hl::Random::Range(-kBurstSpread, kBurstSpread);
    hl::tween::Move(t, t.position() + glm::vec3(x, y, 0.0f), kBurstMoveSeconds).SetEase(hl::Ease::InOutSine);
}

// A coin without a target to fly to stays where its burst left it.
void CoinAnimator::FlyIn(hl::Transform& coin) {
    const hl::GameObject* to = target.get();
    if (to == nullptr) return;
    hl::tween::Scale(coin, kFlyScale, kFlySeconds).SetEase(hl::Ease::InOutSine);
    hl::Transform* c = &coin;
    hl::tween::Move(coin, to->transform().position(), kFlySeconds).SetEase(hl::Ease::InOutSine).OnComplete([c] {
        hl::Haptics::Play(hl::HapticKind::RigidImpact);
        // Hidden at scale 0 and back at its parent's origin, the coin can burst again:
        // AnimateSingleCoin grows it to 1.
        c->SetLocalScale(glm::vec3(0.0f));
        c->SetLocalPosition(glm::vec3(0.0f));
    });
}
