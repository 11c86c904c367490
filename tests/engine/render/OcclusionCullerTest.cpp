/*
 * Draws each scene twice, with occlusion culling on and then off, and checks both the count of
 * skipped boxes and that the two frames match pixel for pixel. A parameter row sets up the panel
 * and the box, Place builds both, and the fixture's shared surface renders them. The count catches
 * a box wrongly kept or skipped, while the comparison catches a skip that shows on screen.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Transform.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace hl {
namespace {

// A camera at z = -10 looking along +z at a 2 x 2 panel standing at z = 0, an occluder over
// its face, and one box somewhere: the box is skipped only where the panel hides all of it,
// and the frame looks the same with occlusion culling on and off.
struct OcclusionCase {
    const char* name;
    glm::vec3 boxAt;
    glm::vec3 boxSize;
    bool occluded;
    float panelAlpha = 1.0f;
    // Switches off only the panel's MeshRenderer; its Occluder stays attached, so the culler has
    // to notice that nothing is drawn there.
    bool panelDrawn = true;
    glm::vec3 panelTurn{0.0f};  // Euler degrees
    glm::vec3 panelAt{0.0f};
    bool blob = false;  // the box casts a shadow blob on a ground below the panel's shadow
};

class OcclusionCullerTest : public test::OffscreenTest, public ::testing::WithParamInterface<OcclusionCase> {};

// Returns the renderer so that the caller can turn it, switch it off or add an Occluder to its
// object.
MeshRenderer& Place(const char* name, const glm::vec3& at, const glm::vec3& size, const glm::vec4& color) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = Primitives().AddBox(glm::vec3(0), size).BuildShared();
    r.SetSharedMaterials({MakeMaterial("flat", color, false)});
    return r;
}

TEST_P(OcclusionCullerTest, ABoxIsSkippedOnlyWhereThePanelHidesAllOfIt) {
    const OcclusionCase& c = GetParam();
    GameObject& camGo = GameObject::Create("Main Camera");
    camGo.transform().SetPosition(glm::vec3(0, 0, -10));
    camGo.AddComponent<Camera>().backgroundColor = glm::vec4(0, 0, 0, 1);

    MeshRenderer& panel = Place("Panel", c.panelAt, glm::vec3(2.0f, 2.0f, 0.04f), glm::vec4(0.2f, 0.4f, 1.0f, c.panelAlpha));
    panel.transform().SetRotation(Transform::QuatFromEuler(c.panelTurn));
    panel.SetEnabled(c.panelDrawn);
    // Matches the panel's 2 x 2 face; a larger half size would claim to hide what shows past the
    // edge.
    panel.gameObject().AddComponent<Occluder>().halfSize = glm::vec2(1.0f);
    Place("Box", c.boxAt, c.boxSize, glm::vec4(1, 0.3f, 0.1f, 1)).castShadowBlob = c.blob;
    if (c.blob) RenderSettings::groundHeight = -2.0f;

    Render();
    EXPECT_EQ(stats().occluded, c.occluded ? 1 : 0);
    // A copy, because the next Render overwrites the buffer that pixels() refers to.
    const std::vector<uint8_t> culled = pixels();
    surface()->renderer().features.occlusionCulling = false;
    Render();
    EXPECT_EQ(stats().occluded, 0);
    EXPECT_TRUE(culled == pixels()) << "the frame changes with occlusion culling";
}

// The numbers are best checked projected onto the panel's plane, 10 units from the camera. The box
// of PeeksOutAtTheSide reaches x = 1.9 at depth 14.5, which lands at 1.31, past the edge at 1.
// BesideATiltedPanelsCorner has its outer corner near (0.78, 0.78): inside the square around the
// turned panel, which reaches 1.41, but outside the diamond itself, where x + y is at most 1.41.
// The blob at height -2 and depth 15 lands at -1.33, below the panel.
INSTANTIATE_TEST_SUITE_P(
    Cases, OcclusionCullerTest,
    ::testing::Values(OcclusionCase{"WhollyBehind", {0, 0, 5}, glm::vec3(1.0f), true},
                      OcclusionCase{"FarBehindAndLarger", {0.5f, 0, 40}, glm::vec3(3.0f), true},
                      OcclusionCase{"PeeksOutAtTheSide", {1.4f, 0, 5}, glm::vec3(1.0f), false},
                      OcclusionCase{"InFront", {0, 0, -4}, glm::vec3(0.5f), false},
                      OcclusionCase{"ReachingThroughThePanel", {0, 0, 1}, glm::vec3(0.5f, 0.5f, 2.5f), false},
                      OcclusionCase{"BehindAFadingPanel", {0, 0, 5}, glm::vec3(1.0f), false, 0.5f},
                      OcclusionCase{"BehindAPanelSwitchedOff", {0, 0, 5}, glm::vec3(1.0f), false, 1.0f, false},
                      OcclusionCase{"BehindAPanelSeenAtAnAngle", {0, 0, 5}, glm::vec3(0.6f), true, 1.0f, true, {0, 50, 0}},
                      OcclusionCase{"BehindATiltedPanelsMiddle", {0, 0, 5}, glm::vec3(0.6f), true, 1.0f, true, {0, 0, 45}},
                      OcclusionCase{"BesideATiltedPanelsCorner", {0.95f, 0.95f, 5}, glm::vec3(0.4f), false, 1.0f, true,
                                    {0, 0, 45}},
                      OcclusionCase{"BehindAPanelInsideTheNearPlane", {0, 0, 5}, glm::vec3(0.5f), false, 1.0f, true,
                                    {0, 0, 0}, {0, 0, -9.9f}},
                      OcclusionCase{"HiddenButItsShadowBlobIsNot", {0, 0, 5}, glm::vec3(0.6f), false, 1.0f, true,
                                    {0, 0, 0}, {0, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hl
