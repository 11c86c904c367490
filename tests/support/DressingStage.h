#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Snapshot.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Time.h"
#include "game/core/AnotherModel.h"
#include "game/dressing/DressingStageController.h"
#include "tests/support/RunStage.h"

namespace hl::test {

// The run stage played on into the real dressing room, which the cases drive through
// input-script lines aimed with the snapshot's points. The local clock starts on a fixed
// day and runs with the unscaled time played, so the gaps between interstitials and the
// offline income count the game's time, not the machine's.
class DressingStage : public RunStage {
protected:
    using Json = nlohmann::json;

    static constexpr int64_t kClockStart = 639'000'000'000'000'000;  // some day in 2025, in ticks

    void SetUp() override {
        RunStage::SetUp();
        LocalClock::SetSource([] {
            return kClockStart + static_cast<int64_t>(Time::unscaledTimeAsDouble() * LocalClock::kTicksPerSecond);
        });
    }

    static Part2Controller& Room() { return *Part2Controller::instance; }
    static AnotherModel& Slot(size_t i) { return *Room().listOfAllActiveModels[i]; }

    static Json Snap() { return app::Snapshot::Build(); }
    static Json PointOf(const Json& entry) { return Json::array({entry["x"], entry["y"]}); }

    // Script lines for a drag from `from` to `to`, starting at `t`: press, a few moves, release.
    static std::vector<Json> DragLines(const Json& from, const Json& to, double t) {
        std::vector<Json> lines{{{"t", t}, {"down", from}}};
        for (int i = 1; i <= kDragMoves; ++i) {
            const double f = static_cast<double>(i) / kDragMoves;
            const Json at = Json::array({from[0].get<double>() + (to[0].get<double>() - from[0].get<double>()) * f,
                                         from[1].get<double>() + (to[1].get<double>() - from[1].get<double>()) * f});
            lines.push_back({{"t", t + kDragStep * i}, {"move", at}});
        }
        lines.push_back({{"t", t + kDragStep * (kDragMoves + 1)}, {"up", true}});
        return lines;
    }
    static constexpr int kDragMoves = 6;
    static constexpr double kDragStep = 0.05;  // seconds between a drag's lines
};

}  // namespace hl::test
