#pragma once

class AnotherModel;

// Shows `slot` dressed as `dressed` left her: the same garment ids, the body and garment
// colourways, her clothes opened and her object shown. The dressing room opens its slots
// on the run's hired models this way, the runway its walkers on the dressed ones.
void DressAs(AnotherModel& slot, const AnotherModel& dressed);
