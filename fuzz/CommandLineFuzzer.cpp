// libFuzzer target: NUL-separated arguments; a refusal is one line naming what was wrong.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"hemline"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // The last argument has no terminator and is added even when empty: "a\0b" gives two arguments
    // after the program name, and empty input gives one empty argument.
    args.push_back(current);
    // Built only once args is complete, since growing it could move the strings and leave these
    // pointers dangling.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    hl::app::CommandLine cli;
    std::ostringstream out, err;
    const auto exit = cli.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    const std::string text = err.str();
    // For exit code 2 the first newline must also be the last character; empty error text fails
    // the prefix test.
    if (exit && *exit == 2 && (text.rfind("hemline: ", 0) != 0 || text.find('\n') != text.size() - 1)) std::abort();
    return 0;
}
