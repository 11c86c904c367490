#pragma once
#include <istream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hl {

// JSON from outside the program (files, script lines, remote values), parsed
// without throwing and without deep recursion. A file stream that fails under the
// parse (libstdc++ throws from a read of a directory) is a refusal too.
class JsonText {
public:
    // Deeper nesting is refused: copying or comparing such a value recurses once per level.
    static constexpr int kMaxDepth = 64;

    struct Result {
        nlohmann::json value;  // null when the text was refused
        std::string error;     // empty when it parsed, else one line: why not
        bool unreadable = false;  // the stream itself failed (a directory, an I/O error); `error` says how
        bool ok() const { return error.empty(); }
    };

    static Result Parse(std::string_view text);
    static Result Parse(std::istream& in);
};

}  // namespace hl
