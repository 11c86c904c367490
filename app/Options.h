#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/BalanceCommand.h"

namespace hl::app {

// `hemline prefs ACTION [KEY [VALUE]]`.
struct PrefsRequest {
    enum class Action { None, List, Get, Set, Delete };
    Action action = Action::None;
    std::string key;
    std::string value;
};

// Everything the command line says, after validation.
struct Options {
    static constexpr double kHeadlessFixedDt = 1.0 / 60.0;  // seconds per frame when headless and no --fixed-dt

    bool headless = false;
    std::optional<double> seconds;      // unscaled seconds to run
    std::optional<int64_t> frames;      // frames to run
    std::optional<double> fixedDt;      // seconds per frame
    std::filesystem::path dataDir;      // saves, remote config, analytics log
    std::filesystem::path contentDir;   // --content-dir: the content folder; empty to look it up
    std::filesystem::path script;       // input script; empty for none
    std::filesystem::path snapshot;     // snapshot written when the run ends; empty for none
    double clockOffsetSeconds = 0;      // shift of the local wall clock
    std::optional<int64_t> clockAtTicks;  // --clock-at: the local clock starts here and runs with unscaled time
    std::vector<std::pair<std::string, std::string>> remote;  // --remote KEY=VALUE, in the order given
    std::string ads = "fill";           // house-ad network mode
    std::string logLevel = "warn";
    bool mute = false;                  // --mute: no sound this run (the save's choice is kept)
    bool stats = false;                 // --stats: per-phase frame times and allocations per frame, printed at exit
    std::filesystem::path recordAudio;  // --record-audio: a .wav of what the mixer plays; empty for none

    bool autoplay = false;              // the bot plays (headless)
    std::optional<int> levels;          // levels the bot plays; 1 when not given
    std::string reward = "collect";     // the bot's reward: "collect" it, or "claim" it through the video
    std::string upgrades = "none";      // the bot's upgrades between levels: "none", or "buy" what it can afford

    // Accepted now, built later.
    std::filesystem::path screenshot;
    std::optional<double> screenshotAt;  // game seconds
    std::optional<glm::ivec2> size;      // window or offscreen size in pixels
    std::optional<double> renderScale;
    std::filesystem::path clip;          // --clip: a folder for a clip of window screenshots; empty for none
    double clipEvery = 0.5;              // --clip-every: unscaled seconds between its frames

    PrefsRequest prefs;
    BalanceRequest balance;

    double headlessFixedDt() const { return fixedDt.value_or(kHeadlessFixedDt); }
};

}  // namespace hl::app
