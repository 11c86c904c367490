#include "content/RunEnvironment.h"

#include <algorithm>
#include <iterator>

#include "content/PropMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "game/services/ResoScaler.h"

namespace hl::content {
namespace {

const glm::vec4 kSky{0.62f, 0.82f, 0.98f, 1.0f};
const glm::vec4 kPlaza{0.78f, 0.72f, 0.92f, 1.0f};
const glm::vec4 kLeaf{0.38f, 0.75f, 0.45f, 1.0f};
const glm::vec4 kTrunk{0.55f, 0.38f, 0.28f, 1.0f};
const glm::vec4 kLamp{0.3f, 0.28f, 0.38f, 1.0f};
const glm::vec4 kLampGlow{1.0f, 0.95f, 0.7f, 1.0f};
const glm::vec4 kShopColours[] = {{1.0f, 0.7f, 0.55f, 1}, {0.6f, 0.85f, 0.95f, 1}, {1.0f, 0.88f, 0.5f, 1},
                                  {0.85f, 0.65f, 0.95f, 1}};
const glm::vec4 kAwning{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kTreeShade{0.62f, 0.56f, 0.78f, 1.0f};  // a darker disc of plaza under each tree

constexpr float kSceneryStep = 12.0f;   // world units between scenery rows
constexpr float kSceneryOffset = 4.2f;  // distance of the trees and lamps from the track's centre
constexpr float kShopOffset = 8.5f;
constexpr int kRowsPerChunk = 3;        // scenery rows built into one mesh: a stretch the camera can skip whole
constexpr float kSceneryStart = -6.0f;
constexpr float kTrackStart = -10.0f;    // the catwalk begins this far behind the start line
constexpr float kPlazaHalfWidth = 30.0f;
constexpr float kPlazaBeyond = 40.0f;    // the plaza reaches this far behind the start line and past the arch
constexpr float kPlazaTop = -0.25f;
constexpr float kPlazaThickness = 0.2f;

// The plaza under everything, cut away under the catwalk: every view of the run looks down on
// the catwalk from above it, so what lies under the catwalk never shows, and drawing it only to
// fail the depth test was a quarter of the fragments a frame of the run rasterized.
PropLook Plaza(const RunEnvironmentLayout& layout) {
    Primitives b;
    const float trackEdge = layout.trackHalfWidth + kTrackEdgeWidth;
    AddSlabAround(b, {-kPlazaHalfWidth, -kPlazaBeyond},
                  {kPlazaHalfWidth, layout.trackLength + kPlazaBeyond}, {-trackEdge, kTrackStart},
                  {trackEdge, layout.trackLength}, kPlazaTop - kPlazaThickness, kPlazaTop);
    return {b.BuildShared(), {MakeMaterial("plaza", kPlaza)}};
}

// How many rows of scenery line a track of `length`.
int SceneryRows(float length) {
    int rows = 0;
    // A length of 100 gives rows at z = -6, 6 and so on up to 114, 11 in total. RowZ must use the
    // same start and step, or the count no longer matches the positions.
    for (float z = kSceneryStart; z < length + 20.0f; z += kSceneryStep) ++rows;
    return rows;
}

float RowZ(int row) { return kSceneryStart + kSceneryStep * static_cast<float>(row); }

// Trees and lamps along both sides of rows [first, end), every kSceneryStep units; one mesh,
// so one draw per material.
PropLook SideScenery(int first, int end) {
    Primitives b;
    for (int row = first; row < end; ++row) {
        const float z = RowZ(row);
        // Trees stand on the left in even rows and on the right in odd ones, with the lamp
        // opposite. Row numbers run on across chunks, so the alternation holds where one mesh ends
        // and the next begins.
        const float treeX = row % 2 == 0 ? -kSceneryOffset : kSceneryOffset;
        b.Slot(1).AddCylinder(glm::vec3(treeX, 0.25f, z), 0.14f, 0.1f, 1.0f, 6);
        b.Slot(0).AddCylinder(glm::vec3(treeX, 1.25f, z), 0.8f, 0.0f, 1.6f, 7);
        b.AddCylinder(glm::vec3(treeX, 2.05f, z), 0.6f, 0.0f, 1.2f, 7);
        // The disc spans y = -0.245 to -0.235, just above the plaza's top, so the two surfaces
        // don't coincide and flicker.
        b.Slot(4).AddCylinder(glm::vec3(treeX, -0.24f, z), 0.9f, 0.9f, 0.01f, 10);
        const float lampX = -treeX;
        // Half a step of 12 further on, which puts the lamp midway between two rows.
        b.Slot(2).AddCylinder(glm::vec3(lampX, 1.15f, z + 6.0f), 0.06f, 0.05f, 2.8f, 6);
        b.Slot(3).AddSphere(glm::vec3(lampX, 2.65f, z + 6.0f), glm::vec3(0.22f), 4, 8);
    }
    return {b.BuildShared(),
            {MakeMaterial("leaves", kLeaf), MakeMaterial("trunk", kTrunk), MakeMaterial("lamp post", kLamp),
             MakeMaterial("lamp", kLampGlow, false), MakeMaterial("tree shade", kTreeShade, false)}};
}

// Shop fronts behind the trees and lamps of rows [first, end), slot i painted kShopColours[i];
// the awnings share the last slot.
PropLook Shops(int first, int end) {
    Primitives b;
    // Taken from the size of the colour table, so a new shop colour moves the awning slot along
    // with it.
    constexpr size_t kAwningSlot = std::size(kShopColours);
    for (int row = first; row < end; ++row)
        for (int side = 0; side < 2; ++side) {
            const float z = RowZ(row);
            const glm::vec3 at(side == 0 ? -kShopOffset : kShopOffset, -0.25f, z + 6.0f * side);
            // Adding 2 for the right side keeps facing shops different: with four colours, row 3
            // uses slot 3 on the left and (3 + 2) % 4 = 1 on the right.
            b.Slot((row + 2 * side) % kAwningSlot).AddBox(at + glm::vec3(0, 2.0f, 0), glm::vec3(5.0f, 4.0f, 3.0f));
            // The shop's front is 1.5 before its centre and the awning reaches 2.1, so it sticks
            // out by 0.6 towards the start of the track.
            b.Slot(kAwningSlot).AddBox(at + glm::vec3(0, 2.6f, -1.7f), glm::vec3(5.2f, 0.2f, 0.8f));
        }
    std::vector<MaterialPtr> materials;
    for (const glm::vec4& c : kShopColours) materials.push_back(MakeMaterial("shop", c));
    // Must come after the shop colours, since its place in the list is its slot number.
    materials.push_back(MakeMaterial("awning", kAwning));
    return {b.BuildShared(), materials};
}

}  // namespace

GameObject& BuildRunEnvironment(const RunEnvironmentLayout& layout) {
    RenderSettings::Reset();
    GameObject& root = GameObject::Create("Environment");

    PlaceLook(root, "Plaza", Plaza(layout)).ground = true;
    PlaceLook(root, "Track", TrackSegmentLook(layout.trackLength - kTrackStart, layout.trackHalfWidth),
              glm::vec3(0, 0, kTrackStart)).ground = true;
    PlaceLook(root, "FinishArch", FinishArchLook(), glm::vec3(0, 0, layout.trackLength));

    const int rows = SceneryRows(layout.trackLength);
    for (int first = 0; first < rows; first += kRowsPerChunk) {
        const int end = std::min(rows, first + kRowsPerChunk);
        PlaceLook(root, "SideScenery", SideScenery(first, end));
        PlaceLook(root, "Shops", Shops(first, end));
    }
    return root;
}

Camera& BuildMainCamera() {
    GameObject& go = GameObject::Create("Main Camera");
    go.tag = Camera::kMainCameraTag;
    go.transform().SetPosition(glm::vec3(0, 5.5f, -6.5f));
    go.transform().LookAt(glm::vec3(0, 0.8f, 4.0f));
    auto& camera = go.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.backgroundColor = kSky;
    go.AddComponent<CameraBrain>();
    go.AddComponent<ResoScaler>();
    return camera;
}

}  // namespace hl::content
