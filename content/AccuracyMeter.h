#pragma once
#include <nlohmann/json.hpp>

class AnotherModel;
class AccuracyRateControl;

namespace hl::content {

// The accuracy meter over a dressing-room model, a world canvas under her root:
//
//   "AccuracyRate"          Canvas (world), AccuracyRateControl; her accuracyRateCanvas
//     "Meter"               dark plate
//       "Percent"           "%75" (accuracyRateText), coloured along `forTxtGradient`
//       "Trough"            the bar's dark bed
//         "Fill"            the bar (filledImage), filled from the left, coloured along `gradient`
//     "Tick"                the check-mark (tick), transparent until it flashes
//     "Side"/"Slot"/"Mount"
//       "<model> reward"    the reward button (rewardedImage): tag "Rewarded", a box collider
//                           on kRewardedLayer, four levels below the control as the touch handler expects
//
// The meter starts empty, its button hidden until the first meter refresh settles.
class AccuracyMeter {
public:
    static constexpr int kRewardedLayer = 10;  // what the reward ray hits, apart from garments and models

    // Builds the meter on `model` and links her and it both ways.
    static AccuracyRateControl& Build(AnotherModel& model);
    // The object that turns presses on the reward buttons into videos; the first call
    // also lets scripts click a reward button by its name.
    static void BuildTouchHandler();
    // The meter's look for the dressing snapshot: fill and text, flags, the check-mark's alpha,
    // and the reward button's name and screen point in script pixels (y down), null when hidden.
    static nlohmann::json Snapshot(const AccuracyRateControl& meter);
};

}  // namespace hl::content
