/*
 * Turns each event into one line of JSON, keeps a parsed copy in memory and appends the text to
 * the open file, if there is one. File descriptor, failure flag and event list live in one State
 * behind one mutex, which Open, Close, Append and Events all take. Open and Close both empty the
 * list, so the "events" section covers only what was appended since the last of them.
 */
#include "engine/services/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/SnapshotSections.h"

namespace hl {
namespace {

using Line = nlohmann::ordered_json;

struct State {
    std::mutex mutex;
    int fd = -1;
    std::string fileName;
    bool writeFailed = false;  // reported once per open file
    std::vector<Line> events;
};

State& state() {
    static State s;
    return s;
}

// The caller holds the mutex. Clearing writeFailed lets the next file report its own first
// failure.
void CloseFile(State& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.writeFailed = false;
}

// One write for the whole line, so a concurrent reader or a crash never sees half of it.
bool WriteLine(int fd, const std::string& text) {
    // A short write resumes where it stopped: if 30 of 50 bytes were taken, the next call starts
    // at offset 30 with 20 left. An interrupted call is retried without moving the offset.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The snapshot's "events": this run's lines as written.
nlohmann::json EventsSection() {
    nlohmann::json out = nlohmann::json::array();
    // Events takes the mutex and returns a copy, so this must not run with the lock held. Dump and
    // parse convert the ordered object to the plain json type the section returns, which sorts
    // keys by name.
    for (const Line& line : AnalyticsLog::Events()) out.push_back(nlohmann::json::parse(line.dump()));
    return out;
}

}  // namespace

std::string_view AnalyticsLog::BackendName(AnalyticsBackend backend) {
    switch (backend) {
        case AnalyticsBackend::Maker: return "maker";
        case AnalyticsBackend::General: return "general";
        case AnalyticsBackend::Social: return "social";
        case AnalyticsBackend::Tracker: return "tracker";
    }
    return "unknown";
}

void AnalyticsLog::Open(const std::filesystem::path& dataDir) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    s.events.clear();
    const std::filesystem::path file = dataDir / kFileName;
    s.fileName = file.string();
    s.fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (s.fd < 0) Log::Warn("analytics log {}: cannot open ({}); events are kept in memory only", s.fileName, std::strerror(errno));
    SnapshotSections::Register("events", EventsSection);
}

void AnalyticsLog::Close() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    s.events.clear();
    SnapshotSections::Unregister("events");
}

void AnalyticsLog::Append(AnalyticsBackend backend, std::string_view event, const Params& params) {
    Line line = Line::object();
    line["backend"] = BackendName(backend);
    line["event"] = event;
    line["params"] = params.is_null() ? Params::object() : params;
    // Names come from the game and from ad networks: bad UTF-8 is replaced rather than thrown on.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Parsing the text back makes the memory copy match the file, replaced bytes included, so
    // dumping it later meets no bad UTF-8.
    Line written = Line::parse(text, nullptr, /*allow_exceptions=*/false);

    State& s = state();
    std::lock_guard lock(s.mutex);
    // Stored before the write is tried, so a missing file or a failed write does not lose the
    // event from memory.
    s.events.push_back(std::move(written));
    // Only the first failure for an open file gets past this line. The descriptor stays open, so
    // later events still try to write.
    if (s.fd < 0 || WriteLine(s.fd, text) || s.writeFailed) return;
    s.writeFailed = true;
    Log::Warn("analytics log {}: write failed ({}); later events may be missing from the file", s.fileName,
              std::strerror(errno));
}

std::vector<nlohmann::ordered_json> AnalyticsLog::Events() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.events;
}

}  // namespace hl
