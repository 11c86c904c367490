/*
 * Starts the analytics backend and relays ad impressions to it from the first instance to wake.
 * Awake claims the slot, launches the dependency check and subscribes to the ad network; OnDestroy
 * undoes the subscription. The two paths are independent, so an impression is forwarded without
 * waiting for the check.
 */
#include "game/services/AnalyticsBootstrap.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/services/GeneralAnalytics.h"

using hl::DependencyStatus;
using hl::GeneralAnalytics;

void AnalyticsBootstrap::Awake() {
    // A losing copy leaves here with its token still 0, so impressions are not logged once per
    // copy.
    if (!ClaimInstance()) return;
    StartGeneralBackend();
    impressionToken_ = hl::HouseAdNetwork::Get().onImpressionSuccess.Subscribe(&ForwardImpression);
}

void AnalyticsBootstrap::OnDestroy() {
    hl::HouseAdNetwork::Get().onImpressionSuccess.Remove(impressionToken_);
}

// The completion runs on the check's worker thread: it may only call the backend.
void AnalyticsBootstrap::StartGeneralBackend() {
    GeneralAnalytics::Get().CheckAndFixDependenciesAsync([](DependencyStatus status) {
        GeneralAnalytics& backend = GeneralAnalytics::Get();
        // Collection is switched on whatever the status; the default app is requested only when
        // the dependencies resolved.
        backend.EnableAnalyticsCollection();
        if (status == DependencyStatus::Available)
            backend.GetDefaultApp();
        else
            hl::Log::Error("Could not resolve all analytics dependencies: {}", hl::DependencyStatusName(status));
    });
}

void AnalyticsBootstrap::ForwardImpression(const hl::ImpressionData& impression) {
    const std::vector<hl::AnalyticsParameter> parameters = {
        {"ad_platform", kAdPlatform},
        {"ad_source", impression.adNetwork},
        {"ad_unit_name", impression.adUnit},
        {"ad_format", impression.instanceName},
        {"value", impression.revenue},
        {"currency", kCurrency},
        {"precision", impression.precision},
    };
    GeneralAnalytics& backend = GeneralAnalytics::Get();
    backend.LogEvent("ad_impression", parameters);
    backend.LogEvent("custom_ad_impression", parameters);
}
