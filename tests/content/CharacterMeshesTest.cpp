/*
 * Builds the character's body, eye, garment and underwear meshes and checks their structure,
 * proportions and skinning, mostly through numeric bounds and not exact vertices. One shared check
 * covers what a renderer needs from a mesh, and small lookup helpers turn a garment name into a
 * measurement so that silhouettes can be compared. The primitive solids behind the meshes are
 * tested separately for outward normals. The last test puts the body on a real rig, bakes it at
 * rest and again with a raised arm, and compares the results. It uses the global world, so it
 * resets it before and after.
 */
#include "content/CharacterMeshes.h"

#include <gtest/gtest.h>

#include "content/CharacterRig.h"
#include "content/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/World.h"

using C = ClothesCategory;

namespace {

// The ASSERT lines leave this helper early but don't stop the calling test, which goes on to its
// next statement. The text in `what` is then the way to tell which mesh of a long loop failed.
void ExpectWellFormed(const hl::Mesh& mesh, size_t slots, const std::string& what) {
    ASSERT_EQ(mesh.submeshes.size(), slots) << what;
    for (size_t s = 0; s < slots; ++s) EXPECT_FALSE(mesh.submeshes[s].empty()) << what << " slot " << s << " has no geometry";
    // Skin entries run parallel to the vertices, so a mismatch would leave vertices without bone
    // weights or weights without a vertex. The fatal check also guards the loops below, which read
    // the two together.
    ASSERT_EQ(mesh.skin.size(), mesh.vertexCount()) << what;
    EXPECT_EQ(mesh.bindPoses.size(), static_cast<size_t>(CharacterRig::kBoneCount)) << what;
    for (const auto& sub : mesh.submeshes)
        for (uint32_t i : sub) ASSERT_LT(i, mesh.vertexCount()) << what;
    for (const auto& w : mesh.skin) {
        // The four weights must sum to one, or a baked vertex would be scaled toward or away from
        // the origin. With weights of 0.5 and 0.4 and two zeros, for example, a vertex would keep
        // only 0.9 of its position.
        EXPECT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-5f) << what;
        // Unused influences are checked as well, so a bone index has to be in range even where its
        // weight is zero.
        for (uint8_t b : w.bone) EXPECT_LT(b, CharacterRig::kBoneCount) << what;
    }
}

TEST(CharacterMeshesTest, EveryCatalogueGarmentHasGeometryInEachOfItsSlots) {
    const GarmentCatalogue& cat = GarmentCatalogue::Default();
    for (C c : kAllClothesCategories)
        for (const auto& g : cat.Of(c)) {
            const hl::MeshPtr mesh = CharacterMeshes::Garment(c, g);
            // A category without colourways is expected to give a single submesh, whatever number
            // of slots its catalogue entry lists. With colourways, a garment of three slots must
            // give three submeshes.
            ExpectWellFormed(*mesh, HasColourways(c) ? g.slots.size() : 1, g.name);
            EXPECT_EQ(mesh->name, g.name);
        }
    for (const auto& piece : cat.underwear) ExpectWellFormed(*CharacterMeshes::Underwear(piece), 1, piece.name);
}

TEST(CharacterMeshesTest, BodyHasFourSlotsAndASmileBlendShape) {
    const hl::MeshPtr body = CharacterMeshes::Body();
    ExpectWellFormed(*body, CharacterMeshes::kBodySlots, "body");
    ASSERT_FALSE(body->blendShapes.empty());
    // Deltas are stored per vertex, including those that stay put, so their count has to equal the
    // vertex count. A still vertex has a delta of length zero, which is how the moved ones are
    // counted.
    const auto& deltas = body->blendShapes[0].positionDeltas;
    ASSERT_EQ(deltas.size(), body->vertexCount());
    const auto moved = std::count_if(deltas.begin(), deltas.end(), [](const glm::vec3& d) { return glm::length(d) > 0.0f; });
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, static_cast<long>(deltas.size()) / 4);  // only the face moves
    ExpectWellFormed(*CharacterMeshes::Eyes(), CharacterMeshes::kEyeSlots, "eyes");
    // Bounds gives the low corner first and the high corner second. Together the checks keep the
    // soles within 0.02 of the floor and the top of the body between 1.7 and 1.85, which the
    // height limits for hats and glasses below also depend on.
    const auto [lo, hi] = body->Bounds();
    EXPECT_NEAR(lo.y, 0.0f, 0.02f);
    EXPECT_GT(hi.y, 1.7f);
    EXPECT_LT(hi.y, 1.85f);
}

// The garment mesh is built anew on each call and looked up by its exact catalogue name. An
// unknown name records a failure and returns 0, so a renamed garment shows up under its name and
// not just as a failed comparison.
float Lowest(C c, const std::string& name) {
    for (const auto& g : GarmentCatalogue::Default().Of(c))
        if (g.name == name) return CharacterMeshes::Garment(c, g)->Bounds().first.y;
    ADD_FAILURE() << name;
    return 0;
}
float Highest(C c, const std::string& name) {
    for (const auto& g : GarmentCatalogue::Default().Of(c))
        if (g.name == name) return CharacterMeshes::Garment(c, g)->Bounds().second.y;
    ADD_FAILURE() << name;
    return 0;
}
float Width(C c, const std::string& name) {
    for (const auto& g : GarmentCatalogue::Default().Of(c))
        if (g.name == name) {
            const auto [lo, hi] = CharacterMeshes::Garment(c, g)->Bounds();
            return hi.x - lo.x;
        }
    ADD_FAILURE() << name;
    return 0;
}

TEST(CharacterMeshesTest, GarmentKindsHaveTheirOwnSilhouettes) {
    EXPECT_LT(Lowest(C::Bottom, "jeans"), 0.15f);            // trousers reach the ankles
    EXPECT_GT(Lowest(C::Bottom, "shorts"), 0.5f);
    // Skirt lengths are compared with each other, not with fixed heights, so a skirt can be
    // reshaped freely as long as the order maxi, pleated, mini from lowest hem to highest holds.
    EXPECT_LT(Lowest(C::Bottom, "maxi skirt"), Lowest(C::Bottom, "pleated skirt"));
    EXPECT_LT(Lowest(C::Bottom, "pleated skirt"), Lowest(C::Bottom, "mini skirt"));
    EXPECT_GT(Width(C::Bottom, "flared trousers"), Width(C::Bottom, "jeans"));
    EXPECT_GT(Highest(C::Shoes, "thigh boots"), Highest(C::Shoes, "knee boots"));
    EXPECT_GT(Highest(C::Shoes, "knee boots"), Highest(C::Shoes, "ankle boots"));
    EXPECT_GT(Highest(C::Shoes, "ankle boots"), Highest(C::Shoes, "sneakers"));
    EXPECT_GT(Highest(C::Accessories, "hat 1"), 1.8f);
    EXPECT_GT(Lowest(C::Accessories, "glasses 1"), 1.6f);
    EXPECT_GT(Highest(C::Accessories, "socks 3"), Highest(C::Accessories, "socks 2"));
    EXPECT_GT(Highest(C::Accessories, "socks 2"), Highest(C::Accessories, "socks 1"));
    EXPECT_GT(Lowest(C::Top, "crop top"), Lowest(C::Top, "tee"));
    EXPECT_LT(Lowest(C::Outwear, "trench coat"), Lowest(C::Outwear, "denim jacket"));
    EXPECT_LT(Lowest(C::Hair, "hair long"), Lowest(C::Hair, "hair pixie"));
}

// Normals come from the triangle winding: every solid must face outward.
TEST(MeshBuilderTest, SolidsFaceOutward) {
    using Skin = MeshBuilder::Skin;
    // The solids are placed around this point so that the vector from it to a vertex can stand for
    // "outward". A new solid must enclose the point and be convex, or correct normals could fail
    // the test.
    const glm::vec3 centre(0.0f, 1.0f, 0.0f);
    const std::vector<std::pair<const char*, std::function<void(MeshBuilder&)>>> solids = {
        {"box", [&](MeshBuilder& b) { b.Box(centre, {0.1f, 0.2f, 0.3f}, CharacterRig::Hips, 30.0f); }},
        {"ellipsoid", [&](MeshBuilder& b) { b.Ellipsoid(centre, {0.1f, 0.2f, 0.15f}, CharacterRig::Hips); }},
        {"loft up", [&](MeshBuilder& b) {
             // The rings run from bottom to top here and from top to bottom in the next case,
             // because the order of the rings affects the winding and both orders must end up
             // facing outward.
             b.Loft({{centre - glm::vec3(0, 0.2f, 0), 0.1f, 0.1f, Skin()}, {centre, 0.12f, 0.1f, Skin()},
                     {centre + glm::vec3(0, 0.2f, 0), 0.08f, 0.07f, Skin()}});
         }},
        {"loft down", [&](MeshBuilder& b) {
             b.Loft({{centre + glm::vec3(0, 0.2f, 0), 0.1f, 0.1f, Skin()}, {centre - glm::vec3(0, 0.2f, 0), 0.1f, 0.1f, Skin()}});
         }},
        {"limb", [&](MeshBuilder& b) {
             b.Limb(centre - glm::vec3(0.1f, 0.2f, 0.05f), centre + glm::vec3(0.1f, 0.2f, 0.05f), 0.05f, 0.05f, Skin(), Skin());
         }},
    };
    for (const auto& [name, add] : solids) {
        MeshBuilder b(name, 1);
        add(b);
        const hl::Mesh mesh = b.Build();
        for (size_t v = 0; v < mesh.vertexCount(); ++v) {
            const glm::vec3 out = mesh.positions[v] - centre;
            // A vertex at the centre has no outward direction, so it is passed over. The small
            // negative tolerance below lets through normals that are at right angles to the vector
            // apart from rounding.
            if (glm::length(out) < 1e-4f) continue;
            EXPECT_GT(glm::dot(mesh.normals[v], out), -1e-4f) << name << " vertex " << v;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {  // rings: the outer rim faces away from the centre
        MeshBuilder b("torus", 1);
        b.Torus(centre, 0.2f, 0.2f, 0.02f, axis, CharacterRig::Hips);
        const hl::Mesh mesh = b.Build();
        for (size_t v = 0; v < mesh.vertexCount(); ++v) {
            const glm::vec3 out = mesh.positions[v] - centre;
            // A ring's inner side rightly faces the centre, so the test for solids would reject
            // it. The 0.215 limit keeps just the vertices near the outer rim, where the normal
            // must point away.
            if (glm::length(out) > 0.215f) {
                EXPECT_GT(glm::dot(mesh.normals[v], out), 0.0f) << "axis " << axis;
            }
        }
    }
}

TEST(CharacterMeshesTest, SkinningFollowsTheRig) {
    hl::World::Get().Reset();
    hl::GameObject& visual = hl::GameObject::Create("Visual");
    const auto bones = CharacterRig::Build(visual);
    auto& renderer = hl::GameObject::Create("body", &visual.transform()).AddComponent<hl::SkinnedMeshRenderer>();
    renderer.mesh = CharacterMeshes::Body();
    renderer.bones = bones;
    EXPECT_EQ(visual.transform().Find("Head"), &bones[CharacterRig::Head]->transform());

    hl::Mesh baked;
    renderer.BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), renderer.mesh->vertexCount());
    // With the bones still as built, skinning must give back the mesh's own positions. This ties
    // the bind poses to the rig: a bone moved in one but not the other would shift its vertices
    // here.
    for (size_t v = 0; v < baked.vertexCount(); ++v) ASSERT_NEAR(glm::distance(baked.positions[v], renderer.mesh->positions[v]), 0.0f, 1e-4f);

    bones[CharacterRig::UpperArmR]->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // raise the right arm
    renderer.BakeMesh(baked);
    // The starting values fail the expectations below on purpose if no vertex belongs to the bone:
    // 0 is not above 1.3, and 1 is not below 0.01.
    float highestRightHand = 0.0f, lowestFoot = 1.0f;
    for (size_t v = 0; v < baked.vertexCount(); ++v) {
        const auto& w = renderer.mesh->skin[v];
        // Vertices are picked by their first listed bone alone. The hand is a child of the turned
        // arm, so its rise shows that rotation passes down the chain, while the left foot must
        // stay on the floor.
        if (w.bone[0] == CharacterRig::HandR) highestRightHand = std::max(highestRightHand, baked.positions[v].y);
        if (w.bone[0] == CharacterRig::FootL) lowestFoot = std::min(lowestFoot, baked.positions[v].y);
    }
    EXPECT_GT(highestRightHand, 1.3f);
    EXPECT_LT(lowestFoot, 0.01f);
    hl::World::Get().Reset();
}

}  // namespace
