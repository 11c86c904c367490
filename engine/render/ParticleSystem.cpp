/*
 * Emits short bursts of particles in one of three presets and moves, fades and removes them over
 * time. Play appends a burst to the shared particle list, drawing its variation from the
 * component's random stream; Update then advances the whole list by the frame time through
 * Simulate. Emission sets the starting state and lifetime, while Simulate picks the motion and
 * fade from the current preset, so the two switches have to stay matched. Changing the preset in
 * flight also changes how live particles move.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace hl {
namespace {

constexpr float kGravity = -9.81f;
constexpr int kMoneyNotes = 14;
constexpr int kPuffBalls = 12;
constexpr int kConfettiPieces = 70;
constexpr size_t kBurstsAtOnce = 2;

const glm::vec4 kConfettiColors[] = {{1.0f, 0.25f, 0.55f, 1}, {1.0f, 0.85f, 0.2f, 1}, {0.25f, 0.75f, 1.0f, 1},
                                     {0.45f, 0.95f, 0.4f, 1}, {0.75f, 0.4f, 1.0f, 1}, {1.0f, 0.55f, 0.15f, 1}};

// A random horizontal direction of length 1; callers scale it and add any upward speed themselves.
glm::vec3 Spread(RandomStream& r) {
    const float a = r.Range(0.0f, 6.2831853f);
    return glm::vec3(std::cos(a), 0.0f, std::sin(a));
}

// Uses the same counts as the emit loops, so the room reserved in Awake follows them: confetti
// reserves 2 * 70 = 140.
size_t BurstSize(ParticleSystem::Preset preset) {
    switch (preset) {
        case ParticleSystem::Preset::MoneyBurst: return kMoneyNotes;
        case ParticleSystem::Preset::HazardPuff: return kPuffBalls;
        case ParticleSystem::Preset::Confetti: return kConfettiPieces;
    }
    return 0;
}

}  // namespace

// All callers advance one counter, so successive seeds differ by call order rather than by clock.
// The shift clears the top bit, which keeps the result non-negative.
int32_t ParticleSystem::NextSeed() {
    static uint32_t counter = 0x51ED2701u;
    counter = counter * 1664525u + 1013904223u;
    return static_cast<int32_t>(counter >> 1);
}

// Room for two bursts of the preset at once (one played while the last still flies),
// taken as the scene is built rather than in play.
void ParticleSystem::Awake() {
    particles_.reserve(kBurstsAtOnce * BurstSize(preset));
    if (playOnAwake) Play();
}

// Adds to whatever is still flying instead of restarting it. The position is read once per burst,
// so particles already out do not follow the object in this simulation.
void ParticleSystem::Play() {
    const glm::vec3 at = transform().position();
    switch (preset) {
        case Preset::MoneyBurst: EmitMoney(at); break;
        case Preset::HazardPuff: EmitPuff(at); break;
        case Preset::Confetti: EmitConfetti(at); break;
    }
}

// Clearing keeps the vector's capacity, so the room taken in Awake is still there for the next
// burst.
void ParticleSystem::Stop() { particles_.clear(); }

void ParticleSystem::EmitMoney(const glm::vec3& at) {
    for (int i = 0; i < kMoneyNotes; ++i) {
        Particle p{};
        p.position = at;
        // Scale multiplies launch speed and size, but not the lifetime or the gravity applied in
        // Simulate.
        p.velocity = (Spread(random_) * random_.Range(0.8f, 2.2f) + glm::vec3(0, random_.Range(3.0f, 5.5f), 0)) * scale;
        p.color = glm::vec4(0.35f, random_.Range(0.75f, 0.95f), 0.4f, 1.0f);
        p.size = glm::vec2(0.34f, 0.17f) * scale;
        p.rotation = random_.Range(0.0f, 6.28f);
        p.spin = random_.Range(-8.0f, 8.0f);
        p.lifetime = random_.Range(0.6f, 0.9f);
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitPuff(const glm::vec3& at) {
    for (int i = 0; i < kPuffBalls; ++i) {
        Particle p{};
        // Starts the balls on a ring of radius 0.15 * scale rather than at one point.
        p.position = at + Spread(random_) * 0.15f * scale;
        p.velocity = (Spread(random_) * random_.Range(0.6f, 1.6f) + glm::vec3(0, random_.Range(0.5f, 1.5f), 0)) * scale;
        const float grey = random_.Range(0.25f, 0.45f);
        // Red and blue are raised above green for a purplish tint: grey 0.3 gives (0.45, 0.3,
        // 0.5). The alpha 0.85 matches the value Simulate fades from, so the first step does not
        // jump.
        p.color = glm::vec4(grey + 0.15f, grey, grey + 0.2f, 0.85f);
        p.size = glm::vec2(random_.Range(0.35f, 0.6f)) * scale;
        p.spin = 0.0f;
        p.lifetime = random_.Range(0.5f, 0.8f);
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitConfetti(const glm::vec3& at) {
    for (int i = 0; i < kConfettiPieces; ++i) {
        Particle p{};
        p.position = at;
        p.velocity = (Spread(random_) * random_.Range(0.5f, 3.0f) + glm::vec3(0, random_.Range(6.0f, 10.0f), 0)) * scale;
        p.color = kConfettiColors[random_.NextU32() % std::size(kConfettiColors)];
        p.size = glm::vec2(0.14f, 0.08f) * scale;
        p.rotation = random_.Range(0.0f, 6.28f);
        p.spin = random_.Range(-10.0f, 10.0f);
        p.lifetime = random_.Range(2.0f, 3.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        const float life = p.age / p.lifetime;
        switch (preset) {
            case Preset::MoneyBurst:
                p.velocity.y += kGravity * dt;
                // Opaque until 60% of the lifetime, then a linear fade: at life 0.8 the alpha is 1
                // - 0.2 / 0.4 = 0.5.
                p.color.a = 1.0f - std::max(0.0f, life - 0.6f) / 0.4f;
                break;
            case Preset::HazardPuff:
                // An exponential factor makes the drag independent of frame rate: two half steps
                // slow the ball as much as one whole step.
                p.velocity *= std::exp(-3.0f * dt);
                p.size += glm::vec2(1.2f * scale * dt);
                p.color.a = 0.85f * (1.0f - life);
                break;
            case Preset::Confetti:
                // With the drag below, the fall settles near 9.81 * 0.35 / 1.6, about 2.1 units
                // per second.
                p.velocity.y += kGravity * 0.35f * dt;
                p.velocity *= std::exp(-1.6f * dt);  // air drag lets the pieces flutter down
                p.color.a = 1.0f - std::max(0.0f, life - 0.8f) / 0.2f;
                break;
        }
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // The last step can carry a particle past its lifetime and its alpha below zero; removing it
    // here means none is left in that state when the call returns.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace hl
