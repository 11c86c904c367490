#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/Random.h"
#include "engine/runtime/Component.h"

namespace hl {

// A one-shot burst of flat particles at its object's position: money notes
// flying up, a puff of smoke, confetti raining down. Particles live in world
// space once emitted and step on game time (they freeze with time scale 0).
// Their randomness comes from the system's own generator.
class ParticleSystem : public Component {
public:
    enum class Preset { MoneyBurst, HazardPuff, Confetti };

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec4 color;
        glm::vec2 size;       // world units
        float rotation;       // radians about the view axis
        float spin;           // radians per second
        float age;            // seconds
        float lifetime;       // seconds
    };

    Preset preset = Preset::MoneyBurst;
    float scale = 1.0f;       // multiplies sizes, speeds and spread
    bool playOnAwake = false;

    // Emits a burst (another Play adds another burst). Works on a hidden object too; it moves once shown.
    void Play();
    // Ends emission and removes every particle.
    void Stop();
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    void SetSeed(int32_t seed) { random_.Seed(seed); }  // for repeatable looks (tests)

    // Steps every particle by `dt` seconds (Update does this with the frame's game time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

private:
    void EmitMoney(const glm::vec3& at);
    void EmitPuff(const glm::vec3& at);
    void EmitConfetti(const glm::vec3& at);

    std::vector<Particle> particles_;
    RandomStream random_{NextSeed()};
    static int32_t NextSeed();  // each system its own stream, never the shared Random
};

}  // namespace hl
