#include "app/Launcher.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include <SDL2/SDL.h>

#include "app/AppError.h"
#include "app/AutoplayBot.h"
#include "app/HeadlessLoop.h"
#include "app/PrefsCommand.h"
#include "app/Snapshot.h"
#include "app/WindowLoop.h"
#include "content/ContentCheck.h"
#include "content/ContentError.h"
#include "content/Scenes.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/HouseAdCard.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ReviewCard.h"
#include "engine/services/SocialAppEvents.h"

namespace hl::app {
namespace {

// Flags the parser knows whose features are not in this build; each is refused by name.
void RejectUnbuilt(const Options& options) {
    const auto refuse = [](const char* name) { throw UsageError(std::string(name) + " is not available in this build yet"); };
    if (!options.screenshot.empty()) refuse("--screenshot");
    if (options.screenshotAt) refuse("--at");
    if (options.size) refuse("--size");
    if (options.renderScale) refuse("--render-scale");
}

AutoplayBot::Settings AutoplaySettings(const Options& options) {
    return {options.levels.value_or(1), AutoplayBot::kDefaultLevelSeconds};
}

// Reports how a bot run ended; the exit code.
int AutoplayEnd(AutoplayBot& bot, const char* cutShort, std::ostream& err) {
    if (bot.outcome() == AutoplayBot::Outcome::Playing) bot.EndedEarly(cutShort);
    if (bot.outcome() != AutoplayBot::Outcome::Stuck) return kExitOk;
    err << "hemline: " << bot.stuckMessage() << "\n";
    return kExitFailed;
}

// Ends the window loop at its next look at the events, as the window's close button would.
void CloseWindow() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The bot stops by itself; without a bound of the caller's it gets each level's time and a little over.
constexpr double kAutoplaySlackSeconds = 10.0;

int64_t FrameLimit(const Options& options) {
    const double dt = options.headlessFixedDt();
    if (!options.seconds && !options.frames) {
        if (!options.autoplay) throw UsageError("--headless: give --seconds S or --frames N to say when to stop");
        const double levels = options.levels.value_or(1);
        return HeadlessLoop::FramesFor(levels * AutoplayBot::kDefaultLevelSeconds + kAutoplaySlackSeconds, dt);
    }
    int64_t limit = options.frames.value_or(INT64_MAX);
    if (options.seconds) limit = std::min(limit, HeadlessLoop::FramesFor(*options.seconds, dt));
    return limit;
}

}  // namespace

int Launcher::Run(const Options& options, std::ostream& out, std::ostream& err) {
    Log::Init(options.logLevel);
    if (options.prefs.action != PrefsRequest::Action::None) return PrefsCommand::Run(options.prefs, options.dataDir, out, err);
    try {
        RejectUnbuilt(options);
        return options.headless ? RunHeadless(options, out, err) : RunWindow(options, out, err);
    } catch (const UsageError& e) {
        err << "hemline: " << e.what() << "\n";
        return kExitUsage;
    } catch (const RunError& e) {
        err << "hemline: " << e.what() << "\n";
        return kExitFailed;
    } catch (const ContentError& e) {
        err << "hemline: bad content: " << e.what() << "\n";
        return kExitFailed;
    }
}

void Launcher::StartGame(const Options& options) {
    content::CheckContent();  // the game does not start on broken content
    LaunchOptions::Reset();
    LaunchOptions::SetAdsMode(options.ads);
    for (const auto& [key, value] : options.remote) LaunchOptions::SetRemoteOverride(key, value);
    LocalClock::SetOffsetSeconds(options.clockOffsetSeconds);
    Prefs::Open(options.dataDir);  // a save that cannot be made is logged; the game still starts
    RemoteConfig::Load(options.dataDir);
    AnalyticsLog::Open(options.dataDir);
    SocialAppEvents::Get().Start();
    content::RegisterScenes();
    World::Get().LoadScene(content::kBootScene);
}

void Launcher::StopGame() {
    World::Get().Reset();  // OnDestroy hooks may still write, so the files close after
    AnalyticsLog::Close();
    Prefs::Close();
}

// The phone services' cards (house ads, the review question) wait for the player's tap in a window.
int Launcher::RunWindow(const Options& options, std::ostream& out, std::ostream& err) {
    StartGame(options);
    HouseAdCard::Create();
    ReviewCard::Create();
    WindowOptions window;
    std::optional<AutoplayBot> bot;
    if (options.autoplay) {
        bot.emplace(AutoplaySettings(options), out);
        window.beforeFrame = [&bot] {
            if (!bot->BeforeFrame()) CloseWindow();
        };
    }
    const int rc = hl::RunWindow(window);
    StopGame();
    if (rc != 0) return kExitFailed;
    return bot ? AutoplayEnd(*bot, "the window was closed", err) : kExitOk;
}

int Launcher::RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    const int64_t frames = FrameLimit(options);
    const glm::vec2 screen(HeadlessLoop::kScreenWidth, HeadlessLoop::kScreenHeight);
    InputScript script = options.script.empty() ? InputScript() : InputScript::Load(options.script, screen);
    StartGame(options);
    HeadlessLoop loop(options.headlessFixedDt(), frames, std::move(script));
    std::optional<AutoplayBot> bot;
    if (options.autoplay) {
        bot.emplace(AutoplaySettings(options), out);
        loop.SetBeforeFrame([&bot] { return bot->BeforeFrame(); });
    }
    loop.Run();
    if (!options.snapshot.empty()) Snapshot::Write(options.snapshot);
    StopGame();
    return bot ? AutoplayEnd(*bot, "time is up", err) : kExitOk;
}

}  // namespace hl::app
