/*
 * Turns the command line into a checked Options value, or into one error line and an exit code.
 * CLI11 first writes the arguments into the Parser's members: Raw for what still needs checking or
 * converting, Options directly for flags, fixed-choice texts and the balance settings. Check then
 * tests the numbers, paths and combinations and copies the accepted ones over, so its steps must
 * run after CLI11's parse and in their given order. Failures travel as exceptions, CLI11's own or
 * UsageError, to CommandLine::Parse, where both end in exit code 2; help and version requests take
 * the same route but end in 0.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "app/AppError.h"
#include "app/ClockAt.h"
#include "app/HeadlessLoop.h"
#include "engine/runtime/ContentFolder.h"
#include "engine/runtime/Time.h"
#include "engine/services/LaunchOptions.h"

namespace hl::app {
namespace {

constexpr const char* kDescription =
    "Hemline: hire models, dress them, send them down the runway.\n"
    "Plays in a window; --headless runs without one for tests and automation.";
const std::vector<std::string> kLogLevels = {"debug", "info", "warn", "error", "off"};
// Built from the LaunchOptions constants, so the spellings accepted here cannot drift from the
// ones that header defines.
const std::vector<std::string> kAdsModes = {std::string(LaunchOptions::kAdsFill), std::string(LaunchOptions::kAdsNone),
                                            std::string(LaunchOptions::kAdsSkip)};
// Options about running the game, which `hemline prefs` has no use for.
const std::vector<std::string> kRunOptions = {"--headless", "--seconds", "--frames", "--fixed-dt", "--script",
                                              "--snapshot", "--clock-offset", "--clock-at", "--remote", "--ads", "--screenshot",
                                              "--at", "--size", "--render-scale", "--autoplay", "--levels",
                                              "--reward", "--upgrades", "--content-dir", "--mute", "--record-audio",
                                              "--stats", "--clip", "--clip-every"};
const std::vector<std::string> kRewardPolicies = {"collect", "claim"};
const std::vector<std::string> kUpgradePolicies = {"none", "buy"};

// Quotes inside the text are not escaped. Line breaks may pass through too, because OneLine
// rewrites them when the whole message is printed.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Stream formatting keeps six significant digits and drops trailing zeros: 0.05 prints as "0.05"
// and 1e9 as "1e+09", where std::to_string would print "0.050000" and "1000000000.000000".
std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The whole text must be one decimal integer. from_chars skips no spaces and takes no plus sign,
// so " 5", "+5", "5x" and "" all give nothing, as does a value beyond 64 bits; "-5" does parse, so
// callers test the sign themselves.
std::optional<int64_t> ParseWholeNumber(std::string_view text) {
    int64_t value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Has to come before any range test: NaN compares false with every bound and would slip through a
// check such as `value > max`.
void RequireFinite(const char* name, double value) {
    if (!std::isfinite(value)) throw UsageError(std::string(name) + ": expected a number, got " + std::to_string(value));
}

// Zero passes, so `--seconds 0` and `--at 0` are valid.
void RequireNotNegative(const char* name, double value) {
    RequireFinite(name, value);
    if (value < 0) throw UsageError(std::string(name) + ": must not be negative");
}

// Bounds of the numbers the command line takes, far beyond any real run but within what the arithmetic holds.
constexpr double kMaxSeconds = 1e9;           // about 32 years of play
constexpr double kMinClipEvery = 0.05;        // a clip frame costs four extra draws
constexpr double kMaxClipEvery = 3600.0;
constexpr int64_t kMaxFrames = 1'000'000'000'000;
constexpr double kMaxClockOffsetSeconds = 1e10;  // about 317 years either way; the tick count stays in 64 bits

// Bounds the value on both sides, from -max to max. The lower side matters for --clock-offset,
// which may be negative; --seconds has already been refused below zero. NaN would pass both tests,
// so the caller checks for a finite value first.
void RequireAtMost(const char* name, double value, double max) {
    if (value > max) throw UsageError(std::string(name) + ": must be at most " + FormatNumber(max));
    if (value < -max) throw UsageError(std::string(name) + ": must be at least " + FormatNumber(-max));
}

// An option given as "" is a mistake (a shell variable that was not set), not "none".
void RequireNotEmpty(const char* name, bool given, const std::string& value) {
    // `given` is needed because an option left out and one typed as "" both leave an empty string
    // behind.
    if (given && value.empty()) throw UsageError(std::string(name) + ": must not be empty");
}

// Only the first '=' splits, so the value may hold more of them: "a=b=c" gives key "a" and value
// "b=c". "key=" is accepted with an empty value, while "=v" and "key" are refused.
std::pair<std::string, std::string> SplitRemote(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError("--remote: expected KEY=VALUE, got " + Quoted(text));
    return {text.substr(0, eq), text.substr(eq + 1)};
}

// Parses in 64 bits and narrows only after the range test, so 3000000000 is refused instead of
// wrapping to a negative int.
std::optional<int> ParsePositiveInt(std::string_view text) {
    const std::optional<int64_t> value = ParseWholeNumber(text);
    if (!value || *value <= 0 || *value > INT32_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

// Beyond this a frame buffer (and a screenshot of it) would take gigabytes, past what GL drivers offer.
constexpr int kMaxSizeSide = 8192;
// Stands in for the screen size in the --render-scale check when no --size was given.
const glm::ivec2 kLargestDefaultScreen{static_cast<int>(HeadlessLoop::kScreenWidth), static_cast<int>(HeadlessLoop::kScreenHeight)};

// Splits at the first lowercase 'x' and requires a positive integer on both sides. "540x960" gives
// {540, 960}; in "540x960x2" the second half is "960x2", which fails to parse, so the whole text
// is refused.
glm::ivec2 ParseSize(const std::string& text) {
    const size_t x = text.find('x');
    const std::optional<int> w = x == std::string::npos ? std::nullopt : ParsePositiveInt(std::string_view(text).substr(0, x));
    const std::optional<int> h = x == std::string::npos ? std::nullopt : ParsePositiveInt(std::string_view(text).substr(x + 1));
    if (!w || !h) throw UsageError("--size: expected WIDTHxHEIGHT in pixels, like 540x960, got " + Quoted(text));
    // A side of exactly 8192 is still allowed; 8193 is not.
    if (*w > kMaxSizeSide || *h > kMaxSizeSide)
        throw UsageError("--size: at most " + std::to_string(kMaxSizeSide) + " pixels a side, got " + Quoted(text));
    return {*w, *h};
}

// Catches a missing folder before the game starts, not when the file is written at the end of a
// long run. A bare file name has an empty parent path, which means the current folder. The
// error_code overload makes a failed lookup count as "no directory" instead of throwing a
// filesystem exception that CommandLine::Parse does not catch.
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
    // These zeros only mark untouched fields and are mostly not the program's defaults: Check
    // copies a number when its option was typed, and otherwise leaves the default in Options
    // alone. clockOffset is copied regardless, since zero means no shift.
    double seconds = 0, fixedDt = 0, clockOffset = 0, at = 0, renderScale = 0, clipEvery = 0;
    // Kept as text so that ParseWholeNumber judges the exact input and the error can quote it.
    std::string frames;
    int levels = 0;
    std::string dataDir, contentDir, script, snapshot, screenshot, size, clockAt, recordAudio, clip;
    std::vector<std::string> remote;
    PrefsRequest prefs;
};

// CLI11 keeps references to options_ and raw_, and the prefs callbacks capture `this`, so a Parser
// must stay where it was constructed for as long as it is used.
class Parser {
public:
    Parser() : app_(kDescription, "hemline") {
        app_.set_version_flag("--version", std::string("hemline ") + HEMLINE_VERSION);
        AddRunOptions();
        AddPrefsCommand();
        AddBalanceCommand();
    }

    // Any parse error, and also --help or --version, leaves through an exception from app_.parse,
    // so Check sees only arguments CLI11 has accepted.
    Options Parse(int argc, const char* const* argv) {
        app_.parse(argc, argv);
        return Check();
    }

    CLI::App& app() { return app_; }

private:
    // An option bound to options_ is final once CLI11 has stored it, apart from checks on
    // combinations. One bound to raw_ has no effect until Check or one of its helpers copies it,
    // so a new raw_ option needs a step there as well.
    void AddRunOptions() {
        app_.add_flag("--headless", options_.headless, "Run with no window; stops after --seconds or --frames");
        app_.add_option("--seconds", raw_.seconds, "Stop after this many unscaled seconds (in a window too)");
        app_.add_option("--frames", raw_.frames, "Stop after this many frames (in a window too)");
        app_.add_option("--fixed-dt", raw_.fixedDt, "Fixed step in seconds (default 1/60 when headless)");
        app_.add_option("--data-dir", raw_.dataDir, "Saves, remote config, analytics log (default: XDG data dir)");
        app_.add_option("--content-dir", raw_.contentDir, "The content folder: data/*.json and fonts/ (default: the installed copy)");
        app_.add_option("--script", raw_.script, "Input script: JSON lines of down, move, up and click");
        app_.add_option("--snapshot", raw_.snapshot, "Write the state as JSON when the run ends");
        app_.add_option("--clock-offset", raw_.clockOffset, "Shift the local clock by SECONDS");
        app_.add_option("--clock-at", raw_.clockAt, "Freeze the local clock at TIME (ISO 8601 or unix seconds); it runs with unscaled time");
        // Binding to a vector makes CLI11 collect every repeat of the option in the order typed.
        app_.add_option("--remote", raw_.remote, "Override a remote value: KEY=VALUE (repeatable)");
        // A value outside the set is refused by CLI11 during the parse, with its own ParseError,
        // before Check runs.
        app_.add_option("--ads", options_.ads, "House-ad network: fill, none or skip")->check(CLI::IsMember(kAdsModes));
        app_.add_option("--log-level", options_.logLevel, "debug, info, warn, error or off")->check(CLI::IsMember(kLogLevels));
        app_.add_option("--screenshot", raw_.screenshot, "Render a frame to this PNG file (with --at)");
        app_.add_option("--at", raw_.at, "Unscaled seconds since start of the --screenshot frame");
        app_.add_option("--size", raw_.size, "Window size in pixels, WIDTHxHEIGHT");
        app_.add_option("--render-scale", raw_.renderScale, "Scale of the 3D render resolution");
        app_.add_flag("--autoplay", options_.autoplay, "The bot plays; one summary line per level");
        app_.add_option("--levels", raw_.levels, "Levels the bot plays (with --autoplay)");
        app_.add_option("--reward", options_.reward, "The bot collects the level's reward or claims it through the video: collect or claim")
            ->check(CLI::IsMember(kRewardPolicies));
        app_.add_option("--upgrades", options_.upgrades, "The bot buys the upgrades it can afford before each run, or none: buy or none")
            ->check(CLI::IsMember(kUpgradePolicies));
        app_.add_flag("--mute", options_.mute, "No sound this run (the saved mute choice is left as it is)");
        app_.add_option("--record-audio", raw_.recordAudio, "Write what the mixer plays to this .wav file (headless too)");
        app_.add_flag("--stats", options_.stats, "At exit, print per-phase frame times (median, p95, max) and heap allocations per frame");
        app_.add_option("--clip", raw_.clip, "Write window screenshots of play to this folder, with clip.json (window only)");
        app_.add_option("--clip-every", raw_.clipEvery, "Unscaled seconds between the --clip frames (default 0.5)");
    }

    void AddPrefsCommand() {
        prefsCommand_ = app_.add_subcommand("prefs", "Read or change the save: list, get KEY, set KEY VALUE, delete KEY");
        // Passes options the subcommand does not know up to the main app, so `hemline prefs set
        // level 3 --data-dir DIR` works with --data-dir at the end; the balance command starts its
        // children with exactly that form. It lets run options through too, which is why
        // CheckPrefsCommand has to refuse them.
        prefsCommand_->fallthrough();
        AddPrefsAction("list", "Print every key=value", PrefsRequest::Action::List, false, false);
        AddPrefsAction("get", "Print the value of KEY", PrefsRequest::Action::Get, true, false);
        AddPrefsAction("set", "Store VALUE under KEY (an integer text stores an integer)", PrefsRequest::Action::Set, true, true);
        AddPrefsAction("delete", "Remove KEY", PrefsRequest::Action::Delete, true, false);
    }

    void AddPrefsAction(const char* name, const char* help, PrefsRequest::Action action, bool key, bool value) {
        CLI::App* sub = prefsCommand_->add_subcommand(name, help);
        sub->fallthrough();
        // Runs only when this action was named on the command line. Without one the action stays
        // None, which CheckPrefsCommand reports.
        sub->callback([this, action] { raw_.prefs.action = action; });
        // KEY is added before VALUE because CLI11 fills positionals in the order they were added;
        // swapping these two lines would swap what `set` stores.
        if (key) sub->add_option("KEY", raw_.prefs.key, "Key in the save")->required();
        if (value) sub->add_option("VALUE", raw_.prefs.value, "Value to store")->required();
    }

    void AddBalanceCommand() {
        balanceCommand_ = app_.add_subcommand("balance", "The bot plays levels 0..N-1 headless; writes balance.csv, balance.html and a table");
        balanceCommand_->fallthrough();
        // This --levels belongs to the subcommand and is separate from the main app's, which
        // counts autoplay levels. `balance --levels 5` sets this one; `--levels 5 balance` sets
        // the other and is refused in CheckBalanceCommand.
        balanceCommand_->add_option("--levels", options_.balance.levels, "Levels to play, from the first (default 20)");
        balanceCommand_->add_option("--runs", options_.balance.runs, "Runs of each level, each from a fresh save (default 3)");
        balanceCommand_->add_option("--out", options_.balance.outDir, "Folder for balance.csv and balance.html (default: here)");
    }

    // Counts occurrences on the main app, so a typed 0 or "" differs from an option left out, and
    // a subcommand's option of the same name is not counted. CLI11 throws for a name that was
    // never added, so every name asked about must be registered in AddRunOptions.
    bool Given(const std::string& name) const { return app_.count(name) > 0; }

    // The first failing check decides the message. Later helpers read fields set earlier:
    // CheckLaterOptions needs options_.script, and both it and CheckClip rely on flags CLI11 has
    // already stored.
    Options Check() {
        if (Given("--seconds")) {
            RequireNotNegative("--seconds", raw_.seconds);
            RequireAtMost("--seconds", raw_.seconds, kMaxSeconds);
            options_.seconds = raw_.seconds;
        }
        if (Given("--frames")) {
            const std::optional<int64_t> frames = ParseWholeNumber(raw_.frames);
            if (!frames || *frames < 0 || *frames > kMaxFrames)
                throw UsageError("--frames: expected a whole number from 0 to " + std::to_string(kMaxFrames) + ", got " +
                                 Quoted(raw_.frames));
            options_.frames = *frames;
        }
        if (Given("--fixed-dt")) {
            const double max = static_cast<double>(Time::kMaximumDeltaTime);
            // Zero is refused here, unlike for --seconds and --frames, because a step of zero
            // would never advance the clock.
            if (!std::isfinite(raw_.fixedDt) || raw_.fixedDt <= 0 || raw_.fixedDt > max)
                throw UsageError("--fixed-dt: must be more than 0 and at most " + std::to_string(max) + " seconds");
            options_.fixedDt = raw_.fixedDt;
        }
        RequireFinite("--clock-offset", raw_.clockOffset);
        RequireAtMost("--clock-offset", raw_.clockOffset, kMaxClockOffsetSeconds);
        options_.clockOffsetSeconds = raw_.clockOffset;
        if (Given("--clock-at")) {
            options_.clockAtTicks = ClockAt::ParseTicks(raw_.clockAt);
            if (!options_.clockAtTicks)
                throw UsageError("--clock-at: expected unix seconds or an ISO 8601 time like 2026-01-01T09:30:00 (years 1 to 9999), got " +
                                 Quoted(raw_.clockAt));
        }
        // Repeated keys are all kept in the order typed; nothing is merged here.
        for (const std::string& pair : raw_.remote) options_.remote.push_back(SplitRemote(pair));
        if (Given("--data-dir") && raw_.dataDir.empty()) throw UsageError("--data-dir: must not be empty");
        // DefaultDataDir is called only when no folder was given, because it throws when the
        // environment names none; with --data-dir the program starts even without HOME.
        options_.dataDir = raw_.dataDir.empty() ? CommandLine::DefaultDataDir() : std::filesystem::path(raw_.dataDir);
        if (Given("--content-dir")) options_.contentDir = CheckedContentDir(raw_.contentDir);
        RequireNotEmpty("--script", Given("--script"), raw_.script);
        RequireNotEmpty("--snapshot", Given("--snapshot"), raw_.snapshot);
        RequireNotEmpty("--screenshot", Given("--screenshot"), raw_.screenshot);
        options_.script = raw_.script;
        options_.snapshot = raw_.snapshot;
        if (!options_.snapshot.empty()) RequireDirectoryFor("--snapshot", options_.snapshot);
        if (Given("--record-audio")) {
            // Must precede the folder check: an empty path has an empty parent, which
            // RequireDirectoryFor would take for the current folder and accept.
            if (raw_.recordAudio.empty()) throw UsageError("--record-audio: must not be empty");
            options_.recordAudio = raw_.recordAudio;
            RequireDirectoryFor("--record-audio", options_.recordAudio);
        }
        CheckClip();
        CheckLaterOptions();
        CheckPrefsCommand();
        CheckBalanceCommand();
        return options_;
    }

    void CheckClip() {
        if (Given("--clip-every")) {
            // The finite test comes first because NaN would pass both range comparisons. Both ends
            // are allowed, so 0.05 is accepted and 0.01 is not.
            if (!std::isfinite(raw_.clipEvery) || raw_.clipEvery < kMinClipEvery || raw_.clipEvery > kMaxClipEvery)
                throw UsageError("--clip-every: must be from " + FormatNumber(kMinClipEvery) + " to " +
                                 FormatNumber(kMaxClipEvery) + " seconds");
            if (!Given("--clip")) throw UsageError("--clip-every: give --clip DIR too");
            options_.clipEvery = raw_.clipEvery;
        }
        if (!Given("--clip")) return;
        if (raw_.clip.empty()) throw UsageError("--clip: must not be empty");
        if (options_.headless) throw UsageError("--clip: takes window screenshots; leave out --headless");
        std::error_code ec;
        // The folder must already exist; it is not created here.
        if (!std::filesystem::is_directory(raw_.clip, ec)) throw UsageError("--clip: " + Quoted(raw_.clip) + " is not a folder");
        options_.clip = raw_.clip;
    }

    void CheckLaterOptions() {
        options_.screenshot = raw_.screenshot;
        if (Given("--at")) {
            RequireNotNegative("--at", raw_.at);
            options_.screenshotAt = raw_.at;
        }
        // Has to be stored before the --render-scale check below, which measures against this
        // size.
        if (Given("--size")) options_.size = ParseSize(raw_.size);
        if (Given("--render-scale")) {
            if (!std::isfinite(raw_.renderScale) || raw_.renderScale <= 0) throw UsageError("--render-scale: must be more than 0");
            // The 3D scene is drawn at the screen's size divided by the scale; it must stay a buffer GL can make.
            const glm::ivec2 screen = options_.size.value_or(kLargestDefaultScreen);
            // A smaller scale means a larger buffer. With --size 540x960 a scale of 0.5 gives 960
            // / 0.5 = 1920 and passes, while 0.1 gives 9600, over 8192, and is refused.
            if (std::max(screen.x, screen.y) / raw_.renderScale > kMaxSizeSide)
                throw UsageError("--render-scale: " + FormatNumber(raw_.renderScale) + " would draw the 3D scene wider than " +
                                 std::to_string(kMaxSizeSide) + " pixels");
            options_.renderScale = raw_.renderScale;
        }
        if (Given("--levels")) {
            if (!options_.autoplay) throw UsageError("--levels: counts the levels --autoplay plays; add --autoplay");
            if (raw_.levels < 1) throw UsageError("--levels: must be at least 1");
            options_.levels = raw_.levels;
        }
        // Goes by presence, not value, so even `--reward collect` is refused without --autoplay.
        for (const char* policy : {"--reward", "--upgrades"})
            if (Given(policy) && !options_.autoplay) throw UsageError(std::string(policy) + ": a policy of --autoplay; add --autoplay");
        if (options_.autoplay && !options_.script.empty())
            throw UsageError("--autoplay: the bot plays by itself; leave out --script");
    }

    void CheckPrefsCommand() {
        if (!prefsCommand_->parsed()) return;
        if (raw_.prefs.action == PrefsRequest::Action::None)
            throw UsageError("prefs: expected one of: list, get KEY, set KEY VALUE, delete KEY");
        // The list works by name, so a new run option has to be added to kRunOptions too or it is
        // silently accepted here. --data-dir is left out of the list because it selects the save
        // to work on.
        for (const std::string& name : kRunOptions)
            if (Given(name)) throw UsageError("prefs: " + name + " does not apply to the prefs command");
        options_.prefs = raw_.prefs;
    }

    void CheckBalanceCommand() {
        if (!balanceCommand_->parsed()) return;
        // --content-dir is the one run option let through, since the command hands it on to each
        // game it starts.
        for (const std::string& name : kRunOptions)
            if (name != "--content-dir" && Given(name)) throw UsageError("balance: " + name + " does not apply to the balance command");
        if (options_.balance.levels < 1) throw UsageError("balance --levels: must be at least 1");
        if (options_.balance.runs < 1) throw UsageError("balance --runs: must be at least 1");
        if (options_.balance.outDir.empty()) throw UsageError("balance --out: must name a folder");
        // Set last, once the limits hold; the other balance fields carry defaults, so only this
        // flag tells that the command was asked for.
        options_.balance.requested = true;
    }

    CLI::App app_;
    // Both pointers refer to subcommands owned by app_ and are valid as long as it lives.
    CLI::App* prefsCommand_ = nullptr;
    CLI::App* balanceCommand_ = nullptr;
    Options options_;
    Raw raw_;
};

// An argument may hold line breaks; echoed in an error they would split its one line.
std::string OneLine(std::string text) {
    // Each break becomes two characters, a backslash and a letter, and the search resumes after
    // them. In "a", newline, "b" the break at index 1 is replaced and the search goes on from
    // index 3, at "b".
    for (size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos; at += 2)
        text.replace(at, 1, text[at] == '\n' ? "\\n" : "\\r");
    return text;
}

// CLI11 names an unexpected argument by its text, which says nothing when it is empty.
std::string ParseErrorText(const CLI::ParseError& e, int argc, const char* const* argv) {
    // Only leftover arguments get this treatment, and the first empty one is named by its
    // position, with the program itself as 0: `hemline --headless ""` reports argument 2. With no
    // empty argument, CLI11's own text is used.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr)
        for (int i = 1; i < argc; ++i)
            if (argv[i][0] == '\0') return "argument " + std::to_string(i) + " is empty; expected an option like --headless";
    return e.what();
}

}  // namespace

std::filesystem::path CommandLine::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored and HOME is tried next. With /data the result
    // is /data/hemline; with only HOME=/home/u it is /home/u/.local/share/hemline.
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "hemline";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "hemline";
    throw UsageError("--data-dir: neither XDG_DATA_HOME nor HOME is set; give the directory for saves");
}

// An empty result means go on and run with options_; a number means stop now with that exit code.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Parser parser;
    try {
        // Assigned only when parsing and checking both succeed, so after an error options_ keeps
        // its earlier value.
        options_ = parser.Parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // CLI11 signals help and version as exceptions with exit code 0, and its exit() prints the
        // text. That needs the app, so the parser is declared outside the try block.
        if (e.get_exit_code() == 0) return parser.app().exit(e, out, err);  // --help, --version
        err << "hemline: " << OneLine(ParseErrorText(e, argc, argv)) << "\n";
        return kExitUsage;
    } catch (const UsageError& e) {
        err << "hemline: " << OneLine(e.what()) << "\n";
        return kExitUsage;
    }
}

}  // namespace hl::app
