#pragma once

class AnotherModel;
class AccuracyRateControl;

namespace hl::content {

// The accuracy meter over a dressing-room model: a world canvas "AccuracyRate" under
// her root (her accuracyRateCanvas) holding her AccuracyRateControl.
class AccuracyMeter {
public:
    // Builds the meter on `model` and links her and it both ways.
    static AccuracyRateControl& Build(AnotherModel& model);
};

}  // namespace hl::content
