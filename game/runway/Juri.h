#pragma once
#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

namespace hl {
class FullBodyIK;
class Text;
}  // namespace hl

// One jury member. When her turn comes she lifts a score board with both hands
// (the solver pulls the hands to two targets that rise) and awards diamonds:
// from the dressing-room accuracy when the accuracy-rate mode is on, at random otherwise.
class Juri : public hl::Component {
public:
    static constexpr int32_t kMinScore = 1;
    static constexpr int32_t kMaxScore = 10;
    static constexpr int32_t kEarlyLevels = 5;       // levels up to this index soften the accuracy score
    static constexpr int32_t kRandomScoreMin = 5;    // mode off: shown scores from [5, 11)
    static constexpr int32_t kRandomScoreEnd = 11;
    static constexpr int32_t kWithheldMin = 1;       // mode off: awards 1 or 2 below the shown score
    static constexpr int32_t kWithheldEnd = 3;
    static constexpr float kHandLift = 3.0f;         // local units the hand targets rise
    static constexpr float kHandLiftSeconds = 0.8f;

    hl::Ref<hl::GameObject> board;            // beside her; hidden when she scores
    hl::Ref<hl::GameObject> boardAtHand;      // held up; shown when she scores
    hl::Ref<hl::FullBodyIK> fullBodyBipedIK;  // weight 0 until she scores, then 1
    hl::Ref<hl::GameObject> leftHandTarget;
    hl::Ref<hl::GameObject> rightHandTarget;
    hl::Ref<hl::Text> text;                   // the score on the held board
    int32_t juriDiamond = 0;                  // diamonds awarded at the last scoring

    // Draws the score and the award, then lifts the board.
    void GiveScore();

    // The accuracy rule: the middle score c for an average accuracy in percent at a level index.
    static int32_t AccuracyCentre(float accuracyPercent, int32_t level);

    void Start() override;

private:
    void LiftBoard(int32_t score);
};
