/*
 * Creates the object that plays the run's feedback and hands it everything it acts on: parts of
 * the HUD, a new shake component on the running view, and particle bursts made here as scene
 * objects of their own. It keeps pointers to these, so they must exist before this runs and
 * outlive the feedback.
 */
#include "content/RunEffects.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/run/CameraShake.h"
#include "game/run/RunFeedback.h"

namespace hl::content {
namespace {

constexpr float kHireBurstScale = 0.8f;
constexpr float kArchConfettiScale = 0.8f;
// Offsets from the arch's foot; the negative z puts each burst on the side the runner comes from.
// With the arch at z = 144 they stand at 143.5.
constexpr glm::vec3 kArchConfettiSpots[] = {{-2.6f, 3.8f, -0.5f}, {2.6f, 3.8f, -0.5f}, {0.0f, 4.4f, -0.5f}};

ParticleSystem& Burst(const char* name, const glm::vec3& at, ParticleSystem::Preset preset, float scale) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(at);
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.preset = preset;
    particles.scale = scale;
    return particles;
}

}  // namespace

RunFeedback& BuildRunFeedback(const RunHud& hud, GameObject& runningView, float archZ) {
    auto& feedback = GameObject::Create("RunFeedback").AddComponent<RunFeedback>();
    feedback.popUpLayer = &hud.effects;
    feedback.flash = &hud.flash;
    feedback.cashLabel = &hud.stage.cashPlate;
    feedback.shake = &runningView.AddComponent<CameraShake>();
    feedback.hireBurst = &Burst("HireBurst", glm::vec3(0.0f), ParticleSystem::Preset::Confetti, kHireBurstScale);
    for (const glm::vec3& spot : kArchConfettiSpots)
        feedback.archConfetti.emplace_back(
            &Burst("ArchConfetti", spot + glm::vec3(0.0f, 0.0f, archZ), ParticleSystem::Preset::Confetti, kArchConfettiScale));
    return feedback;
}

}  // namespace hl::content
