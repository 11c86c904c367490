#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hl {

// A bone's name, interned: the same text gives the same number for the life of the
// process, so poses and animators compare bones as numbers. Make one per bone once (a
// clip's table of its bones) rather than per frame: making one looks the text up.
class BoneName {
public:
    BoneName() = default;                      // the empty name
    explicit BoneName(std::string_view text);

    const std::string& text() const;           // the name as given
    uint32_t number() const { return number_; }
    bool operator==(const BoneName& other) const = default;

private:
    uint32_t number_ = 0;  // 0 is the empty name
};

}  // namespace hl
