#pragma once
#include <cstdint>

namespace hl {

// The one shared generator for the game's rules (xorshift128). The order of draws
// is part of the game's behaviour: looks (particles, procedural animation) use a
// RandomStream of their own, never this one.
class RandomStream {
public:
    static constexpr int32_t kStartSeed = 0;

    explicit RandomStream(int32_t seed = kStartSeed) { Seed(seed); }
    void Seed(int32_t seed);
    uint32_t NextU32();
    // Integer in [minInclusive, maxExclusive); a draw from [a, a) gives a; a reversed range gives (max, min].
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1], both ends included

private:
    uint32_t x_, y_, z_, w_;
};

class Random {
public:
    static void InitState(int32_t seed) { shared().Seed(seed); }
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive) { return shared().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return shared().Range(minInclusive, maxInclusive); }
    static float Value() { return shared().Value(); }
    static RandomStream& shared();
};

}  // namespace hl
