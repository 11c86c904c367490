/*
 * Numbers classes by first request: the map's size before insertion gives 0, 1, 2; a known class
 * keeps its number.
 */
#include "engine/runtime/ComponentType.h"

#include <typeindex>
#include <unordered_map>

namespace hl {

uint32_t ComponentType::NumberOf(const std::type_info& concrete) {
    static std::unordered_map<std::type_index, uint32_t> numbers;
    auto [it, added] = numbers.try_emplace(std::type_index(concrete), static_cast<uint32_t>(numbers.size()));
    return it->second;
}

}  // namespace hl
