#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

namespace hl {
class Button;
}
class AnotherModel;

// The dressing-room controller; its presence is what tells garments they are in the
// dressing stage. Its start fills one slot model per hired model from the registry,
// deals the accuracy targets, and later slides in the done and shuffle buttons,
// reshuffles every outfit for a watched video and hands the dressed models on.
class DressingStageController : public hl::Component, public hl::LastCreated<DressingStageController> {
public:
    static constexpr float kCvcDelay = 0.55f;              // seconds after opening
    static constexpr float kDoneButtonDelay = 1.0f;        // after the first press
    static constexpr float kDoneButtonX = 7.7f;            // anchored X of the done button in view
    static constexpr float kDoneButtonSeconds = 1.0f;
    static constexpr float kShuffleButtonX = -7.7f;        // anchored X of the shuffle button in view
    static constexpr float kShuffleButtonSeconds = 0.4f;
    static constexpr float kMeterSeconds = 0.2f;           // every meter refresh of this room
    static constexpr float kPlaybackSpeedMin = 0.6f;       // the slot models' drawn pose speed
    static constexpr float kPlaybackSpeedMax = 1.0f;
    static constexpr const char* kShufflePlacement = "rw_refresh_clothes";
    static constexpr float kBackstageZ = -80.0f;           // world z behind the room's view: the run models wait there
    static constexpr float kBackstageSpacing = 1.5f;

    std::vector<hl::Ref<AnotherModel>> anotherModels;      // the slots in order; hidden, garments hidden
    hl::Ref<hl::GameObject> cvc;                           // the room's virtual camera, enabled 0.55 s after opening
    hl::Ref<hl::GameObject> garbage;                       // the bin (its sprite object); shown only with the mode off
    std::vector<hl::Ref<AnotherModel>> listOfAllActiveModels;  // the slot models in play, in slot order
    std::vector<int32_t> disabledAccessoriesIds;           // accessories that never become targets
    hl::Ref<hl::Button> shuffleBtn;                        // not interactable while a reshuffle video is pending

    // Garment input (the touch handler) fills these so the room can respect a garment
    // in hand: a reshuffle is refused while one is, and the done press and a watched
    // reshuffle put it back first. Capture the handler by Ref; empty means none in hand.
    std::function<bool()> garmentInHand;   // a garment is held or flying back
    std::function<void()> putGarmentBack;  // returns it to its owner at once, as a release over nothing would

    // The accuracy-rate mode as this room read it when it opened (the remote switch is read
    // once, so a value arriving mid-stage cannot switch half of it); with no room, the switch now.
    static bool AccuracyRateModeActive();
    // The dressed models have been handed to the registry (the done press); garment input stops.
    bool handedOver() const { return handedOver_; }

    // Opening steps, run by Start: seed, slot models from the registry, targets, camera.
    void SetOriginalAnotherModels();
    void EnableCvc();

    // The first press: the done button slides in 1 s later (and from level 1 on the shuffle button).
    void OpenDoneButton();
    void OpenDoneButtonInvoke();

    // The shuffle button: a rewarded video, then MixClothes if it was watched.
    void Shuffle();
    void MixClothes();

    // The accuracy-rate targets: collection from the worn garments, then the deal.
    void SetAccuracyRateMode();
    void ChooseTheDressesOfTheModels();
    void SetShoes();
    void SetAccessories();
    // Refreshes every meter but `except`'s (after a fix-up changed outfits).
    void CheckAllModels(const AnotherModel* except);

    // The hand-over: the slot models replace the run models in the registry, then (1 s
    // later) their colourway ids are derived from what they show.
    void SetNewAnotherModels();
    void SetMaterailIdForlastPart();

    void Awake() override;
    void Start() override;

private:
    void LineUpHiredModels();
    void ShowMeters(bool shown) const;
    void CollectWornGarments();
    bool GarmentInHand() const { return garmentInHand && garmentInHand(); }

    bool accuracyRateMode_ = true;
    bool opened_ = false;
    bool handedOver_ = false;
};

// The name the stages, the bot and the tests look the dressing-room controller up by.
using Part2Controller = DressingStageController;
