/*
 * Gives each of two service components an object of its own, so a scene builder can bring one up
 * with a single call.
 */
#include "content/ServiceObjects.h"

#include "game/services/AdsManager.h"
#include "game/services/AnalyticsBootstrap.h"

hl::GameObject& BuildAdsManager() {
    hl::GameObject& object = hl::GameObject::Create("AdsManager");
    object.AddComponent<AdsManager>();
    return object;
}

hl::GameObject& BuildAnalyticsBootstrap() {
    hl::GameObject& object = hl::GameObject::Create("AnalyticsBootstrap");
    object.AddComponent<AnalyticsBootstrap>();
    return object;
}
