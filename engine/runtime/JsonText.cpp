#include "engine/runtime/JsonText.h"

namespace hl {
namespace {

using Json = nlohmann::json;

// nlohmann's messages start with "[json.exception.KIND.ID] "; the rest says what and where.
std::string Reason(const Json::exception& e) {
    const std::string_view what = e.what();
    const size_t close = what.find("] ");
    return std::string(close == std::string_view::npos ? what : what.substr(close + 2));
}

// libstdc++ says "basic_filebuf::underflow error reading the file: Is a directory"; the last part is the cause.
std::string Reason(const std::ios_base::failure& e) {
    const std::string_view what = e.what();
    const size_t colon = what.rfind(": ");
    return std::string(colon == std::string_view::npos ? what : what.substr(colon + 2));
}

template <class Input> JsonText::Result ParseBounded(Input&& input) {
    bool tooDeep = false;
    // Refusing the deep value keeps it from being built; the parse itself is iterative.
    const Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth <= JsonText::kMaxDepth) return true;
        tooDeep = true;
        return false;
    };
    JsonText::Result result;
    try {
        result.value = Json::parse(std::forward<Input>(input), limit);
    } catch (const Json::exception& e) {
        return {Json(), Reason(e)};
    } catch (const std::ios_base::failure& e) {
        return {Json(), Reason(e), true};
    }
    if (tooDeep) return {Json(), "nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels"};
    return result;
}

}  // namespace

JsonText::Result JsonText::Parse(std::string_view text) { return ParseBounded(text); }
JsonText::Result JsonText::Parse(std::istream& in) { return ParseBounded(in); }

}  // namespace hl
