/*
 * Turns JSON lines into timed finger events and plays them into Input as the run's clock reaches
 * them. Load opens the file and Parse takes it line by line through ReadLine and LineReader,
 * storing checked lines in time order. Mistakes in the text therefore stop the run before it
 * starts, while a click's control is looked up only when its line is played. FeedDue then walks
 * the stored lines; next_ and releasePending_ carry its place and an unfinished click from one
 * frame to the next, so it expects one call per frame.
 */
#include "app/InputScript.h"

#include <cmath>
#include <fstream>
#include <istream>

#include <nlohmann/json.hpp>

#include "app/AppError.h"
#include "engine/input/ClickTargets.h"
#include "engine/input/Input.h"
#include "engine/runtime/JsonText.h"

namespace hl::app {
namespace {

constexpr double kTimeSlack = 1e-9;  // a line due at exactly a frame's start time counts as due
// A line holds one action, a few dozen bytes; the bound stops a file with no line ends
// (such as /dev/zero) from being read into memory whole.
constexpr size_t kMaxLineBytes = size_t{1} << 20;

// End means nothing was left to read; a last line with no '\n' still comes back as Line, and the
// call after it gives End.
enum class LineRead { Line, TooLong, End };

// Reads up to the next '\n' (dropped) into `text`, reading no more than kMaxLineBytes of it.
LineRead ReadLine(std::istream& in, std::string& text) {
    text.clear();
    std::streambuf& buffer = *in.rdbuf();
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        // Tested before the length, so a line of exactly kMaxLineBytes followed by '\n' is
        // accepted.
        if (c == '\n') return LineRead::Line;
        if (text.size() == kMaxLineBytes) return LineRead::TooLong;
        text += static_cast<char>(c);
    }
    return text.empty() ? LineRead::End : LineRead::Line;
}

// Counting '\r' as blank lets empty lines of a file with CRLF endings be skipped; empty text is
// blank too.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r") == std::string::npos; }

// Builds script lines from JSON; each failure names the file and line.
class LineReader {
public:
    // Keeps a reference to `source`, which must outlive the reader.
    LineReader(const std::string& source, glm::vec2 screen) : source_(source), screen_(screen) {}

    [[noreturn]] void Fail(int number, const std::string& what) const {
        throw UsageError(source_ + ":" + std::to_string(number) + ": " + what);
    }

    double ReadTime(const nlohmann::json& j, int number) const {
        auto it = j.find("t");
        if (it == j.end()) Fail(number, "missing \"t\" (seconds since the start)");
        // is_number() comes first because get<double>() throws nlohmann's own exception on a
        // string or object, which would lose the file and line.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
            Fail(number, "\"t\" must be a number of seconds, 0 or more");
        return it->get<double>();
    }

    glm::vec2 ReadPoint(const nlohmann::json& value, const std::string& key, int number) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            Fail(number, "\"" + key + "\" must be [x, y] in pixels");
        const double x = value[0].get<double>();
        const double y = value[1].get<double>();
        // Both edges are allowed. Written as a negated "inside" test so that a NaN would be
        // refused as well.
        if (!(x >= 0 && x <= screen_.x && y >= 0 && y <= screen_.y))
            Fail(number, "\"" + key + "\" point is off the " + std::to_string(static_cast<int>(screen_.x)) + "x" +
                             std::to_string(static_cast<int>(screen_.y)) + " screen");
        // On a 1080x1920 screen, [100, 200] becomes (100, 1720).
        return {static_cast<float>(x), screen_.y - static_cast<float>(y)};  // y down in scripts, up in Input
    }

    // Returns the one key besides "t", so Read can fetch its value with at() knowing it is there.
    std::string ActionKey(const nlohmann::json& j, int number) const {
        std::string action;
        for (const auto& [key, value] : j.items()) {
            if (key == "t") continue;
            if (key != "down" && key != "move" && key != "up" && key != "click")
                Fail(number, "unknown key \"" + key + "\" (expected down, move, up or click)");
            if (!action.empty()) Fail(number, "one action per line, got \"" + action + "\" and \"" + key + "\"");
            action = key;
        }
        if (action.empty()) Fail(number, "no action (expected down, move, up or click)");
        return action;
    }

    InputScript::Line Read(const std::string& text, int number) const {
        const JsonText::Result parsed = JsonText::Parse(text);
        if (!parsed.ok()) Fail(number, "not valid JSON: " + parsed.error);
        const nlohmann::json& j = parsed.value;
        if (!j.is_object()) Fail(number, "expected a JSON object like {\"t\":1.5,\"up\":true}");
        InputScript::Line line;
        line.number = number;
        line.t = ReadTime(j, number);
        const std::string action = ActionKey(j, number);
        const nlohmann::json& value = j.at(action);
        if (action == "down" || action == "move") {
            line.kind = action == "down" ? InputScript::Kind::Down : InputScript::Kind::Move;
            line.position = ReadPoint(value, action, number);
        } else if (action == "up") {
            // Compares against a JSON boolean, so 1 and "true" are refused.
            if (value != true) Fail(number, "\"up\" must be true");
            line.kind = InputScript::Kind::Up;
        } else {
            if (!value.is_string() || value.get<std::string>().empty()) Fail(number, "\"click\" must name a control");
            line.kind = InputScript::Kind::Click;
            line.target = value.get<std::string>();
        }
        return line;
    }

private:
    const std::string& source_;
    glm::vec2 screen_;
};

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file, glm::vec2 screenSize) {
    // With an error code, a missing path gives false instead of throwing, and the failed open
    // below reports it.
    std::error_code ec;
    // A directory opens as a stream that reads nothing, which would pass for an empty script.
    if (std::filesystem::is_directory(file, ec)) throw UsageError("--script: " + file.string() + " is a directory, not a script file");
    std::ifstream in(file);
    if (!in) throw UsageError("--script: cannot read " + file.string());
    return Parse(in, file.string(), screenSize);
}

InputScript InputScript::Parse(std::istream& in, const std::string& source, glm::vec2 screenSize) {
    InputScript script;
    script.source_ = source;
    const LineReader reader(script.source_, screenSize);
    std::string text;
    // Blank lines are counted too, so the numbers in errors match those of a text editor.
    for (int number = 1;; ++number) {
        const LineRead read = ReadLine(in, text);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong)
            reader.Fail(number, "longer than " + std::to_string(kMaxLineBytes) + " bytes; a line holds one action");
        if (IsBlank(text)) continue;
        Line line = reader.Read(text, number);
        // Equal times pass and play in file order. A step back must be refused because FeedDue
        // looks only at the next line: an early one behind a later one would play late.
        if (!script.lines_.empty() && line.t < script.lines_.back().t)
            reader.Fail(number, "\"t\" goes back in time (line " + std::to_string(script.lines_.back().number) + " has " +
                                    std::to_string(script.lines_.back().t) + ")");
        script.lines_.push_back(std::move(line));
    }
    return script;
}

void InputScript::FeedDue(double now) {
    // The release goes out before new lines, so a press lasts one frame and a following click
    // starts with the finger up. With 1/60 s steps, two clicks at t=2 press at frame 120, release
    // and press again at 121, and release at 122.
    if (releasePending_) {
        Input::FeedUp();
        releasePending_ = false;
    }
    while (next_ < lines_.size() && lines_[next_].t <= now + kTimeSlack) {
        const bool clicked = Apply(lines_[next_]);
        ++next_;
        // Lines left over stay due and play next frame, after the release, so none of them falls
        // between a click's press and its release.
        if (clicked) break;
    }
}

bool InputScript::Apply(const Line& line) {
    switch (line.kind) {
        case Kind::Down: Input::FeedDown(line.position); return false;
        case Kind::Move: Input::FeedMove(line.position); return false;
        case Kind::Up: Input::FeedUp(); return false;
        case Kind::Click: break;
    }
    // Looked up now, since the control need only be on screen when the click is due. The centre
    // goes to Input as it is, without the y flip that ReadPoint gives script points.
    const std::optional<glm::vec2> centre = ClickTargets::Find(line.target);
    if (!centre)
        throw UsageError(source_ + ":" + std::to_string(line.number) + ": no control named \"" + line.target +
                         "\" is on screen to click");
    Input::FeedDown(*centre);
    // Also keeps finished() false until the finger is lifted, even when the click was the last
    // line.
    releasePending_ = true;
    return true;
}

}  // namespace hl::app
