// libFuzzer target: remote_config.json of any bytes, then every kind of look-up.
#include "engine/services/RemoteConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = hl::fuzz::Scratch();
    hl::fuzz::WriteFile(dir / hl::RemoteConfig::kFileName, data, size);
    hl::RemoteConfig::Load(dir);
    // Each key goes through all five getters, whatever type the game reads it as, so mismatched
    // types get tried too.
    for (const char* key : {"ads_enabled", "interstitial_freq", "movement_speed", "x3_animation_speed"}) {
        hl::RemoteConfig::GetInt(key, 1);
        hl::RemoteConfig::GetBool(key, true);
        hl::RemoteConfig::GetFloat(key, 1.0f);
        // These defaults and upper bounds match the ones RemoteHandler passes for the ad gap and
        // movement speed.
        hl::RemoteConfig::GetPositiveInt(key, 30, 86400);
        hl::RemoteConfig::GetPositiveFloat(key, 2.8f, 20.0f);
    }
    return 0;
}
