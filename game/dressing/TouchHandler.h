#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

class AnotherModel;
class Clothes;
class ClothesParent;
class GarbageControl;

// The dressing room's garment input: the one component that reads the finger there.
// A press picks a worn garment by a ray against the garments' touch shapes, its drag
// copy follows the finger, and the release decides: on another model the two swap
// (the outfit rules below), over the bin it is gone, anywhere else it flies back.
// A press on a control (screen UI, a meter's reward button) or while a full-screen ad
// is up picks nothing.
//
// Names: S is the model a garment was picked from (`activeAnotherModelFirst`), T the
// model it was dropped on (`activeAnotherModelSecond`), N the picked garment's name.
//
// For the dressing-room controller: IsGarmentHeldOrReturning() tells whether a garment
// is in hand or flying back; PutHeldGarmentBack() returns it to its owner at once and
// StopGarmentInput() ends garment input for the stage (the done press calls both,
// a reshuffle the first; Start hands them to Part2Controller's hooks).
class TouchHandler : public hl::Component, public hl::LastCreated<TouchHandler> {
public:
    using TouchAction = std::function<void()>;

    static constexpr float kRayLength = 1000.0f;        // world units, every ray of the handler
    static constexpr float kReturnSeconds = 0.12f;      // a released garment flies back this long
    static constexpr float kHandPressedScale = 0.8f;    // the on-screen hand on press ...
    static constexpr float kHandReleasedScale = 0.9f;   // ... and on release
    static constexpr float kHandScaleSeconds = 0.05f;
    static constexpr float kMeterSeconds = 0.2f;        // each meter refresh after a drop
    static constexpr float kBinFadeSeconds = 1.0f;      // the bin's intro at the first press
    static constexpr float kBinTiltSeconds = 0.5f;
    static constexpr float kBinTiltDegrees = -10.0f;
    static constexpr const char* kSocks2 = "socks 2";   // accessories that keep the lower underwear covered
    static constexpr const char* kSocks3 = "socks 3";
    static constexpr size_t kAccessoryKindLength = 3;   // an accessory's kind: the first letters of its name

    bool isDragging = false;                      // a press is in progress (press to release)
    glm::vec3 fp{0.0f};                           // pointer at the previous frame of the press, drag units
    glm::vec3 lp{0.0f};                           // pointer at this frame of the press
    TouchAction tAction;                          // run every frame; empty until the first frame
    hl::RaycastHit hitRay;                        // HandControl's last hit
    hl::Ref<Clothes> activeClothesFirst;          // the worn garment picked up (hidden while held)
    hl::Ref<Clothes> activeClothesSecond;         // T's garment that gave way to the drop
    hl::Ref<AnotherModel> activeAnotherModelFirst;  // S
    hl::Ref<ClothesParent> activeClothesFirstParentId;  // the picked garment's group; its id is the category
    hl::Ref<hl::GameObject> hand;                 // a world marker moved only by HandControl
    hl::Ref<hl::GameObject> hand2d;               // the on-screen pointer hand that shrinks on press
    bool isChangeClothes = false;                 // the last drop swapped
    bool notDown = false;                         // presses pick nothing while true
    hl::LayerMask layerMaskFirst = hl::Layers::kNothing;   // what the pick-up ray sees: garments
    hl::LayerMask layerMaskSecond = hl::Layers::kNothing;  // what the drop and bin rays see: models, the bin
    hl::LayerMask layerMaskThird = hl::Layers::kNothing;   // what HandControl's ray sees
    hl::Ref<GarbageControl> garbageControl;       // the bin
    bool firstTouch = false;                      // the player has pressed in this stage
    hl::Ref<AnotherModel> activeAnotherModelSecond;  // T, the model of the last drop
    bool isGarbageClothes = false;                // the last drop went into the bin
    hl::Ref<Clothes> hitClothesAnother;           // T's garment named N, shown by a swap
    hl::RaycastHit hit;                           // last hit of the pick-up, drop and bin rays
    // Colourway ids carried with the picked garment (bottoms, outwear, shoes, tops). The
    // drag copy shows them through this very list.
    std::shared_ptr<std::vector<int32_t>> firstRandomMaterialIds = std::make_shared<std::vector<int32_t>>();
    hl::Ref<Clothes> hitClothesFirst;             // the picked garment's drag copy
    float sensX = 1.0f;                           // drag-copy local X per unit of pointer X (mirrored)
    float sensY = 1.0f;                           // drag-copy local Z per unit of pointer Y

    void ActionBeforeStart();   // tAction = ActionOfGamePlay
    void ActionOfGamePlay();    // the per-frame touch logic
    // Pointer in drag units: a world point under an orthographic camera, else a viewport point.
    glm::vec3 GetMousePos() const;
    hl::Ray GenerateMouseRay() const;  // from the main camera's near plane through the pointer to its far plane
    void CalculateTouch(const glm::vec3& dif);  // moves the drag copy by one frame's pointer movement
    void OnDown();                              // pick-up at press
    void ClothesControl(int parentId, const std::string& clothesName, AnotherModel& anotherModel);
    void OpenHitClothes();                      // shows and colours the drag copy
    void GarbageGreenControl();                 // bin green while the copy is over it
    void ClothesChangeControl();                // what the release lands on
    void GoBack(bool b);                        // b: the garment returns; else a swap completes
    void CheckAccuracyRate();                   // refreshes every model's meter
    void HandControl();                         // moves `hand` to where the pointer ray hits

    // Outfit rules.
    // The exchange at a drop of N from S on T: which of T's garments gives way and goes
    // to S, and which colours both show. Reads the fields above.
    void IsContainsClothes();
    // S's underwear after lifting or putting back a garment of category `id`.
    void UnderWearControl(Clothes* clothes, int id);
    // Lower underwear shown exactly when the model wears no bottom; no model: nothing.
    void UnderWearControlBottom(AnotherModel* anotherModel);
    // Upper underwear shown exactly when the model wears no top; no model: nothing.
    void UnderWearControlTop(AnotherModel* anotherModel);
    // The tutorial's scripted swap: lower underwear shown unless "socks 2" or "socks 3" is worn.
    void UnderWearControlForTutorial(Clothes* clothes, AnotherModel& anotherModel);

    // A press at `screen` (pixels) lands on a control, screen UI or a meter's reward
    // button, and so picks no garment.
    static bool ControlAt(const glm::vec2& screen);
    // A garment is in hand (picked at this press, not yet released) or flying back.
    bool IsGarmentHeldOrReturning() const { return holding_ || returning_; }
    // Puts a held or returning garment back on its owner at once, as the end of a return
    // would; nothing in hand: nothing.
    void PutHeldGarmentBack();
    // Ends garment input for the stage: no press, drag or release is read any more.
    void StopGarmentInput();
    bool garmentInputStopped() const { return stopped_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PressEffects();
    void BinIntro();
    void Release();
    hl::Ray CopyUpRay() const;
    int Category() const;
    void StartReturn();
    void FinishReturn();
    void FinishSwapTail(uint64_t hold);
    void ClearHeld();
    void RefreshUnderwear();
    void ExchangeSingle();    // bottoms, shoes, tops
    void ExchangeOutwear();
    void ExchangeAccessory();

    bool holding_ = false;    // this press picked a garment and has not been released
    bool returning_ = false;  // a released garment is flying back
    bool stopped_ = false;    // StopGarmentInput ran
    uint64_t holdCount_ = 0;  // pick-ups so far; a swap's late steps clear only their own pick-up
};
