#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "engine/runtime/Component.h"

namespace hl {

// "Is this component a T?" without a dynamic_cast each time, for GetComponent and the
// world's type registries. Each concrete component class gets a number when its first
// component is attached; each T keeps its answers by that number, each found once by a
// dynamic_cast the first time a component of that class is asked about.
class ComponentType {
public:
    static constexpr uint32_t kUnnumbered = std::numeric_limits<uint32_t>::max();  // not attached yet

    // The number of a concrete class, the same for every component of it; from 0.
    static uint32_t NumberOf(const std::type_info& concrete);

    // True when `c` is a T (T need not derive from Component: a cross-cast counts).
    template <class T> static bool Is(const Component& c);
    // `c` as a T, or null: what dynamic_cast<T*> gives.
    template <class T> static T* As(Component& c);
    template <class T> static const T* As(const Component& c) { return As<T>(const_cast<Component&>(c)); }

private:
    // Answers kept for the first classes numbered; the rest are asked by dynamic_cast each
    // time. A fixed table: a class first asked about in play (a note's, a pop-up's) grows nothing.
    static constexpr size_t kClassRoom = 256;
    using AnswerTable = std::array<int8_t, kClassRoom>;  // by class number: -1 not asked yet, 0 no, 1 yes

    template <class T> static AnswerTable& Answers() {
        static AnswerTable answers = [] {
            AnswerTable table;
            table.fill(-1);
            return table;
        }();
        return answers;
    }
};

template <class T> bool ComponentType::Is(const Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        const uint32_t n = c.typeNumber();
        if (n >= kClassRoom) return dynamic_cast<const T*>(&c) != nullptr;  // unnumbered too
        AnswerTable& answers = Answers<T>();
        if (answers[n] >= 0) return answers[n] != 0;
        answers[n] = dynamic_cast<const T*>(&c) != nullptr ? 1 : 0;
        return answers[n] != 0;
    }
}

template <class T> T* ComponentType::As(Component& c) {
    if (!Is<T>(c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(&c);
    else
        return dynamic_cast<T*>(&c);
}

}  // namespace hl
