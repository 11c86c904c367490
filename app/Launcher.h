#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace hl::app {

// Runs what the command line asked for: the prefs command, a headless run or the window.
class Launcher {
public:
    // Returns the process exit code; errors are one line on `err`.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);

    // Applies the launch settings, opens the save, registers the scenes and asks for the
    // boot scene; the first frame of either loop loads it.
    static void StartGame(const Options& options);
    // Destroys every object (their OnDestroy runs), then closes the analytics log and the save; call when a loop ends.
    static void StopGame();

    // Plays in a window until the player closes it (close button or Esc), or with --autoplay
    // until the bot is done; without a display, says so in one line (exit 1).
    static int RunWindow(const Options& options, std::ostream& out, std::ostream& err);

private:
    static void CheckStart(const Options& options);  // the content and the data directory, before anything opens
    static void OpenGame(const Options& options);    // the rest of StartGame: the save, services, sounds, boot scene
    static void StartSound(const Options& options);
    static int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace hl::app
