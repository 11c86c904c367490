#pragma once
#include <cstdint>

// One level definition of the run stage: which of the track's gates it uses, how
// its models are priced and whether gates turn single or obstacles move. Designers'
// data (content/data/levels.json); nothing here is set in code.
struct Level {
    float fashionDesginerZPos = 0.0f;   // world Z where the runner starts
    bool isObstacleShuffle = false;     // rotate the obstacles over their slots instead of hiding any
    int32_t gateCount = 0;              // gate groups in use, counted from the end of the track's list
    int32_t gateMoneyMinValue = 0;      // base price of a model
    int32_t decreaseMoneyValueMin = 0;  // smallest random addition to the base price (inclusive)
    int32_t decreaseMoneyValueMax = 0;  // bound of the random addition (exclusive)
    bool isRandom = false;              // gates may turn into single-model gates
    int32_t singleGateMaxCount = 0;     // at most this + 1 single gates per level

    bool operator==(const Level&) const = default;
};
