/*
 * Turns each call into one record appended to the analytics log, all through a single helper that
 * builds the params.
 */
#include "engine/services/MakerClient.h"

#include "engine/services/AnalyticsLog.h"

namespace hl {
namespace {

void Send(std::string_view event, int32_t level) {
    AnalyticsLog::Params params = AnalyticsLog::Params::object();
    params["level"] = level;
    AnalyticsLog::Append(AnalyticsBackend::Maker, event, params);
}

}  // namespace

void MakerClient::LevelStarted(int32_t level) { Send("level_started", level); }
void MakerClient::LevelFailed(int32_t level) { Send("level_failed", level); }
void MakerClient::LevelCompleted(int32_t level) { Send("level_completed", level); }
// The name goes through unchecked, so "level_failed" here writes the same record as LevelFailed.
void MakerClient::CustomEvent(std::string_view name, int32_t level) { Send(name, level); }

}  // namespace hl
