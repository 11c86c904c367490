#pragma once
#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Singleton.h"

namespace hl {
class ParticleSystem;
}
class AnotherModel;
class Juri;

// The runway show: the slot models take over the dressed models' outfits and walk
// as one group to the stop line, where each strikes her pose; `juriTime` after the
// walk began the jury camera turns on, every member scores once, confetti bursts,
// and the level ends: the registry is emptied, the level advances and the
// level-complete panel opens. Its live instance tells the runway stage is running.
class RunwayStageController : public hl::Component, public hl::LastCreated<RunwayStageController> {
public:
    static constexpr float kJuryOpeningWait = 2.5f;   // seconds from the camera to the first score
    static constexpr float kBetweenScores = 0.3f;
    static constexpr float kBetweenConfetti = 0.5f;
    static constexpr float kPoseSpeedMin = 0.8f;      // playback speed drawn for the pose
    static constexpr float kPoseSpeedMax = 1.2f;
    static constexpr float kDanceSpeedMin = 0.2f;
    static constexpr float kDanceSpeedMax = 0.75f;

    std::vector<hl::Ref<AnotherModel>> anotherModels;     // slots, children of this object; hidden at first
    hl::Ref<hl::GameObject> cvc;                          // the jury camera, off until the show
    std::vector<hl::Ref<Juri>> listOfAllJuri;             // seating order
    float speed = 0.0f;                                   // units per second along this object's forward axis
    bool isMove = false;
    float stopZValue = 0.0f;                              // the walk stops at or below this world Z
    float juriTime = 0.0f;                                // seconds from the walk's start to the jury
    std::vector<hl::Ref<hl::ParticleSystem>> confettis;   // hidden until played, in order

    // Every slot model's playback speed drawn again, slower; nothing in the show calls it.
    void Dance();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartWalk();
    void StopAtLine();
    void JuriCvc();
    hl::Routine JuriShow();
    void DestroyRegistryModels();
    void ResetSystem();

    static void UnderWearControlBottom(AnotherModel* model);
    static void UnderWearControlTop(AnotherModel* model);
};

// The name the stages, the bot and the tests look the runway show up by.
using Part3Controller = RunwayStageController;
