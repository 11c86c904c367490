#pragma once
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "engine/runtime/Routine.h"

namespace hl {
class Graphic;
class Text;
}  // namespace hl
class Clothes;

// The first level's dressing tutorial: after a pause a hand and two labels fade in and
// the hand glides between two poses until the player's first press. On later levels
// the object switches itself off when it wakes. It also holds a scripted bottom
// exchange between room models 1 and 2 (HitBottom, then Up) for the scene to play.
class TutorialForPart2 : public hl::Component, public hl::LastCreated<TutorialForPart2> {
public:
    static constexpr float kBlockSeconds = 2.2f;      // presses ignored, nothing shown
    static constexpr float kFadeInSeconds = 0.25f;
    static constexpr float kShownBlockSeconds = 0.35f;  // presses still ignored while it fades in
    static constexpr float kHandScaleSeconds = 0.2f;
    static constexpr float kHandGlideSeconds = 0.7f;
    static constexpr float kCycleSeconds = 1.9f;      // a new glide cycle this often
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr size_t kTakerModel = 1;          // the scripted exchange's models
    static constexpr size_t kGiverModel = 2;


    hl::Ref<hl::GameObject> firstPos;    // the hand's start pose: local position and scale
    hl::Ref<hl::GameObject> secondPos;   // its end pose
    hl::Ref<hl::Graphic> hand;           // the hand; its object starts hidden, its colour transparent
    hl::Ref<hl::Text> tutorialTxt;       // the instruction, starts transparent
    hl::Ref<hl::Text> tapToChoose;       // the second prompt, starts transparent
    std::vector<hl::Ref<Clothes>> listOfBottom;  // display bottoms, in a model's bottom order
    int firstIndex = 0;                  // bottom taken from model 2, as its position in the list
    int secondIndex = 0;                 // bottom taken from model 1
    bool isActive = false;               // the scripted exchange is under way

    void Move();              // starts MoveHand
    hl::Routine MoveHand();   // the timed hand sequence
    void Close();             // fades the hand and tapToChoose out
    // The scripted exchange: both halves do nothing unless room models 1 and 2 exist and
    // wear a bottom (Up also needs HitBottom to have run).
    void HitBottom();
    void Up();

    void Awake() override;

private:
    void GlideCycle();
};
