/*
 * Passes the token straight to AnalyticsLog::Append, whose default argument supplies the empty
 * parameters.
 */
#include "engine/services/AttributionTracker.h"

#include "engine/services/AnalyticsLog.h"

namespace hl {

void AttributionTracker::TrackEvent(std::string_view token) { AnalyticsLog::Append(AnalyticsBackend::Tracker, token); }

}  // namespace hl
