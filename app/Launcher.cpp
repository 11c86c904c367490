#include "app/Launcher.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <SDL2/SDL.h>

#include "app/AppError.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/ClipRecorder.h"
#include "app/ClockAt.h"
#include "app/HeadlessLoop.h"
#include "app/BalanceCommand.h"
#include "app/PrefsCommand.h"
#include "app/Screenshot.h"
#include "app/Snapshot.h"
#include "app/WindowLoop.h"
#include "content/ContentCheck.h"
#include "content/ContentError.h"
#include "content/Scenes.h"
#include "content/ServiceCards.h"
#include "engine/audio/Mixer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/ContentFolder.h"
#include "engine/runtime/FrameStats.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/LaunchOptions.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/SocialAppEvents.h"
#include "game/core/Sfx.h"
#include "game/core/Vocabulary.h"
#include "game/services/ResoScaler.h"

namespace hl::app {
namespace {

AutoplayBot::Settings AutoplaySettings(const Options& options) {
    return {options.levels.value_or(1), AutoplayBot::kDefaultLevelSeconds, options.reward == "claim",
            options.upgrades == "buy"};
}

// Reports how a bot run ended (`cutShort`: why the loop ended while it still played); the exit code.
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

// The data directory must exist or be made before anything opens a file in it; a path the
// filesystem refuses (too long, under a file, not permitted) stops the run naming it.
// When the process started its static set-up, just before main: cold start is measured from here.
const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();

// Runs `next` after each frame shown; the first time that frame is a game stage's, says (with
// --stats) at once how long after launch it came, so a watcher times the start as it happens.
std::function<void()> ReportingFirstStageFrame(std::function<void()> next, std::ostream& out) {
    return [next = std::move(next), &out, reported = false]() mutable {
        if (!reported && World::Get().activeScene() > scenes::kBoot) {
            reported = true;
            const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - kLaunched;
            out << "first frame showing the game: " << since.count() << " ms after launch" << std::endl;
        }
        if (next) next();
    };
}

void RequireDataDir(const std::filesystem::path& dataDir) {
    std::error_code made;
    std::filesystem::create_directories(dataDir, made);
    std::error_code checked;
    if (std::filesystem::is_directory(dataDir, checked)) return;
    if (std::filesystem::exists(dataDir, checked)) throw UsageError("--data-dir: " + dataDir.string() + " is not a directory");
    throw UsageError("--data-dir: cannot use " + dataDir.string() + ": " + (made ? made : checked).message());
}

}  // namespace

int Launcher::Run(const Options& options, std::ostream& out, std::ostream& err) {
    Log::Init(options.logLevel);
    if (options.prefs.action != PrefsRequest::Action::None) return PrefsCommand::Run(options.prefs, options.dataDir, out, err);
    if (options.balance.requested) return BalanceCommand::Run(options.balance, options.contentDir, out, err);
    if (!options.dataDir.empty()) GlyphAtlas::SetCacheDirectory(options.dataDir);  // before any text or renderer
    try {
        ContentFolder::Select(options.contentDir);  // before anything reads content or the font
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
    } catch (const ContentFolderMissing& e) {
        err << "hemline: " << e.what() << "\n";
        return kExitFailed;
    }
}

// Sounds are made after the save opens (it holds the mute choice); the recording starts with the first frame.
void Launcher::StartSound(const Options& options) {
    Mixer::Get().Reset();
    Sfx::Load(options.mute);
    std::string error;
    if (!options.recordAudio.empty() && !Mixer::Get().StartRecording(options.recordAudio, &error))
        throw RunError("--record-audio: " + error);
}

void Launcher::StartGame(const Options& options) {
    CheckStart(options);
    OpenGame(options);
}

void Launcher::CheckStart(const Options& options) {
    content::CheckContent();  // the game does not start on broken content
    RequireDataDir(options.dataDir);
}

void Launcher::OpenGame(const Options& options) {
    LaunchOptions::Reset();
    LaunchOptions::SetAdsMode(options.ads);
    for (const auto& [key, value] : options.remote) LaunchOptions::SetRemoteOverride(key, value);
    LocalClock::SetOffsetSeconds(options.clockOffsetSeconds);
    if (options.clockAtTicks) ClockAt::Start(*options.clockAtTicks);
    Prefs::Open(options.dataDir);  // a save that cannot be made is logged; the game still starts
    RemoteConfig::Load(options.dataDir);
    AnalyticsLog::Open(options.dataDir);
    SocialAppEvents::Get().Start();
    StartSound(options);
    content::RegisterScenes();
    World::Get().LoadScene(scenes::kBoot);
}

void Launcher::StopGame() {
    // Ends the sound's recording and lets the speaker go; OnDestroy hooks may still write, so the files close after.
    World::Get().Reset();
    AnalyticsLog::Close();
    Prefs::Close();
    ClockAt::Stop();
}

// The phone services' cards (house ads, the review question) wait for the player's tap in a window.
int Launcher::RunWindow(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.screenshotAt && options.screenshot.empty()) throw UsageError("--at: give --screenshot FILE.png too");
    WindowOptions window;
    const glm::ivec2 size = options.size.value_or(glm::ivec2(window.width, window.height));
    window.width = size.x;
    window.height = size.y;
    window.renderScale = static_cast<float>(options.renderScale.value_or(0.0));
    window.screenshotPath = options.screenshot.string();
    window.screenshotAt = static_cast<float>(options.screenshotAt.value_or(0.0));
    window.maxFrames = options.frames.value_or(-1);
    window.fixedDt = static_cast<float>(options.fixedDt.value_or(0.0));
    if (options.seconds)
        window.afterFrame = [limit = *options.seconds] {
            if (Time::unscaledTimeAsDouble() + Time::kEpsilon >= limit) CloseWindow();
        };
    InputScript script = options.script.empty() ? InputScript() : InputScript::Load(options.script, glm::vec2(size));
    window.beforeFrame = [&script] { script.FeedDue(Time::unscaledTimeAsDouble()); };
    std::optional<AutoplayBot> bot;
    if (options.autoplay) {  // the parser keeps --script away from it
        bot.emplace(AutoplaySettings(options), out);
        window.beforeFrame = [&bot] {
            if (!bot->BeforeFrame()) CloseWindow();
        };
    }
    if (options.stats) window.afterFrame = ReportingFirstStageFrame(std::move(window.afterFrame), out);
    std::optional<ClipRecorder> clip;
    std::string clipError;
    if (!options.clip.empty()) {
        clip.emplace(options.clip, options.clipEvery);
        window.afterRender = [&clip, &clipError](Renderer& renderer, glm::ivec2 drawn) {
            return clip->AfterRender(renderer, drawn, &clipError);
        };
    }
    CheckStart(options);  // before a window shows: broken content or a refused data directory stop the start
    window.setUp = [&options] {
        OpenGame(options);
        content::BuildHouseAdCard();
        content::BuildReviewCard();
    };
    if (options.stats) FrameStats::Get().Enable();
    int rc = ::hl::RunWindow(window);  // says itself, in one line, what is missing
    if (options.stats) FrameStats::Get().Print(out);
    if (clip && (!clipError.empty() || !clip->Finish(&clipError))) {
        err << "hemline: --clip: " << clipError << "\n";
        rc = 1;
    }
    if (!options.snapshot.empty()) Snapshot::Write(options.snapshot);
    StopGame();
    if (rc != 0) return kExitFailed;
    return bot ? AutoplayEnd(*bot, "the window was closed", err) : kExitOk;
}

int Launcher::RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    const int64_t frames = FrameLimit(options);
    if (options.screenshotAt && options.screenshot.empty()) throw UsageError("--at: give --screenshot FILE.png too");
    const glm::ivec2 size = options.size.value_or(glm::ivec2(HeadlessLoop::kScreenWidth, HeadlessLoop::kScreenHeight));
    Screen::SetSize(size.x, size.y);
    if (options.renderScale) ResoScaler::SetCommandLineScale(static_cast<float>(*options.renderScale));
    InputScript script = options.script.empty() ? InputScript() : InputScript::Load(options.script, glm::vec2(size));

    // Only a run that asks for a screenshot makes a GL context.
    std::unique_ptr<HeadlessScreenshot> shot;
    if (!options.screenshot.empty()) {
        std::string error;
        shot = HeadlessScreenshot::Create({options.screenshot.string(), static_cast<float>(options.screenshotAt.value_or(0.0)),
                                           size.x, size.y},
                                          &error);
        if (!shot) throw RunError("--screenshot: " + error);
    }
    StartGame(options);
    HeadlessLoop loop(options.headlessFixedDt(), frames, std::move(script));
    if (shot) loop.SetAfterFrame([&shot] {
        if (std::string error; !shot->AfterFrame(&error)) throw RunError(error);
    });
    std::optional<AutoplayBot> bot;
    if (options.autoplay) {
        bot.emplace(AutoplaySettings(options), out);
        loop.SetBeforeFrame([&bot] { return bot->BeforeFrame(); });
    }
    if (options.stats) FrameStats::Get().Enable();
    loop.Run();
    if (options.stats) FrameStats::Get().Print(out);
    if (!options.snapshot.empty()) Snapshot::Write(options.snapshot);
    StopGame();
    if (shot && !shot->taken())
        throw RunError("the run ended before --at " + std::to_string(shot->request().at) + " s; no screenshot written to " +
                       shot->request().path);
    return bot ? AutoplayEnd(*bot, "time is up", err) : kExitOk;
}

}  // namespace hl::app
