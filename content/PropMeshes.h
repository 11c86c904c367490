#pragma once
#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hl {
class GameObject;
class MeshRenderer;
class Primitives;
}  // namespace hl

namespace hl::content {

// Low-poly meshes of the things on the track and in the stage rooms, with the
// materials they are meant to be drawn with (slot i of the mesh with entry i).
// A fixed look's mesh is built once and shared by every use, so the renderer draws
// the repeated props together; each call hands out materials of its own.
struct PropLook {
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
};

PropLook MoneyNoteLook();     // a green banknote standing on its edge, facing the runner (~0.7 wide)
PropLook HazardLook();        // a red-and-black spiked block across a lane (~1 wide)
PropLook ObstacleLook();      // a striped barrier on two feet (~1.6 wide)
PropLook GateFrameLook();     // a pair of posts with a lintel and a door panel; the door (slot 1) fades
constexpr glm::vec3 kGateDoorCentre{0.0f, 1.05f, 0.0f};  // the gate's door panel in its look's space
constexpr glm::vec3 kGateDoorSize{1.8f, 2.0f, 0.04f};
constexpr size_t kGateDoorSlot = 1;
PropLook FinishArchLook();    // the dressing-room entrance at the end of the track
PropLook TrackSegmentLook(float length, float halfWidth);  // the catwalk floor with its edge lines
constexpr float kTrackEdgeWidth = 0.16f;  // the catwalk's white edge lines, outside its half-width on both sides

// Adds a slab between heights y0 and y1 over the rectangle [lo, hi] of x and z with the
// rectangle [holeLo, holeHi] cut out: a floor that does not run under what covers it from every
// view (there it would only be drawn to fail the depth test). It stays a closed solid (the hole
// has walls), so its back faces are still skipped.
void AddSlabAround(Primitives& shape, glm::vec2 lo, glm::vec2 hi, glm::vec2 holeLo, glm::vec2 holeHi, float y0, float y1);

// A renderer on `object` drawing `look`.
MeshRenderer& DrawLook(GameObject& object, const PropLook& look);
// A child of `parent` named `name`, at world point `at`, drawing `look`.
MeshRenderer& PlaceLook(GameObject& parent, const char* name, const PropLook& look, const glm::vec3& at = glm::vec3(0));

}  // namespace hl::content
