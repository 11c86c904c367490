/*
 * Checks the character's generated meshes as data, without drawing them: the body, the eyes, the
 * garments and the underwear, together with their coarser levels. Two helpers hold the rules for
 * one mesh and for its chain of levels, and the tests apply them across the garment catalogue.
 * Other tests compare the silhouettes of garments by their bounds and bake the body on its rig to
 * see that it follows the bones. Winding and open marks are tested first on the mesh builder's
 * single solids and then on the finished meshes.
 */
#include "content/CharacterMeshes.h"

#include <gtest/gtest.h>

#include "content/CharacterDetail.h"

#include "content/CharacterRig.h"
#include "content/MeshBuilder.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/World.h"
#include "tests/support/FreshProcess.h"

using C = ClothesCategory;
using Ring = MeshBuilder::Ring;

namespace {

class CharacterMeshesTest : public hl::test::FreshProcess {};

void ExpectWellFormed(const hl::Mesh& mesh, size_t slots, const std::string& what) {
    // Asserted first, because the loop below indexes the submeshes by slot.
    ASSERT_EQ(mesh.submeshes.size(), slots) << what;
    for (size_t s = 0; s < slots; ++s) EXPECT_FALSE(mesh.submeshes[s].empty()) << what << " slot " << s << " has no geometry";
    ASSERT_EQ(mesh.skin.size(), mesh.vertexCount()) << what;
    EXPECT_EQ(mesh.bindPoses.size(), static_cast<size_t>(CharacterRig::kBoneCount)) << what;
    // An index past the last vertex would read outside the positions and the skin, so the first
    // bad one ends the check.
    for (const auto& sub : mesh.submeshes)
        for (uint32_t i : sub) ASSERT_LT(i, mesh.vertexCount()) << what;
    for (const auto& w : mesh.skin) {
        // With any other sum, a skinned vertex would be scaled towards or away from the origin.
        EXPECT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-5f) << what;
        // Held to the range even where the weight is zero.
        for (uint8_t b : w.bone) EXPECT_LT(b, CharacterRig::kBoneCount) << what;
    }
}

// In full detail and at each coarser level, which must keep every slot in ever fewer triangles.
void ExpectLevelsWellFormed(const hl::Mesh& mesh, const hl::DetailLevelsPtr& levels, size_t slots, const std::string& what) {
    ExpectWellFormed(mesh, slots, what);
    ASSERT_TRUE(levels) << what;
    // Moves along with the levels, so each is compared with the one before it, the first with the
    // full mesh. From 1000 triangles, levels of 400 and 400 fail at level 1.
    size_t last = mesh.triangleCount();
    for (size_t l = 0; l < levels->size(); ++l) {
        const hl::Mesh& level = *(*levels)[l].mesh;
        ExpectWellFormed(level, slots, what + " level " + std::to_string(l));
        EXPECT_LT(level.triangleCount(), last) << what << " level " << l;
        last = level.triangleCount();
    }
}

TEST_F(CharacterMeshesTest, EveryCatalogueGarmentHasGeometryInEachOfItsSlots) {
    const GarmentCatalogue& cat = GarmentCatalogue::Default();
    // Filled in step with `slots`: the same index in both belongs to the same piece.
    std::vector<hl::MeshPtr> meshes;
    std::vector<size_t> slots;
    for (C c : kAllClothesCategories)
        for (const auto& g : cat.Of(c)) {
            meshes.push_back(CharacterMeshes::Garment(c, g));
            // Only categories with colourways take their slot count from the garment; the others
            // are held to one slot.
            slots.push_back(HasColourways(c) ? g.slots.size() : 1);
            EXPECT_EQ(meshes.back()->name, g.name);
        }
    for (const auto& piece : cat.underwear) {
        meshes.push_back(CharacterMeshes::Underwear(piece));
        slots.push_back(1);
    }
    // One call for the whole list; the levels come back in the order of the meshes, so index `i`
    // ties a mesh to its levels and its slot count.
    const std::vector<hl::DetailLevelsPtr> levels = CharacterDetail::Of(meshes);
    for (size_t i = 0; i < meshes.size(); ++i) ExpectLevelsWellFormed(*meshes[i], levels[i], slots[i], meshes[i]->name);
}

TEST_F(CharacterMeshesTest, BodyHasFourSlotsAndASmileBlendShape) {
    const hl::MeshPtr body = CharacterMeshes::Body();
    ExpectWellFormed(*body, CharacterMeshes::kBodySlots, "body");
    ASSERT_FALSE(body->blendShapes.empty());
    const auto& deltas = body->blendShapes[0].positionDeltas;
    ASSERT_EQ(deltas.size(), body->vertexCount());
    // The shape stores a delta for each vertex of the body, zero where nothing moves, so only the
    // non-zero ones are counted.
    const auto moved = std::count_if(deltas.begin(), deltas.end(), [](const glm::vec3& d) { return glm::length(d) > 0.0f; });
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, static_cast<long>(deltas.size()) / 4);  // only the face moves
    const hl::MeshPtr eyes = CharacterMeshes::Eyes();
    const std::vector<hl::DetailLevelsPtr> levels = CharacterDetail::Of({body, eyes});
    ExpectLevelsWellFormed(*body, levels[0], CharacterMeshes::kBodySlots, "body");
    ExpectLevelsWellFormed(*eyes, levels[1], CharacterMeshes::kEyeSlots, "eyes");
    // A coarser mesh has vertices of its own, so it needs its own deltas, one for each of them;
    // those of the full body would not line up.
    for (const hl::DetailLevel& level : *levels[0]) {
        ASSERT_FALSE(level.mesh->blendShapes.empty());
        EXPECT_EQ(level.mesh->blendShapes[0].positionDeltas.size(), level.mesh->vertexCount());
    }
    // The last level is the coarsest. Shrinking at each step is not enough: it has to end below a
    // quarter of the body's triangles.
    EXPECT_LT(levels[0]->back().mesh->triangleCount(), body->triangleCount() / 4);
    const auto [lo, hi] = body->Bounds();
    // She stands on y = 0, which lets the garment tests read a height as the distance from the
    // floor.
    EXPECT_NEAR(lo.y, 0.0f, 0.02f);
    EXPECT_GT(hi.y, 1.7f);
    EXPECT_LT(hi.y, 1.85f);
}

// Builds the named garment and takes the lowest y of its bounds. A name that is not in the
// catalogue fails the test with that name and gives 0, so a renamed garment is reported as such
// and not just as an odd height.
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
// The extent along x, from side to side, in the pose the mesh is built in.
float Width(C c, const std::string& name) {
    for (const auto& g : GarmentCatalogue::Default().Of(c))
        if (g.name == name) {
            const auto [lo, hi] = CharacterMeshes::Garment(c, g)->Bounds();
            return hi.x - lo.x;
        }
    ADD_FAILURE() << name;
    return 0;
}

TEST_F(CharacterMeshesTest, GarmentKindsHaveTheirOwnSilhouettes) {
    // Where two garments are compared only their order is fixed, so either can be reshaped as long
    // as the order holds. The plain numbers are heights on a body a little over 1.7 tall.
    EXPECT_LT(Lowest(C::Bottom, "jeans"), 0.15f);            // trousers reach the ankles
    EXPECT_GT(Lowest(C::Bottom, "shorts"), 0.5f);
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
    // The solids are built round this point, because the check takes the direction away from it as
    // outward. That holds for a shape that encloses the point but not for a ring, so the torus has
    // a loop of its own.
    const glm::vec3 centre(0.0f, 1.0f, 0.0f);
    const std::vector<std::pair<const char*, std::function<void(MeshBuilder&)>>> solids = {
        {"box", [&](MeshBuilder& b) { b.Box(centre, {0.1f, 0.2f, 0.3f}, CharacterRig::Hips, 30.0f); }},
        {"ellipsoid", [&](MeshBuilder& b) { b.Ellipsoid(centre, {0.1f, 0.2f, 0.15f}, CharacterRig::Hips); }},
        {"loft up", [&](MeshBuilder& b) {
             // Rings from the bottom up here, from the top down in the next case: the order in
             // which they are given must not turn the surface inside out.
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
            // A vertex on the centre has no outward direction.
            if (glm::length(out) < 1e-4f) continue;
            // The small allowance is for rounding where a normal lies nearly at right angles to
            // the direction.
            EXPECT_GT(glm::dot(mesh.normals[v], out), -1e-4f) << name << " vertex " << v;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {  // rings: the outer rim faces away from the centre
        MeshBuilder b("torus", 1);
        b.Torus(centre, 0.2f, 0.2f, 0.02f, axis, CharacterRig::Hips);
        const hl::Mesh mesh = b.Build();
        for (size_t v = 0; v < mesh.vertexCount(); ++v) {
            const glm::vec3 out = mesh.positions[v] - centre;
            // A ring of radius 0.2 with a tube of 0.02 reaches 0.22 from the centre, so only its
            // outer rim lies beyond 0.215. On the inner side the normals rightly point towards the
            // centre, so those vertices are left out.
            if (glm::length(out) > 0.215f) {
                EXPECT_GT(glm::dot(mesh.normals[v], out), 0.0f) << "axis " << axis;
            }
        }
    }
}

// The renderer skips back faces of whatever is not marked open: a solid called closed must be
// closed and wound outward, and an open one marked over all of its triangles.
TEST(MeshBuilderTest, SolidsMarkWhetherTheyAreClosed) {
    using Skin = MeshBuilder::Skin;
    const glm::vec3 c(0.0f, 1.0f, 0.0f);
    const std::vector<Ring> rings = {{c - glm::vec3(0, 0.2f, 0), 0.1f, 0.1f, Skin()}, {c, 0.12f, 0.1f, Skin()},
                                     {c + glm::vec3(0, 0.2f, 0), 0.08f, 0.07f, Skin()}};
    // The same rings in reverse: a loft must be judged alike whichever way it is built.
    const std::vector<Ring> downward(rings.rbegin(), rings.rend());
    struct Solid {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        bool closed;
    };
    // Several shapes come both whole and cut. An ellipsoid from -90 to 90 degrees is closed, while
    // from 0 to 90 it is a half without a floor; a loft with both ends capped is closed, and
    // leaving off one cap is enough to open it.
    const std::vector<Solid> solids = {
        {"box turned", [&](MeshBuilder& b) { b.Box(c, {0.1f, 0.2f, 0.3f}, CharacterRig::Hips, -12.0f); }, true},
        {"ellipsoid", [&](MeshBuilder& b) { b.Ellipsoid(c, {0.1f, 0.2f, 0.15f}, CharacterRig::Hips, -90, 90, 6, 3); }, true},
        {"ellipsoid cap", [&](MeshBuilder& b) { b.Ellipsoid(c, {0.1f, 0.2f, 0.15f}, CharacterRig::Hips, 0, 90); }, false},
        {"loft capped", [&](MeshBuilder& b) { b.Loft(rings); }, true},
        {"loft down capped", [&](MeshBuilder& b) { b.Loft(downward); }, true},
        {"loft open at the top", [&](MeshBuilder& b) { b.Loft(rings, true, false); }, false},
        {"loft down open", [&](MeshBuilder& b) { b.Loft(downward, false, false, 12); }, false},
        {"limb", [&](MeshBuilder& b) { b.Limb(c, c + glm::vec3(0.1f, 0.2f, 0.05f), 0.05f, 0.03f, Skin(), Skin(), 5); }, true},
        {"torus x", [&](MeshBuilder& b) { b.Torus(c, 0.03f, 0.02f, 0.004f, 0, CharacterRig::Head, 10); }, true},
        {"torus y", [&](MeshBuilder& b) { b.Torus(c, 0.2f, 0.15f, 0.02f, 1, CharacterRig::Hips); }, true},
        {"torus z", [&](MeshBuilder& b) { b.Torus(c, 0.024f, 0.02f, 0.004f, 2, CharacterRig::Head, 10); }, true},
        {"curtain", [&](MeshBuilder& b) { b.Curtain(rings, 60.0f, 300.0f, 14); }, false},
        {"shell", [&](MeshBuilder& b) { b.Shell(c, glm::vec3(0.1f), CharacterRig::Head, [](float lon) { return lon < 180 ? 30.0f : -25.0f; }); }, false},
    };
    for (const Solid& solid : solids) {
        // Two slots, with the solid built into the second and the first left empty, so a mark put
        // in the wrong slot shows up.
        MeshBuilder b(solid.name, 2);
        b.Slot(1);
        solid.add(b);
        const hl::Mesh mesh = b.Build();
        ASSERT_TRUE(mesh.sidesMarked);
        EXPECT_EQ(hl::IsClosedOutward(mesh), solid.closed) << solid.name;
        ASSERT_EQ(mesh.openRanges.size(), 2u);
        EXPECT_TRUE(mesh.openRanges[0].empty()) << solid.name;
        const auto& sub = mesh.submeshes[1];
        // IsOpen takes the index at which a triangle starts, not the triangle's number: triangle 2
        // is asked for as 6. A solid is marked as a whole, so one triangle that differs fails it.
        for (uint32_t i = 0; i + 2 < sub.size(); i += 3) ASSERT_EQ(mesh.IsOpen(1, i), !solid.closed) << solid.name << " triangle " << i / 3;
    }
}

// What every character mesh, in full detail or at any level, leaves unmarked must, all together, be closed solids wound outward.
TEST_F(CharacterMeshesTest, EveryMeshOutsideItsOpenSurfacesIsClosed) {
    std::vector<hl::MeshPtr> meshes;
    const GarmentCatalogue& cat = GarmentCatalogue::Default();
    meshes.push_back(CharacterMeshes::Body());
    meshes.push_back(CharacterMeshes::Eyes());
    for (C c : kAllClothesCategories)
        for (const auto& g : cat.Of(c)) meshes.push_back(CharacterMeshes::Garment(c, g));
    for (const auto& piece : cat.underwear) meshes.push_back(CharacterMeshes::Underwear(piece));
    // The levels join the list they were made from, so the loop below holds them to the same rule
    // as the full meshes.
    for (const hl::DetailLevelsPtr& levels : CharacterDetail::Of(std::vector<hl::MeshPtr>(meshes)))
        for (const hl::DetailLevel& level : *levels) meshes.push_back(level.mesh);
    for (const hl::MeshPtr& mesh : meshes) {
        ASSERT_TRUE(mesh->sidesMarked) << mesh->name;
        // A copy that keeps the vertices but only the unmarked triangles, so that IsClosedOutward
        // judges those alone. The original stays whole, as the marks are looked up by its indices.
        hl::Mesh closed = *mesh;
        for (size_t s = 0; s < closed.submeshes.size(); ++s) {
            closed.submeshes[s].clear();
            // Written as `i + 2 < size` because the size is unsigned: size - 2 would wrap round
            // for an empty slot.
            for (uint32_t i = 0; i + 2 < mesh->submeshes[s].size(); i += 3) {
                const auto triangle = mesh->submeshes[s].begin() + i;
                if (!mesh->IsOpen(s, i)) closed.submeshes[s].insert(closed.submeshes[s].end(), triangle, triangle + 3);
            }
        }
        // A mesh made of nothing but open surfaces has no triangles left here, and that is
        // allowed.
        EXPECT_TRUE(closed.triangleCount() == 0 || hl::IsClosedOutward(closed)) << mesh->name;
    }
}

TEST_F(CharacterMeshesTest, SkinningFollowsTheRig) {
    hl::GameObject& visual = hl::GameObject::Create("Visual");
    const auto bones = CharacterRig::Build(visual);
    auto& renderer = hl::GameObject::Create("body", &visual.transform()).AddComponent<hl::SkinnedMeshRenderer>();
    renderer.mesh = CharacterMeshes::Body();
    renderer.bones = bones;
    EXPECT_EQ(visual.transform().Find("Head"), &bones[CharacterRig::Head]->transform());

    hl::Mesh baked;
    renderer.BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), renderer.mesh->vertexCount());
    // Until a bone is moved, its matrix and its bind pose cancel out, so baking has to give back
    // the mesh itself. This is checked before the arm turns, so a wrong bind pose is not mistaken
    // for a wrong rotation.
    for (size_t v = 0; v < baked.vertexCount(); ++v) ASSERT_NEAR(glm::distance(baked.positions[v], renderer.mesh->positions[v]), 0.0f, 1e-4f);

    bones[CharacterRig::UpperArmR]->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // raise the right arm
    renderer.BakeMesh(baked);
    // The starting values fail the checks below if no vertex is found: a hand height of 0 is not
    // above 1.3, and a foot height of 1 is not below 0.01.
    float highestRightHand = 0.0f, lowestFoot = 1.0f;
    for (size_t v = 0; v < baked.vertexCount(); ++v) {
        // Vertices are picked by the first of their four bones, and from the unbaked mesh, whose
        // vertices have the same order as the baked ones.
        const auto& w = renderer.mesh->skin[v];
        if (w.bone[0] == CharacterRig::HandR) highestRightHand = std::max(highestRightHand, baked.positions[v].y);
        if (w.bone[0] == CharacterRig::FootL) lowestFoot = std::min(lowestFoot, baked.positions[v].y);
    }
    // Only the upper arm was turned, so a raised hand shows that the rotation passes down to the
    // bones below it, and a foot still on the floor that it does not spread to the rest of the
    // body.
    EXPECT_GT(highestRightHand, 1.3f);
    EXPECT_LT(lowestFoot, 0.01f);
}

}  // namespace
