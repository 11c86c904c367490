#pragma once
#include "engine/runtime/GameObject.h"

// A stage scene's ad facade: an "AdsManager" object with its component.
hl::GameObject& BuildAdsManager();
// The persisting analytics start-up; the boot scene brings it up. A second copy
// removes itself on wake.
hl::GameObject& BuildAnalyticsBootstrap();
