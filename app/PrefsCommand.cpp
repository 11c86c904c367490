/*
 * Carries out one prefs request against the save in a data directory and turns the outcome into an
 * exit code. Run keeps the save open through OpenSave while RunAction lists, looks up, stores or
 * deletes. Failures travel up as exceptions, UsageError for a request or value that is refused and
 * RunError for a save or key that fails, and Run turns them into one line on err.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "app/AppError.h"
#include "engine/runtime/LocalClock.h"
#include "engine/runtime/Prefs.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsExtension.h"

namespace hl::app {
namespace {

std::string ValueText(const Prefs::Entry& e) { return e.intValue ? std::to_string(*e.intValue) : e.textValue; }

// The result points into entries, so the caller must keep that vector in a local for as long as it
// uses the pointer; null means the key is absent.
const Prefs::Entry* FindEntry(const std::vector<Prefs::Entry>& entries, const std::string& key) {
    for (const Prefs::Entry& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

// Keys the game reads as integers, and the time stamps it reads as tick texts.
const std::set<std::string_view> kIntegerKeys = {
    GameManager::kLevelKey,      GameManager::kDiamondKey, GameManager::kStartingMoneyKey,
    GameManager::kStartingCoinLevelKey, GameManager::kPassiveIncomeLevelKey, GameManager::kMoneyKey,
    AnalyticsExtension::kExperimentGroupSetKey};
const std::set<std::string_view> kStampKeys = {GameManager::kLastIncomeCheckTimeKey, GameManager::kLastInterstitialSecondsKey};

// Whether VALUE is stored as an integer; a value the game could not read under KEY is refused.
bool StoresInteger(const std::string& key, const std::string& value) {
    // For a key in neither set the text alone decides the type: "12" is stored as an integer,
    // "012" as text.
    const bool integer = PrefsCommand::IsIntegerText(value);
    if (kIntegerKeys.contains(key) && !integer)
        throw UsageError("prefs set: the game reads " + key + " as a 32-bit integer; \"" + value + "\" is not one");
    if (!kStampKeys.contains(key)) return integer;
    if (!LocalClock::Parse(value))
        throw UsageError("prefs set: the game reads " + key + " as a tick count (plain digits); \"" + value + "\" is not one");
    // A stamp stays text even when its digits would fit an integer, because the game reads it as
    // text.
    return false;
}

// Stores the value and reads it back, so a write the save refused is not reported as done.
void Set(const std::string& key, const std::string& value) {
    const bool integer = StoresInteger(key, value);
    // stoi cannot throw here, since StoresInteger returns true only for text that already parsed
    // as a 32-bit integer.
    if (integer)
        Prefs::SetInt(key, std::stoi(value));
    else
        Prefs::SetString(key, value);
    const auto entries = Prefs::All();
    const Prefs::Entry* stored = FindEntry(entries, key);
    // The type is compared as well as the text, because an integer 5 and a text "5" print alike.
    // An integer's text matches exactly since only canonical forms are stored as integers.
    if (stored == nullptr || stored->intValue.has_value() != integer || ValueText(*stored) != value)
        throw RunError("could not store " + key);
}

void RunAction(const PrefsRequest& request, std::ostream& out) {
    switch (request.action) {
        case PrefsRequest::Action::List:
            for (const Prefs::Entry& e : Prefs::All()) out << e.key << "=" << ValueText(e) << "\n";
            return;
        case PrefsRequest::Action::Get: {
            const auto entries = Prefs::All();
            const Prefs::Entry* e = FindEntry(entries, request.key);
            if (e == nullptr) throw RunError("no value stored under " + request.key);
            out << ValueText(*e) << "\n";
            return;
        }
        case PrefsRequest::Action::Set: Set(request.key, request.value); return;
        case PrefsRequest::Action::Delete: Prefs::DeleteKey(request.key); return;
        case PrefsRequest::Action::None: break;
    }
    throw UsageError("prefs: expected one of: list, get KEY, set KEY VALUE, delete KEY");
}

// Keeps the save open for one command.
struct OpenSave {
    // If opening fails the constructor throws, so the destructor does not run and Close is not
    // called.
    explicit OpenSave(const std::filesystem::path& dataDir) {
        if (!Prefs::Open(dataDir)) throw RunError("cannot open or create the save in " + dataDir.string());
    }
    ~OpenSave() { Prefs::Close(); }
    OpenSave(const OpenSave&) = delete;
    OpenSave& operator=(const OpenSave&) = delete;
};

}  // namespace

bool PrefsCommand::IsIntegerText(std::string_view text) {
    int32_t value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Printing the number back rejects other spellings: "-0" parses to 0, which prints as "0".
    // Empty text and 2147483648, one past the range, already fail in from_chars.
    return err == std::errc() && end == text.data() + text.size() && std::to_string(value) == text;
}

int PrefsCommand::Run(const PrefsRequest& request, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    try {
        // Lives inside the try block, so the save is closed before a handler writes its message.
        const OpenSave save(dataDir);
        RunAction(request, out);
        return kExitOk;
    } catch (const UsageError& e) {
        err << "hemline: " << e.what() << "\n";
        return kExitUsage;
    } catch (const RunError& e) {
        err << "hemline: prefs: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace hl::app
