#pragma once
#include <string>
#include <utility>

namespace hl::app {

// What a stage's pilot tells the bot's driver after a frame of play.
struct PilotReport {
    enum class Kind {
        Playing,     // nothing to tell yet
        Failed,      // the run failed (`detail`: how); the driver decides whether to retry
        Finished,    // the stage was played through (`detail`: for the level's line, if any); its scene hands over next
        CannotGoOn,  // nothing more can be played here (`detail`: why)
    };
    Kind kind = Kind::Playing;
    std::string detail;
    bool levelLineFirst = false;  // CannotGoOn: the level's line so far is said before stopping

    static PilotReport Failed(std::string how) { return {Kind::Failed, std::move(how), false}; }
    static PilotReport Finished(std::string said = {}) { return {Kind::Finished, std::move(said), false}; }
    static PilotReport CannotGoOn(std::string why, bool levelLineFirst = false) {
        return {Kind::CannotGoOn, std::move(why), levelLineFirst};
    }
};

}  // namespace hl::app
