/*
 * Plays the short-lived effects of a run. Start stocks the layer with hidden pop-ups and tags, and
 * each event method then turns one outcome into a world position plus text, shake, flash or
 * particles. Pop-ups go through ValuePopUp, while price tags are run here: a resting tag is placed
 * at the projected screen point, flown to the cash label and switched off, which returns it to the
 * stock. An unset reference drops just the effects that need it.
 */
#include "game/run/RunFeedback.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AnotherModel.h"
#include "game/run/CameraShake.h"
#include "game/ui/ValuePopUp.h"

namespace {

const glm::vec4 kGain{0.35f, 0.95f, 0.45f, 1.0f};
const glm::vec4 kLoss{1.0f, 0.25f, 0.25f, 1.0f};
const glm::vec4 kTagPlate{0.3f, 0.8f, 0.42f, 1.0f};
const glm::vec4 kWhite{1.0f};
constexpr glm::vec2 kTagSize{230.0f, 90.0f};  // canvas units
constexpr float kTagFontSize = 60.0f;
constexpr float kTagEndScale = 0.4f;
constexpr const char* kMinus = "\u2212";
// RestingTag finds tags by this name, since the pop-ups hang on the same layer and an inactive
// child alone could be one of those.
constexpr const char* kTagName = "FlyingTag";

hl::GameObject& UiNode(const std::string& name, hl::Transform& parent, glm::vec2 size) {
    hl::GameObject& object = hl::GameObject::Create(name, &parent);
    object.AddComponent<hl::RectTransform>().sizeDelta = size;
    return object;
}

}  // namespace

// The pop-ups and tags are made here, hidden, so that notes, hazards and hires in play make no objects.
void RunFeedback::Start() {
    hl::GameObject* layer = popUpLayer.get();
    if (layer == nullptr) return;
    ValuePopUp::Prepare(layer->transform(), kKeptPopUps);
    for (int i = 0; i < kKeptTags; ++i) MakeTag(layer->transform());
}

void RunFeedback::NoteCollected(const glm::vec3& at, int32_t value) {
    PopUp(at, "+" + std::to_string(value), kGain);
}

// The sign is added here, so the loss comes in as a plain amount: 25 reads as minus 25.
void RunFeedback::HazardHit(const glm::vec3& at, int32_t value) {
    PopUp(at, kMinus + std::to_string(value), kLoss);
    if (CameraShake* s = shake.get()) s->Shake(kShakeAmplitude, kShakeSeconds);
    if (hl::Image* red = flash.get()) {
        // A fade left over from a hazard moments earlier would go on pulling the alpha down, so it
        // is stopped before the flash is set to full strength again.
        hl::tween::Kill(*red);
        red->SetAlpha(kFlashAlpha);
        hl::tween::Fade(*red, 0.0f, kFlashSeconds);
    }
}

// Reads the price from the model itself, so she must have been priced before this call.
void RunFeedback::Hired(const AnotherModel& model) {
    const glm::vec3 feet = model.transform().position();
    if (hl::ParticleSystem* burst = hireBurst.get()) {
        burst->transform().SetPosition(feet + glm::vec3(0.0f, kBurstHeight, 0.0f));
        burst->Play();
    }
    FlyTag(feet + glm::vec3(0.0f, kTagHeight, 0.0f), model.value);
}

void RunFeedback::RunPassed() {
    for (const hl::Ref<hl::ParticleSystem>& confetti : archConfetti)
        if (hl::ParticleSystem* c = confetti.get()) c->Play();
}

void RunFeedback::PopUp(const glm::vec3& at, std::string_view text, const glm::vec4& colour) {
    if (hl::GameObject* layer = popUpLayer.get())
        ValuePopUp::Spawn(layer->transform(), at + glm::vec3(0.0f, kPopUpHeight, 0.0f), text, colour);
}

// The bought model's price leaves her gate as a tag and lands on the cash label.
void RunFeedback::FlyTag(const glm::vec3& from, int32_t price) {
    hl::GameObject* layer = popUpLayer.get();
    const hl::GameObject* to = cashLabel.get();
    const hl::Camera* camera = hl::Camera::main();
    if (layer == nullptr || to == nullptr || camera == nullptr) return;
    const glm::vec3 start = camera->WorldToScreenPoint(from);
    // The z of a screen point is its depth; at or behind the camera plane x and y give no usable
    // place on screen, so no tag flies.
    if (start.z <= 0.0f) return;

    hl::GameObject& tag = RestingTag(layer->transform());
    tag.transform().SetPosition(glm::vec3(start.x, start.y, 0.0f));
    // A reused tag is still at the 0.4 its last flight shrank it to.
    tag.transform().SetLocalScale(glm::vec3(1.0f));
    // MakeTag gives the tag a single child, the price text, so the front child is the label.
    if (auto* label = tag.transform().children().front()->gameObject().GetComponent<hl::Text>()) {
        label->text = std::to_string(price);
        label->text += '$';
    }
    tag.SetActive(true);

    hl::GameObject* flying = &tag;
    // Both tweens run for the same time, so the tag is smallest just as it lands. The label's
    // position is read once, here, and a label that moves later is not followed.
    hl::tween::Scale(tag.transform(), kTagEndScale, kTagFlySeconds).SetEase(hl::Ease::InQuad);
    hl::tween::Move(tag.transform(), to->transform().position(), kTagFlySeconds)
        .SetEase(hl::Ease::InOutSine)
        .OnComplete([flying] { flying->SetActive(false); });
}

hl::GameObject& RunFeedback::MakeTag(hl::Transform& layer) {
    hl::GameObject& tag = UiNode(kTagName, layer, kTagSize);
    // Inactive is what marks a tag as free, so a new one starts that way and FlyTag switches it
    // on.
    tag.SetActive(false);
    auto& plate = tag.AddComponent<hl::Image>();
    plate.shape = hl::Shape::RoundedRect;
    // Half of the 90-unit height, a radius of 45, rounds the short ends into half circles.
    plate.cornerRadius = kTagSize.y * 0.5f;
    plate.color = kTagPlate;
    plate.raycastTarget = false;
    auto& label = UiNode("Price", tag.transform(), kTagSize).AddComponent<hl::Text>();
    label.fontSize = kTagFontSize;
    label.color = kWhite;
    return tag;
}

// A tag of the layer that is not flying, or a new one when all are.
hl::GameObject& RunFeedback::RestingTag(hl::Transform& layer) {
    for (hl::Transform* child : layer.children()) {
        hl::GameObject& object = child->gameObject();
        if (!object.activeSelf() && !object.destroyRequested() && object.name == kTagName) return object;
    }
    // The extra tag stays on the layer after its flight, so the stock grows to the largest number
    // ever in the air at once.
    return MakeTag(layer);
}
