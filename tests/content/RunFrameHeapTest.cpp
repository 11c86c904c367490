#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/HeapCounter.h"
#include "engine/services/Haptics.h"
#include "game/core/Sfx.h"
#include "game/core/AnotherModelManager.h"
#include "tests/support/RunStage.h"

namespace hl::content {
namespace {

using test::SmallTrack;

// What a stretch of the run meets, and how long after the tap the stretch lasts: past the
// meeting, the pop-up's or tag's life and a gate's fade.
struct RunStretch {
    const char* name;
    SmallTrack track;
    int32_t cash;
    float seconds;
    std::vector<std::pair<const char*, int32_t>> prices = {};  // set after the set-up
};

void PrintTo(const RunStretch& s, std::ostream* os) { *os << s.name; }

// The run in play makes nothing on the heap, whatever she meets: every frame from the one
// after the start tap on allocates nothing. The set-up (the scene's build and first frames,
// the tap) may allocate. Sanitizer builds keep their own allocator and count nothing.
class RunFrameHeapTest : public test::RunStage, public ::testing::WithParamInterface<RunStretch> {
protected:
    void SetUp() override {
        if (!HeapCounter::counting()) GTEST_SKIP() << "heap not counted in this build";
        RunStage::SetUp();
        Sfx::Load(false);  // the effects are made at launch
        // The test's own pulse recorder grows its list now, not when a hazard or hire pulses.
        for (int i = 0; i < kRecorderRoom; ++i) Haptics::Play(HapticKind::Selection);
        haptics.Clear();
    }
    static constexpr int kRecorderRoom = 64;
};

TEST_P(RunFrameHeapTest, EveryFrameOfTheRunInPlayAllocatesNothing) {
    const RunStretch& stretch = GetParam();
    GameManager::SessionStarted = true;
    GameManager::SetStartingMoney(stretch.cash);
    Load(stretch.track);
    for (const auto& [model, price] : stretch.prices) Price(model, price);
    TapToStart();
    const int frames = static_cast<int>(stretch.seconds / kDt);
    int64_t total = 0;
    std::string first;
    for (int i = 0; i < frames; ++i) {
        const int64_t before = HeapCounter::allocations();
        World::Get().Step(kDt);  // a frame as the headless loop runs it, sound included
        Input::EndFrame();
        Sfx::AfterFrame(kDt);
        const int64_t made = HeapCounter::allocations() - before;
        if (made > 0 && first.empty())
            first = "frame " + std::to_string(i) + " after the tap, her z " +
                    std::to_string(Runner().transform().position().z) + ": " + std::to_string(made);
        total += made;
    }
    EXPECT_EQ(total, 0) << "first at " << first;
}

INSTANTIATE_TEST_SUITE_P(
    Meetings, RunFrameHeapTest,
    ::testing::Values(RunStretch{"NotesInARow", SmallTrack(100, 40).Note(3, 20).Note(4, 20).Note(5, 20).Note(6, 20),
                                 50, 3.0f},
                      RunStretch{"Hazard", SmallTrack(100, 40).Hazard(4, 30), 50, 3.0f},
                      RunStretch{"HireAndPassTheGate", SmallTrack(10, 40).Gate(4, {0}).Gate(8, {0, 1.8f}), 50, 4.0f},
                      RunStretch{"PushedBackByAModelSheCannotAfford", SmallTrack(10, 40).Gate(4, {0, 1.8f}), 50, 3.0f,
                                 {{"Model 0.0", 500}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hl::content
