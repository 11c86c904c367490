#pragma once
#include <cstdint>

namespace hl {

// A small random generator for looks (particles, wobble). Never the shared game
// Random: the order of the game's draws is part of its behaviour.
class LookRandom {
public:
    explicit LookRandom(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed) { state_ = seed ? seed : 0x9E3779B97F4A7C15ull; }
    uint64_t Next() {  // xorshift64*
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

private:
    uint64_t state_;
};

}  // namespace hl
