#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/AppError.h"
#include "engine/runtime/ContentFolder.h"
#include "engine/runtime/Time.h"
#include "engine/services/LaunchOptions.h"

namespace hl::app {
namespace {

constexpr const char* kDescription =
    "Hemline: hire models, dress them, send them down the runway.\n"
    "Plays in a window; --headless runs without one for tests and automation.";
const std::vector<std::string> kLogLevels = {"debug", "info", "warn", "error", "off"};
const std::vector<std::string> kAdsModes = {std::string(LaunchOptions::kAdsFill), std::string(LaunchOptions::kAdsNone),
                                            std::string(LaunchOptions::kAdsSkip)};
// Options about running the game, which `hemline prefs` has no use for.
const std::vector<std::string> kRunOptions = {"--headless", "--seconds", "--frames", "--fixed-dt", "--script",
                                              "--snapshot", "--clock-offset", "--remote", "--ads", "--screenshot",
                                              "--at", "--size", "--render-scale", "--autoplay", "--levels",
                                              "--content-dir"};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void RequireFinite(const char* name, double value) {
    if (!std::isfinite(value)) throw UsageError(std::string(name) + ": expected a number, got " + std::to_string(value));
}

void RequireNotNegative(const char* name, double value) {
    RequireFinite(name, value);
    if (value < 0) throw UsageError(std::string(name) + ": must not be negative");
}

std::pair<std::string, std::string> SplitRemote(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError("--remote: expected KEY=VALUE, got " + Quoted(text));
    return {text.substr(0, eq), text.substr(eq + 1)};
}

std::optional<int> ParsePositiveInt(std::string_view text) {
    int value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

glm::ivec2 ParseSize(const std::string& text) {
    const size_t x = text.find('x');
    const std::optional<int> w = x == std::string::npos ? std::nullopt : ParsePositiveInt(std::string_view(text).substr(0, x));
    const std::optional<int> h = x == std::string::npos ? std::nullopt : ParsePositiveInt(std::string_view(text).substr(x + 1));
    if (!w || !h) throw UsageError("--size: expected WIDTHxHEIGHT in pixels, like 540x960, got " + Quoted(text));
    return {*w, *h};
}

void RequireDirectoryFor(const char* name, const std::filesystem::path& file) {
    const std::filesystem::path dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw UsageError(std::string(name) + ": there is no directory " + Quoted(dir.string()) + " to write " +
                         Quoted(file.filename().string()) + " in");
}

std::filesystem::path CheckedContentDir(const std::string& dir) {
    if (dir.empty()) throw UsageError("--content-dir: must not be empty");
    if (!ContentFolder::Holds(dir))
        throw UsageError("--content-dir: " + Quoted(dir) + " is not a content folder (it holds no " +
                         ContentFolder::kDataFolder + "/ folder)");
    return dir;
}

// Everything CLI11 fills in, before it is checked and copied into Options.
struct Raw {
    double seconds = 0, fixedDt = 0, clockOffset = 0, at = 0, renderScale = 0;
    int64_t frames = 0;
    int levels = 0;
    std::string dataDir, contentDir, script, snapshot, screenshot, size;
    std::vector<std::string> remote;
    PrefsRequest prefs;
};

class Parser {
public:
    Parser() : app_(kDescription, "hemline") {
        app_.set_version_flag("--version", std::string("hemline ") + HEMLINE_VERSION);
        AddRunOptions();
        AddPrefsCommand();
    }

    Options Parse(int argc, const char* const* argv) {
        app_.parse(argc, argv);
        return Check();
    }

    CLI::App& app() { return app_; }

private:
    void AddRunOptions() {
        app_.add_flag("--headless", options_.headless, "Run with no window; stops after --seconds or --frames");
        app_.add_option("--seconds", raw_.seconds, "Stop after this many unscaled seconds (headless)");
        app_.add_option("--frames", raw_.frames, "Stop after this many frames (headless)");
        app_.add_option("--fixed-dt", raw_.fixedDt, "Fixed step in seconds (default 1/60 when headless)");
        app_.add_option("--data-dir", raw_.dataDir, "Saves, remote config, analytics log (default: XDG data dir)");
        app_.add_option("--content-dir", raw_.contentDir, "The content folder: data/*.json and fonts/ (default: the installed copy)");
        app_.add_option("--script", raw_.script, "Input script: JSON lines of down, move, up and click");
        app_.add_option("--snapshot", raw_.snapshot, "Write the state as JSON when the run ends");
        app_.add_option("--clock-offset", raw_.clockOffset, "Shift the local clock by SECONDS");
        app_.add_option("--remote", raw_.remote, "Override a remote value: KEY=VALUE (repeatable)");
        app_.add_option("--ads", options_.ads, "House-ad network: fill, none or skip")->check(CLI::IsMember(kAdsModes));
        app_.add_option("--log-level", options_.logLevel, "debug, info, warn, error or off")->check(CLI::IsMember(kLogLevels));
        app_.add_option("--screenshot", raw_.screenshot, "Render a frame to this PNG file (with --at)");
        app_.add_option("--at", raw_.at, "Unscaled seconds since start of the --screenshot frame");
        app_.add_option("--size", raw_.size, "Window size in pixels, WIDTHxHEIGHT");
        app_.add_option("--render-scale", raw_.renderScale, "Scale of the 3D render resolution");
        app_.add_flag("--autoplay", options_.autoplay, "The bot plays; one summary line per level");
        app_.add_option("--levels", raw_.levels, "Levels the bot plays (with --autoplay)");
    }

    void AddPrefsCommand() {
        prefsCommand_ = app_.add_subcommand("prefs", "Read or change the save: list, get KEY, set KEY VALUE, delete KEY");
        prefsCommand_->fallthrough();
        AddPrefsAction("list", "Print every key=value", PrefsRequest::Action::List, false, false);
        AddPrefsAction("get", "Print the value of KEY", PrefsRequest::Action::Get, true, false);
        AddPrefsAction("set", "Store VALUE under KEY (an integer text stores an integer)", PrefsRequest::Action::Set, true, true);
        AddPrefsAction("delete", "Remove KEY", PrefsRequest::Action::Delete, true, false);
    }

    void AddPrefsAction(const char* name, const char* help, PrefsRequest::Action action, bool key, bool value) {
        CLI::App* sub = prefsCommand_->add_subcommand(name, help);
        sub->fallthrough();
        sub->callback([this, action] { raw_.prefs.action = action; });
        if (key) sub->add_option("KEY", raw_.prefs.key, "Key in the save")->required();
        if (value) sub->add_option("VALUE", raw_.prefs.value, "Value to store")->required();
    }

    bool Given(const std::string& name) const { return app_.count(name) > 0; }

    Options Check() {
        if (Given("--seconds")) {
            RequireNotNegative("--seconds", raw_.seconds);
            options_.seconds = raw_.seconds;
        }
        if (Given("--frames")) {
            if (raw_.frames < 0) throw UsageError("--frames: must not be negative");
            options_.frames = raw_.frames;
        }
        if (Given("--fixed-dt")) {
            const double max = static_cast<double>(Time::kMaximumDeltaTime);
            if (!std::isfinite(raw_.fixedDt) || raw_.fixedDt <= 0 || raw_.fixedDt > max)
                throw UsageError("--fixed-dt: must be more than 0 and at most " + std::to_string(max) + " seconds");
            options_.fixedDt = raw_.fixedDt;
        }
        RequireFinite("--clock-offset", raw_.clockOffset);
        options_.clockOffsetSeconds = raw_.clockOffset;
        for (const std::string& pair : raw_.remote) options_.remote.push_back(SplitRemote(pair));
        if (Given("--data-dir") && raw_.dataDir.empty()) throw UsageError("--data-dir: must not be empty");
        options_.dataDir = raw_.dataDir.empty() ? CommandLine::DefaultDataDir() : std::filesystem::path(raw_.dataDir);
        if (Given("--content-dir")) options_.contentDir = CheckedContentDir(raw_.contentDir);
        options_.script = raw_.script;
        options_.snapshot = raw_.snapshot;
        if (!options_.snapshot.empty()) RequireDirectoryFor("--snapshot", options_.snapshot);
        CheckLaterOptions();
        CheckPrefsCommand();
        return options_;
    }

    void CheckLaterOptions() {
        options_.screenshot = raw_.screenshot;
        if (Given("--at")) {
            RequireNotNegative("--at", raw_.at);
            options_.screenshotAt = raw_.at;
        }
        if (Given("--size")) options_.size = ParseSize(raw_.size);
        if (Given("--render-scale")) {
            if (!std::isfinite(raw_.renderScale) || raw_.renderScale <= 0) throw UsageError("--render-scale: must be more than 0");
            options_.renderScale = raw_.renderScale;
        }
        if (Given("--levels")) {
            if (!options_.autoplay) throw UsageError("--levels: counts the levels --autoplay plays; add --autoplay");
            if (raw_.levels < 1) throw UsageError("--levels: must be at least 1");
            options_.levels = raw_.levels;
        }
        if (options_.autoplay && !options_.script.empty())
            throw UsageError("--autoplay: the bot plays by itself; leave out --script");
    }

    void CheckPrefsCommand() {
        if (!prefsCommand_->parsed()) return;
        if (raw_.prefs.action == PrefsRequest::Action::None)
            throw UsageError("prefs: expected one of: list, get KEY, set KEY VALUE, delete KEY");
        for (const std::string& name : kRunOptions)
            if (Given(name)) throw UsageError("prefs: " + name + " does not apply to the prefs command");
        options_.prefs = raw_.prefs;
    }

    CLI::App app_;
    CLI::App* prefsCommand_ = nullptr;
    Options options_;
    Raw raw_;
};

}  // namespace

std::filesystem::path CommandLine::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "hemline";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "hemline";
    throw UsageError("--data-dir: neither XDG_DATA_HOME nor HOME is set; give the directory for saves");
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Parser parser;
    try {
        options_ = parser.Parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return parser.app().exit(e, out, err);  // --help, --version
        err << "hemline: " << e.what() << "\n";
        return kExitUsage;
    } catch (const UsageError& e) {
        err << "hemline: " << e.what() << "\n";
        return kExitUsage;
    }
}

}  // namespace hl::app
