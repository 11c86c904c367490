// A batch of casts gathered once must hit what Physics::Raycast hits, ray for ray: the same
// collider, distance, point and normal, over boxes and meshes that are turned, scaled,
// hidden, switched off or on other layers, and rays that graze their bounds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastBatch.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

namespace hl {
namespace {

constexpr int kLayer = 4;
constexpr LayerMask kMask = Layers::Mask(kLayer) | Layers::Mask(kLayer + 1);

class RaycastBatchTest : public hl::test::FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
        const MeshPtr shape = Primitives().AddSphere({0, 0, 0}, {0.6f, 0.9f, 0.4f}).AddBox({0.3f, 0, 0}, {0.5f, 1, 1}).BuildShared();
        for (int i = 0; i < 40; ++i) {
            GameObject& go = GameObject::Create("c" + std::to_string(i));
            go.layer = kLayer + i % 3;  // every third is outside the mask
            go.transform().SetPosition({spread(rng), spread(rng), spread(rng)});
            go.transform().SetEulerAngles({spread(rng) * 30, spread(rng) * 30, 0});
            go.transform().SetLocalScale(glm::vec3(1.0f + 0.2f * static_cast<float>(i % 4)));
            if (i % 2 == 0) {
                go.AddComponent<BoxCollider>().size = {1.0f, 0.5f, 1.5f};
            } else {
                go.AddComponent<MeshCollider>().SetSharedMesh(shape);
            }
            if (i % 7 == 3) go.SetActive(false);
            if (i % 11 == 5) go.GetComponent<Collider>()->SetEnabled(false);
            corners.push_back(go.GetComponent<Collider>()->bounds().min);
            corners.push_back(go.GetComponent<Collider>()->bounds().max);
        }
        // Two boxes in the same place: the one created first wins the tie.
        for (int i = 0; i < 2; ++i) {
            GameObject& twin = GameObject::Create(i == 0 ? "twin first" : "twin second");
            twin.layer = kLayer;
            twin.transform().SetPosition({20, 20, 8});
            twin.AddComponent<BoxCollider>();
        }
    }

    std::vector<Ray> Rays() const {
        std::vector<Ray> rays;
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
        for (int i = 0; i < 600; ++i) {
            const glm::vec3 from(spread(rng) * 3, spread(rng) * 3, -15.0f + spread(rng));
            rays.push_back({from, glm::vec3(spread(rng), spread(rng), spread(rng)) - from});
        }
        for (const glm::vec3& c : corners) {  // grazing the bounds: at their corners and along their faces
            rays.push_back({c - glm::vec3(0, 0, 20), {0, 0, 1}});
            rays.push_back({c - glm::vec3(20, 0.0f, 0), {1, 0, 0}});
            rays.push_back({c + glm::vec3(5, 7, -9), -glm::vec3(5, 7, -9)});
        }
        rays.push_back({{0, 0, 0}, {0, 0, 1}});    // starts among the shapes
        rays.push_back({{20, 20, -20}, {0, 0, 1}});  // through the twins
        return rays;
    }

    std::vector<glm::vec3> corners;
};

TEST_F(RaycastBatchTest, EveryCastHitsWhatPhysicsRaycastHits) {
    const RaycastBatch batch(kMask);
    EXPECT_LT(batch.candidateCount(), 42u) << "hidden, switched-off and other-layer colliders are left out";
    int hits = 0;
    for (const Ray& ray : Rays())
        for (float reach : {Physics::kInfinity, 12.0f}) {
            RaycastHit expected, got;
            const bool any = Physics::Raycast(ray, expected, reach, kMask);
            ASSERT_EQ(batch.Raycast(ray, got, reach), any);
            hits += any ? 1 : 0;
            EXPECT_EQ(got.collider, expected.collider);
            EXPECT_EQ(got.distance, expected.distance);
            EXPECT_EQ(got.point, expected.point);
            EXPECT_EQ(got.normal, expected.normal);
        }
    EXPECT_GT(hits, 200);
    RaycastHit hit;
    ASSERT_TRUE(batch.Raycast({{20, 20, -20}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.gameObject()->name, "twin first");
    EXPECT_FALSE(batch.Raycast({{0, 0, -20}, {0, 0, 0}}, hit)) << "a zero direction hits nothing";
    EXPECT_FALSE(hit.collider);
}

// Asked whether one collider is the one hit, the batch answers as the nearest hit says, for
// every collider: hit first, hit behind another, missed, tied with a twin, or left out.
TEST_F(RaycastBatchTest, HitsFirstAgreesWithTheNearestHitForEveryCollider) {
    const RaycastBatch batch(kMask);
    std::vector<const Collider*> colliders;
    for (const auto& go : World::Get().objects()) colliders.push_back(go->GetComponent<Collider>());
    int firsts = 0;
    for (const Ray& ray : Rays())
        for (float reach : {Physics::kInfinity, 12.0f}) {
            RaycastHit nearest;
            const bool any = batch.Raycast(ray, nearest, reach);
            for (const Collider* c : colliders) {
                const bool first = any && nearest.collider.get() == c;
                ASSERT_EQ(batch.HitsFirst(ray, *c, reach), first) << c->gameObject().name;
                firsts += first ? 1 : 0;
            }
        }
    EXPECT_GT(firsts, 200);
    const Collider& second = *World::Get().Find("twin second")->GetComponent<Collider>();
    EXPECT_FALSE(batch.HitsFirst({{20, 20, -20}, {0, 0, 1}}, second)) << "a tie goes to the one created first";
    EXPECT_FALSE(batch.HitsFirst({{0, 0, -20}, {0, 0, 0}}, *colliders.front())) << "a zero direction hits nothing";
}

// With a clearance the target must lie that much nearer than any other hit; two surfaces closer
// than that count for neither, whichever is in front.
TEST_F(RaycastBatchTest, HitsFirstWithAClearanceCountsANearTieForNeither) {
    std::vector<const Collider*> layers;
    for (const float z : {50.0f, 50.0005f, 51.0f}) {
        GameObject& wall = GameObject::Create("wall at " + std::to_string(z));
        wall.layer = kLayer;
        wall.transform().SetPosition({40.0f, 40.0f, z});
        auto& box = wall.AddComponent<BoxCollider>();
        box.size = {1.0f, 1.0f, 0.0f};
        layers.push_back(&box);
    }
    const RaycastBatch batch(kMask);
    const Ray ray{{40.0f, 40.0f, 40.0f}, {0.0f, 0.0f, 1.0f}};
    struct Case {
        float clearance;
        bool front, behind;
    };
    const Case cases[] = {{0.0f, true, false}, {1e-4f, true, false}, {1e-3f, false, false}, {-1.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clearance);
        EXPECT_EQ(batch.HitsFirst(ray, *layers[0], Physics::kInfinity, c.clearance), c.front);
        EXPECT_EQ(batch.HitsFirst(ray, *layers[1], Physics::kInfinity, c.clearance), c.behind);
        EXPECT_FALSE(batch.HitsFirst(ray, *layers[2], Physics::kInfinity, c.clearance)) << "a wall a unit behind";
    }
    const Ray past{{40.0f, 40.0f, 50.7f}, {0.0f, 0.0f, 1.0f}};
    EXPECT_TRUE(batch.HitsFirst(past, *layers[2], Physics::kInfinity, 1e-3f)) << "alone on its ray, clear of the pair";
}

}  // namespace
}  // namespace hl
