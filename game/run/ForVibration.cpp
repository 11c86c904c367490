/*
 * Plays one rigid-impact haptic per call, and nothing while isActive is false.
 */
#include "game/run/ForVibration.h"

#include "engine/services/Haptics.h"

void ForVibration::PlayVibrate() {
    if (isActive) hl::Haptics::Play(hl::HapticKind::RigidImpact);
}
