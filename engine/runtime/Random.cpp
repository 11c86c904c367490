#include "engine/runtime/Random.h"

#include "engine/runtime/ProcessState.h"

namespace hl {
namespace {
constexpr uint32_t kSeedMultiplier = 1812433253u;  // Knuth's linear step to spread the seed over the state
constexpr uint32_t kFloatBits = 0x7FFFFFu;         // 23 bits give 2^23 evenly spaced floats in [0, 1]
// Each launch draws from the shared generator as seeded at start, until the game seeds it.
[[maybe_unused]] const bool kResetAdded = ProcessState::Add(Lifetime::Launch, [] { Random::InitState(RandomStream::kStartSeed); });
}  // namespace

void RandomStream::Seed(int32_t seed) {
    x_ = static_cast<uint32_t>(seed);
    // The added 1 keeps the state from being all zero, where xorshift would stick: seed 0 gives y_
    // = 1.
    y_ = kSeedMultiplier * x_ + 1;
    z_ = kSeedMultiplier * y_ + 1;
    w_ = kSeedMultiplier * z_ + 1;
}

uint32_t RandomStream::NextU32() {
    const uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

int32_t RandomStream::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range uses no draw, so the sequence stays where it was.
    if (minInclusive == maxExclusive) return minInclusive;
    if (minInclusive < maxExclusive) {
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + NextU32() % span);
    }
    // Counts down from the start: Range(5, 2) has span 3 and gives 5, 4 or 3.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) - NextU32() % span);
}

float RandomStream::Value() { return static_cast<float>(NextU32() & kFloatBits) / static_cast<float>(kFloatBits); }

float RandomStream::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    return t >= 1.0f ? maxInclusive : minInclusive + (maxInclusive - minInclusive) * t;
}

RandomStream& Random::shared() {
    static RandomStream stream;
    return stream;
}

}  // namespace hl
