/*
 * Checks where a haptic pulse goes: to the debug log by default, or to a HapticRecorder while one
 * is alive. Recorders nest by scope, the innermost taking the pulses and handing over to the outer
 * one when it is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/services/Haptics.h"
#include "tests/support/LogCapture.h"

using hl::HapticKind;
using hl::HapticRecorder;
using hl::Haptics;

namespace {

TEST(Haptics, OnDesktopAPulseIsOneDebugLineNamingItsKind) {
    LogCapture log;
    Haptics::Play(HapticKind::RigidImpact);
    Haptics::Play(HapticKind::Selection);
    EXPECT_EQ(log.text(), "debug: haptic: rigid impact\ndebug: haptic: selection\n");
}

TEST(Haptics, EveryKindHasItsOwnName) {
    const HapticKind kinds[] = {HapticKind::Selection,  HapticKind::Success,      HapticKind::Failure,
                                HapticKind::Warning,    HapticKind::SoftImpact,   HapticKind::MediumImpact,
                                HapticKind::RigidImpact, HapticKind::HeavyImpact};
    const char* names[] = {"selection",   "success",       "failure",      "warning",
                           "soft impact", "medium impact", "rigid impact", "heavy impact"};
    // Kinds and names are matched by position, so a new entry must go at the same index in both
    // arrays.
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(Haptics::Name(kinds[i]), names[i]);
}

TEST(Haptics, ARecorderTakesThePulsesInOrderAndNestedOnesGiveTheOuterOneBack) {
    LogCapture log;
    HapticRecorder outer;
    Haptics::Play(HapticKind::Warning);
    {
        HapticRecorder inner;
        Haptics::Play(HapticKind::SoftImpact);
        // Only the pulse played inside this block arrives here. The closing brace ends the inner
        // recorder, so the next Warning reaches the outer one.
        EXPECT_EQ(inner.pulses(), std::vector<HapticKind>{HapticKind::SoftImpact});
    }
    Haptics::Play(HapticKind::Warning);
    EXPECT_EQ(outer.pulses(), (std::vector<HapticKind>{HapticKind::Warning, HapticKind::Warning}));
    EXPECT_EQ(outer.Count(HapticKind::Warning), 2);
    EXPECT_EQ(outer.Count(HapticKind::SoftImpact), 0);
    EXPECT_EQ(log.lineCount(), 0);  // recorded, not logged
}

}  // namespace
