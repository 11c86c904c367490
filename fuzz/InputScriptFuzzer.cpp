// libFuzzer target: an input script of any bytes parses or is refused naming its line.
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/AppError.h"
#include "app/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        hl::app::InputScript::Parse(in, "fuzz.jsonl", glm::vec2(1080, 1920));
    } catch (const hl::app::UsageError& e) {
        if (std::string(e.what()).rfind("fuzz.jsonl:", 0) != 0) std::abort();  // a refusal names the file and line
    }
    return 0;
}
