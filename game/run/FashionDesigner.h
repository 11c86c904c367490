#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"
#include "game/core/Vocabulary.h"

namespace hl {
class Animator;
class CanvasGroup;
class NavMeshAgent;
class SkinnedMeshRenderer;
}  // namespace hl
class AnotherModel;

// The runner: the fashion designer the player steers down the track. Besides her
// motion (MovementController) she plays the opening intro, starts on the tap, holds
// the run's cash and decides what every touch means: notes add cash, hazards take it,
// gate models are bought, turn her back or fail the run, and the end trigger takes
// her hired models into the dressing stage or fails the level.
class FashionDesigner : public hl::Component, public hl::LastCreated<FashionDesigner> {
public:
    static constexpr float kDefaultHitZPos = 5.0f;     // units pushed back along Z
    static constexpr float kDefaultHitZSpeed = 0.75f;  // seconds the push-back takes
    static constexpr float kForwardPosSide = 15.6f;   // a bought model's walk-aside marker, local X
    static constexpr size_t kModelsToPass = 2;        // hired models needed at the end
    static constexpr float kFollowerBeside = 0.95f;   // a follower's slot: units to her side,
    static constexpr float kFollowerRowWiden = 0.3f;  //   a little wider each row back,
    static constexpr float kFollowerBehind = 1.1f;    //   and units behind her per row
    static constexpr float kFollowerFloorHalf = 2.4f; // slots stay within this X of the centre line


    hl::Ref<hl::GameObject> doorCvc;                  // view of the dressing-room door, on at the end
    std::vector<hl::Ref<AnotherModel>> activeAnotherModels;  // bought in this run, in order
    static constexpr size_t kHiredRoom = 32;                  // room kept for the hired models of a run
    hl::Ref<hl::NavMeshAgent> navMeshAgent;           // switched off when she fails at a gate
    hl::Ref<hl::SkinnedMeshRenderer> blendShape;      // blend shape 0 plays in the intro
    int32_t totalMoney = 0;                           // current cash, never below 0
    hl::Ref<hl::Animator> fashionDesignerModel;       // takes "State"
    hl::Ref<hl::GameObject> lookBehindCvc;            // the intro view
    hl::Ref<hl::GameObject> followCvc;                // the running view
    hl::Ref<AnotherModel> currentAnotherModel;        // touched last
    float hitZPos = kDefaultHitZPos;
    float hitZSpeed = kDefaultHitZSpeed;
    hl::Ref<hl::CanvasGroup> canvasGroup;             // her overhead UI, faded out at the end
    hl::Ref<hl::GameObject> totalDolarUiParent;       // holds the HUD cash label; pulses on every change

    // Once per scene, whichever asks first (her start or the run set-up before it prices
    // the models): cash = the saved starting cash, the label counting up to it.
    void TakeStartingCash();
    bool runEnded() const { return runEnded_; }  // she reached the run's end trigger
    // The run starts (subscribed to GameManager::GameStarted).
    void TouchStarted();
    // Cash up or down by `value`, never below 0, with the label counting to the new amount.
    void Sum(int32_t value);
    void Subtract(int32_t value);
    // Where hired `model` walks to while she follows: a place in the formation
    // behind her, or her own position for a model she did not hire.
    glm::vec3 FollowerSlot(const AnotherModel& model) const;
    // Every dressed model's tag shows again whether her cash covers its price.
    void RefreshPriceTags();
    // Loads the dressing stage; after the cover has slid in at a passed end.
    void NextPart();
    // The intro is over (or was skipped): the tap-to-start prompt may show.
    void OpenTapToStart();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(hl::Collider& other) override;
    void OnDestroy() override;

private:
    void SetState(int state);
    void SetIdle() { SetState(states::kRunnerIdle); }
    void BlendShapeIntro();
    void SwitchToFollowView();
    void TouchModel(AnotherModel& model);
    void Buy(AnotherModel& model);
    // Stopped at a gate whose cheaper model costs `cheaperPrice`: the run is lost.
    void FailAtGate(int32_t cheaperPrice);
    void TurnBack();
    void PushBack(int stateAfter);
    void ShowCount(int32_t from, int32_t to, float seconds);
    void PulseCashLabel(float size, float seconds);
    hl::Routine EndOfRun();

    hl::Event::Token startedToken_ = 0;
    bool subscribed_ = false;
    bool runEnded_ = false;  // the end trigger was reached
    bool cashTaken_ = false;
};
