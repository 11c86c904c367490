/*
 * Checks the life of a particle burst: Play fills the particle list at once, World steps move the
 * particles and let them run out, and a zero time scale holds them still. It also checks that the
 * randomness comes from a stream of the system's own, fixed by its seed.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

class ParticleSystemTest : public hl::test::FreshProcess {};

TEST_F(ParticleSystemTest, EachPresetBurstsAndDiesOut) {
    for (auto preset : {ParticleSystem::Preset::MoneyBurst, ParticleSystem::Preset::HazardPuff,
                        ParticleSystem::Preset::Confetti}) {
        // The fresh start covers the test as a whole, so each pass clears the previous preset's
        // system itself.
        World::Get().Reset();
        GameObject& go = GameObject::Create("Fx");
        go.transform().SetPosition({0, 1, 5});
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.preset = preset;
        EXPECT_FALSE(ps.isPlaying());
        ps.Play();
        ASSERT_TRUE(ps.isPlaying());
        const size_t burst = ps.particles().size();
        EXPECT_LT(glm::distance(ps.particles().front().position, glm::vec3(0, 1, 5)), 0.5f);
        for (int i = 0; i < 10; ++i) World::Get().Step(1.0f / 60.0f);
        // Ten steps make a sixth of a second, too short for a particle to die; the 240 that follow
        // add 4 seconds, enough for the burst to end.
        EXPECT_EQ(ps.particles().size(), burst);
        EXPECT_NE(ps.particles().front().position, glm::vec3(0, 1, 5));
        for (int i = 0; i < 60 * 4; ++i) World::Get().Step(1.0f / 60.0f);
        EXPECT_FALSE(ps.isPlaying());
    }
}

TEST_F(ParticleSystemTest, LooksNeverDrawFromTheSharedRandom) {
    Random::InitState(7);
    // A separate stream with the same seed foretells the shared generator's first value, so a draw
    // by the particle system would shift the result below.
    const float expected = RandomStream(7).Value();
    GameObject& go = GameObject::Create("Fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.preset = ParticleSystem::Preset::Confetti;
    ps.Play();
    World::Get().Step(0.1f);
    EXPECT_EQ(Random::Value(), expected);
}

TEST_F(ParticleSystemTest, SameSeedSameBurstAndFrozenByTimeScale) {
    auto burst = [](int32_t seed) {
        GameObject& go = GameObject::Create("Fx");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.SetSeed(seed);
        ps.Play();
        return &ps;
    };
    ParticleSystem* a = burst(3);
    ParticleSystem* b = burst(3);
    ParticleSystem* c = burst(4);
    EXPECT_EQ(a->particles()[2].velocity, b->particles()[2].velocity);
    EXPECT_NE(a->particles()[2].velocity, c->particles()[2].velocity);

    World::Get().Step(0.016f);
    Time::SetTimeScale(0.0f);
    World::Get().Step(0.016f);
    // Taken after a step at scale 0, so both positions compared are frozen ones.
    const glm::vec3 before = a->particles()[0].position;
    World::Get().Step(0.5f);
    EXPECT_EQ(a->particles()[0].position, before);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
}

}  // namespace
}  // namespace hl
