#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace hl {
class Collider;
}

namespace hl::app {

// Everything the bot reads of the game's own state, read-only, in one place: the
// pilots decide from these and never reach into a component's fields themselves.
struct GameReadout {
    static int Scene();                 // the build index of the active scene
    static int SceneLoads();            // scene loads so far; a change means a new scene
    static bool SceneBuilt(int scene);  // a builder is registered for this build index

    static int Level();                 // as the player sees it, from 1
    static int32_t Diamonds();
    static size_t HiredModels();        // in the registry
    static int32_t RunCash();           // the run's cash as the later stages show it
    static bool CanBuyUpgrade(const char* name);  // the named upgrade button is there and its diamonds pay

    static bool RunFailed();            // the failed panel is opening or open in this scene
    static bool Steerable();            // the runner walks and takes steering
    static bool StoppedAtGate();        // forward motion is off
    static std::optional<float> RunnerX();  // her world X, when there is a runner
    static float RunnerSpeed();         // forward, units per second; 0 without a runner
    static int32_t RunnerCash();
    static const Collider* RunnerBox(); // her live trigger box, if any
    struct GateTouch {
        uint64_t model = 0;             // the touched model's identity (its object handle)
        float z = 0;                    // where it stands along the track
        int32_t price = 0;              // its price tag
    };
    static std::optional<GateTouch> TouchedGateModel();  // the gate model she touched last in this run, if any

    static bool DressingRoomOpen();     // the dressing stage's controller is live
    // What the room shows, as its `dressing` snapshot section but without the garments' press
    // points; then, through one aimer a look, the entries with their points of the garments asked about.
    static nlohmann::json DressingRoomWithoutAims();
    static std::function<nlohmann::json(const nlohmann::json& listed)> DressingGarmentAimer();
    static bool GarmentInHand();        // a garment is held or still flying back

    static bool AdOnScreen();           // a full-screen ad is up: it takes every press
    static bool InterstitialOnScreen(); // the ad up is an interstitial (its control closes it once it may)

    static int32_t LevelPayOut();       // this scene's diamonds won (the jury's, multiplied once a claim paid)
};

}  // namespace hl::app
