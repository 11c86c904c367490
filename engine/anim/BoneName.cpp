#include "engine/anim/BoneName.h"

#include <deque>
#include <functional>
#include <unordered_map>

namespace hl {
namespace {

// Names by number and numbers by name. Never cleared: names are facts of the content,
// not state of a launch. A deque, so the texts stay in place as it grows.
struct Interned {
    std::deque<std::string> texts{std::string()};
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> numbers{{std::string(), 0u}};
};

Interned& Table() {
    static Interned table;
    return table;
}

}  // namespace

BoneName::BoneName(std::string_view text) {
    Interned& t = Table();
    if (auto it = t.numbers.find(text); it != t.numbers.end()) {
        number_ = it->second;
        return;
    }
    number_ = static_cast<uint32_t>(t.texts.size());
    t.texts.emplace_back(text);
    t.numbers.emplace(std::string(text), number_);
}

const std::string& BoneName::text() const { return Table().texts[number_]; }

}  // namespace hl
