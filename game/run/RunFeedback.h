#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Singleton.h"

namespace hl {
class Image;
class ParticleSystem;
}  // namespace hl
class AnotherModel;
class CameraShake;

// What the player sees when the run's rules act: value pop-ups over notes and
// hazards, a shake and a red flash on a hazard, a burst and the price tag flying
// to the cash label on a hire, confetti at the finish arch when the run passes.
// The runner calls it after the rules have done their work; it changes no rule
// state and draws from no shared random generator.
class RunFeedback : public hl::Component, public hl::LastCreated<RunFeedback> {
public:
    static constexpr float kShakeAmplitude = 0.22f;  // world units
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kFlashAlpha = 0.45f;
    static constexpr float kFlashSeconds = 0.4f;
    static constexpr float kTagFlySeconds = 0.55f;
    static constexpr float kPopUpHeight = 2.3f;      // world units over the note or hazard: above her head
    static constexpr float kTagHeight = 2.2f;        // world units over a gate model's feet
    static constexpr float kBurstHeight = 2.0f;      // the hire burst, over both their heads
    static constexpr int kKeptPopUps = 6;            // made at set-up: more than a second of notes and hazards
    static constexpr int kKeptTags = 2;              // made at set-up: a tag flies for about half a second

    hl::Ref<hl::GameObject> popUpLayer;      // a screen-canvas node the pop-ups and tags are drawn on
    hl::Ref<hl::Image> flash;                // full-screen red, clear until a hazard
    hl::Ref<CameraShake> shake;              // on the running view
    hl::Ref<hl::GameObject> cashLabel;       // where a hire's tag flies
    hl::Ref<hl::ParticleSystem> hireBurst;   // moved to the hired model and played
    std::vector<hl::Ref<hl::ParticleSystem>> archConfetti;  // the finish arch's

    void NoteCollected(const glm::vec3& at, int32_t value);
    void HazardHit(const glm::vec3& at, int32_t value);
    void Hired(const AnotherModel& model);
    void RunPassed();

    void Awake() override { ClaimInstance(); }
    void Start() override;

private:
    void PopUp(const glm::vec3& at, std::string_view text, const glm::vec4& colour);
    void FlyTag(const glm::vec3& from, int32_t price);
    static hl::GameObject& MakeTag(hl::Transform& layer);
    static hl::GameObject& RestingTag(hl::Transform& layer);
};
