#include "content/StageRooms.h"

#include "content/PropMeshes.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Transform.h"

namespace hl::content {
namespace {

const glm::vec4 kFloorWood{0.86f, 0.7f, 0.55f, 1.0f};
const glm::vec4 kWallPink{0.98f, 0.8f, 0.86f, 1.0f};
const glm::vec4 kMirror{0.75f, 0.88f, 0.95f, 1.0f};
const glm::vec4 kBulb{1.0f, 0.97f, 0.8f, 1.0f};
const glm::vec4 kMirrorFrame{0.95f, 0.8f, 0.35f, 1.0f};
const glm::vec4 kMirrorSheen{0.9f, 0.96f, 1.0f, 1.0f};  // unlit: the room's light caught in the glass
const glm::vec4 kRackMetal{0.75f, 0.75f, 0.8f, 1.0f};
const glm::vec4 kClothColours[] = {{0.95f, 0.35f, 0.5f, 1}, {0.35f, 0.6f, 0.95f, 1}, {1.0f, 0.8f, 0.3f, 1},
                                   {0.55f, 0.85f, 0.5f, 1}};
const glm::vec4 kStageBlack{0.16f, 0.14f, 0.2f, 1.0f};
const glm::vec4 kCatwalkWhite{0.96f, 0.95f, 0.98f, 1.0f};
const glm::vec4 kSeatRed{0.8f, 0.2f, 0.3f, 1.0f};
const glm::vec4 kJuryTable{0.95f, 0.8f, 0.35f, 1.0f};
const glm::vec4 kSpot{1.0f, 1.0f, 0.9f, 1.0f};
const glm::vec4 kCurtain{0.45f, 0.2f, 0.55f, 1.0f};

constexpr float kHallHalfWidth = 15.0f;
constexpr float kHallFront = -8.0f;
constexpr float kHallBack = 32.0f;
constexpr float kFloorThickness = 0.2f;
constexpr float kCatwalkHalfWidth = 1.2f;
constexpr float kCatwalkLength = 24.0f;  // from z = 0
constexpr float kCatwalkHeight = 0.4f;

MeshRenderer& Place(GameObject& parent, const char* name, const Primitives& shape, std::vector<MaterialPtr> materials,
                    const glm::vec3& at = glm::vec3(0)) {
    return PlaceLook(parent, name, {shape.BuildShared(), std::move(materials)}, at);
}

// Slot 0 holds the metal frame and slots 1 to 4 one garment each, so a rack needs five materials
// in that order.
Primitives Rack() {
    Primitives b;
    b.Slot(0).AddCylinder(glm::vec3(-0.8f, 0.8f, 0), 0.03f, 0.03f, 1.6f, 6);
    b.AddCylinder(glm::vec3(0.8f, 0.8f, 0), 0.03f, 0.03f, 1.6f, 6);
    // Cylinders stand upright, so a quarter turn about z lays this one across as the rail. At 1.7
    // long it passes the posts at -0.8 and 0.8 by 0.05.
    b.SetPlacement(glm::vec3(0, 1.6f, 0), Transform::QuatFromEuler({0, 0, 90}));
    b.AddCylinder(glm::vec3(0), 0.03f, 0.03f, 1.7f, 6);
    // Without the reset the garments would be lifted and turned along with the rail.
    b.ResetPlacement();
    // Centres fall at -0.6, -0.2, 0.2 and 0.6; boxes 0.3 wide leave gaps of 0.1. Their tops reach
    // 1.55, just under the rail at 1.6.
    for (int i = 0; i < 4; ++i) b.Slot(1 + i).AddBox(glm::vec3(-0.6f + 0.4f * i, 1.15f, 0), glm::vec3(0.3f, 0.8f, 0.35f));
    return b;
}

// A dressing-table mirror on the back wall, its glass's middle at x: the glass (slot 0) in a gilt
// frame (slot 2) with bulbs down its left side (slot 1) and two slanting bands of reflected light
// across its upper part (slot 3), kept inside the glass's rounded corners.
void AddMirror(Primitives& b, float x) {
    constexpr glm::vec3 kGlassSize{1.6f, 2.2f, 0.05f};
    constexpr float kGlassY = 2.4f, kGlassZ = 3.95f, kGlassCorner = 0.3f;
    constexpr float kFrameWidth = 0.09f;
    constexpr float kFrameZ = 3.98f;                        // behind the glass, on the wall
    constexpr float kSheenZ = 3.92f;                        // just in front of the glass
    constexpr float kSheenSlant = 35.0f;                    // degrees from upright
    const glm::vec2 kBandCentre[] = {{-0.2f, 0.35f}, {0.0f, 0.22f}};  // from the glass's middle
    const glm::vec2 kBandSize[] = {{0.13f, 0.95f}, {0.05f, 0.6f}};
    b.Slot(0).AddRoundedSlab(glm::vec3(x, kGlassY, kGlassZ), kGlassSize, kGlassCorner, 3);
    b.Slot(2).AddRoundedSlab(glm::vec3(x, kGlassY, kFrameZ), glm::vec3(glm::vec2(kGlassSize) + 2.0f * kFrameWidth, 0.03f),
                             kGlassCorner + kFrameWidth, 3);
    for (int k = 0; k < 4; ++k) b.Slot(1).AddSphere(glm::vec3(x - 0.9f, 1.6f + 0.5f * k, 3.9f), glm::vec3(0.08f), 3, 6);
    b.Slot(3);
    for (size_t i = 0; i < 2; ++i) {
        b.SetPlacement(glm::vec3(x + kBandCentre[i].x, kGlassY + kBandCentre[i].y, kSheenZ),
                       Transform::QuatFromEuler({0.0f, 0.0f, -kSheenSlant}));
        b.AddBox(glm::vec3(0.0f), glm::vec3(kBandSize[i], 0.01f));
    }
    b.ResetPlacement();
}

}  // namespace

GameObject& BuildDressingRoom() {
    RenderSettings::Reset();
    GameObject& root = GameObject::Create("DressingRoom");
    // The view draws back as far as the row needs (ten models on a tall screen: some 25 units),
    // so the floor reaches back under it and the wall stands high enough to fill the screen.
    Place(root, "Floor", Primitives().AddBox(glm::vec3(0, -0.1f, -17), glm::vec3(18, 0.2f, 46)),
          {MakeMaterial("floor", kFloorWood)})
        .ground = true;
    Place(root, "BackWall", Primitives().AddBox(glm::vec3(0, 15, 4.1f), glm::vec3(18, 30, 0.2f)),
          {MakeMaterial("wall", kWallPink)});
    Primitives mirrors;
    for (int i = 0; i < 3; ++i) AddMirror(mirrors, -4.0f + 4.0f * i);
    Place(root, "Mirrors", mirrors,
          {MakeMaterial("mirror", kMirror), MakeMaterial("bulb", kBulb, false), MakeMaterial("mirror frame", kMirrorFrame),
           MakeMaterial("mirror sheen", kMirrorSheen, false)});
    std::vector<MaterialPtr> rackLook{MakeMaterial("rack", kRackMetal)};
    for (const glm::vec4& c : kClothColours) rackLook.push_back(MakeMaterial("cloth", c));
    Place(root, "RackLeft", Rack(), rackLook, glm::vec3(-5.5f, 0, 2));
    Place(root, "RackRight", Rack(), rackLook, glm::vec3(5.5f, 0, 2));
    return root;
}

GameObject& BuildRunway() {
    RenderSettings::Reset();
    GameObject& root = GameObject::Create("Runway");
    // The hall's floor does not run under the catwalk, which stands on it and hides it from every view.
    Primitives hall;
    AddSlabAround(hall, {-kHallHalfWidth, kHallFront}, {kHallHalfWidth, kHallBack}, {-kCatwalkHalfWidth, 0.0f},
                  {kCatwalkHalfWidth, kCatwalkLength}, -kFloorThickness, 0.0f);
    Place(root, "Hall", hall, {MakeMaterial("hall floor", kStageBlack)}).ground = true;
    // High enough that the audience's view, looking up the hall from its far end, sees no sky over them.
    Primitives curtains;
    curtains.AddBox(glm::vec3(0, 15, 32), glm::vec3(30, 30, 0.4f));
    curtains.AddBox(glm::vec3(-15, 15, 12), glm::vec3(0.4f, 30, 40));
    curtains.AddBox(glm::vec3(15, 15, 12), glm::vec3(0.4f, 30, 40));
    Place(root, "Curtains", curtains, {MakeMaterial("curtain", kCurtain)});
    Primitives catwalk;
    catwalk.Slot(0).AddBox(glm::vec3(0, kCatwalkHeight * 0.5f, kCatwalkLength * 0.5f),
                           glm::vec3(kCatwalkHalfWidth * 2.0f, kCatwalkHeight, kCatwalkLength));
    catwalk.Slot(1).AddBox(glm::vec3(-1.25f, 0.41f, 12), glm::vec3(0.08f, 0.02f, 24));
    catwalk.AddBox(glm::vec3(1.25f, 0.41f, 12), glm::vec3(0.08f, 0.02f, 24));
    Place(root, "Catwalk", catwalk, {MakeMaterial("catwalk", kCatwalkWhite), MakeMaterial("catwalk lights", kSpot, false)});
    Primitives seats;
    for (int side = -1; side <= 1; side += 2)
        for (int row = 0; row < 2; ++row)
            for (float z = 2.0f; z < 23.0f; z += 2.5f)
                seats.AddRoundedSlab(glm::vec3(side * (3.0f + row * 1.2f), 0.3f + row * 0.3f, z), glm::vec3(0.8f, 0.6f, 2.0f),
                                     0.15f, 2);
    Place(root, "Audience", seats, {MakeMaterial("seats", kSeatRed)});
    Place(root, "JuryTable", Primitives().AddRoundedSlab(glm::vec3(0, 0.5f, 27.5f), glm::vec3(7, 1.0f, 1.2f), 0.2f, 2),
          {MakeMaterial("jury table", kJuryTable)});
    return root;
}

}  // namespace hl::content
