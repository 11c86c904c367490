/*
 * Builds the simple props of a run from primitive shapes and puts them on objects. Each look pairs
 * a mesh with a list of materials, where the slot chosen while adding a shape is the index of its
 * material, so the two must be kept in the same order. Looks of fixed shape build their mesh once
 * and share it between calls, while their materials are made anew each time. DrawLook attaches a
 * look to an object, and PlaceLook first creates a child object for it.
 */
#include "content/PropMeshes.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace hl::content {
namespace {

const glm::vec4 kNoteGreen{0.35f, 0.8f, 0.42f, 1.0f};
const glm::vec4 kNoteInk{0.9f, 1.0f, 0.9f, 1.0f};
const glm::vec4 kHazardRed{0.9f, 0.15f, 0.2f, 1.0f};
const glm::vec4 kHazardDark{0.15f, 0.12f, 0.18f, 1.0f};
const glm::vec4 kStripeWhite{0.97f, 0.97f, 0.97f, 1.0f};
const glm::vec4 kStripeOrange{1.0f, 0.55f, 0.1f, 1.0f};
const glm::vec4 kGold{1.0f, 0.8f, 0.3f, 1.0f};
const glm::vec4 kDoorPink{1.0f, 0.55f, 0.75f, 1.0f};
const glm::vec4 kTrackPink{0.98f, 0.78f, 0.86f, 1.0f};
const glm::vec4 kTrackEdge{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kArchViolet{0.55f, 0.35f, 0.85f, 1.0f};

}  // namespace

MeshRenderer& DrawLook(GameObject& object, const PropLook& look) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = look.mesh;
    renderer.SetSharedMaterials(look.materials);
    return renderer;
}

// The look is only read, so one look can be placed many times and its mesh is shared by all those
// objects.
MeshRenderer& PlaceLook(GameObject& parent, const char* name, const PropLook& look, const glm::vec3& at) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    object.transform().SetPosition(at);
    return DrawLook(object, look);
}

// Cut on the grid the hole's sides make, so no corner of one face lies on another face's edge
// (such corners can open single-pixel cracks).
void AddSlabAround(Primitives& shape, glm::vec2 lo, glm::vec2 hi, glm::vec2 holeLo, glm::vec2 holeHi, float y0, float y1) {
    // The vec2 arguments hold x and z. Both lists must rise, so the hole has to lie strictly
    // inside the slab; with a slab from 0 to 10 and a hole from 4 to 6 the cuts are 0, 4, 6, 10.
    const float xs[] = {lo.x, holeLo.x, holeHi.x, hi.x};
    const float zs[] = {lo.y, holeLo.y, holeHi.y, hi.y};
    // Upright walls, wound clockwise seen from the side they face (+x or -x; +z or -z).
    const auto wallAcrossX = [&](float x, float za, float zb, bool facesPlusX) {
        if (facesPlusX) shape.AddQuad({x, y0, za}, {x, y1, za}, {x, y1, zb}, {x, y0, zb});
        else shape.AddQuad({x, y0, zb}, {x, y1, zb}, {x, y1, za}, {x, y0, za});
    };
    const auto wallAcrossZ = [&](float z, float xa, float xb, bool facesPlusZ) {
        if (facesPlusZ) shape.AddQuad({xb, y0, z}, {xb, y1, z}, {xa, y1, z}, {xa, y0, z});
        else shape.AddQuad({xa, y0, z}, {xa, y1, z}, {xb, y1, z}, {xb, y0, z});
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The middle cell is the hole; the other eight get a top and a bottom.
            if (i == 1 && j == 1) continue;
            const float xa = xs[i], xb = xs[i + 1], za = zs[j], zb = zs[j + 1];
            shape.AddQuad({xa, y1, za}, {xa, y1, zb}, {xb, y1, zb}, {xb, y1, za});  // top
            shape.AddQuad({xa, y0, zb}, {xa, y0, za}, {xb, y0, za}, {xb, y0, zb});  // bottom
        }
    // The outer sides are cut in three as well, so their corners meet those of the top and bottom
    // cells.
    for (int k = 0; k < 3; ++k) {
        wallAcrossX(xs[0], zs[k], zs[k + 1], false);
        wallAcrossX(xs[3], zs[k], zs[k + 1], true);
        wallAcrossZ(zs[0], xs[k], xs[k + 1], false);
        wallAcrossZ(zs[3], xs[k], xs[k + 1], true);
    }
    wallAcrossX(xs[1], zs[1], zs[2], true);  // the hole's walls face into it
    wallAcrossX(xs[2], zs[1], zs[2], false);
    wallAcrossZ(zs[1], xs[1], xs[2], true);
    wallAcrossZ(zs[2], xs[1], xs[2], false);
}

PropLook MoneyNoteLook() {
    static const MeshPtr mesh = [] {
        Primitives b;
        // The note is 0.04 thick, so its faces lie at z = -0.02 and 0.02.
        b.Slot(0).AddRoundedSlab(glm::vec3(0, 0.35f, 0), glm::vec3(0.7f, 0.36f, 0.04f), 0.04f, 2);
        for (float side : {-0.03f, 0.03f}) {  // the seal on both faces
            // The turn lays the cylinder's axis along z. At 0.03 with a height of 0.01 the seal
            // spans 0.025 to 0.035, just clear of the note's face, so the two surfaces do not
            // flicker.
            b.Slot(1).SetPlacement(glm::vec3(0, 0.35f, side), Transform::QuatFromEuler({90, 0, 0}));
            b.AddCylinder(glm::vec3(0), 0.08f, 0.08f, 0.01f, 10);
        }
        // The placement applies to whatever is added next, so it is cleared once the seals are
        // done.
        b.ResetPlacement();
        return b.BuildShared();
    }();
    return {mesh, {MakeMaterial("note", kNoteGreen), MakeMaterial("note ink", kNoteInk)}};
}

PropLook HazardLook() {
    static const MeshPtr mesh = [] {
        Primitives b;
        b.Slot(1).AddBox(glm::vec3(0, 0.12f, 0), glm::vec3(1.0f, 0.24f, 0.5f));
        b.Slot(0);
        for (int i = 0; i < 4; ++i) {
            // Gives -0.375, -0.125, 0.125 and 0.375: four spikes centred on the base, 0.03 apart
            // at their feet. They start at y = 0.24, the top of the base.
            const float x = -0.375f + 0.25f * i;
            b.AddCylinder(glm::vec3(x, 0.42f, 0), 0.11f, 0.0f, 0.36f, 6);
        }
        return b.BuildShared();
    }();
    return {mesh, {MakeMaterial("hazard spikes", kHazardRed), MakeMaterial("hazard base", kHazardDark)}};
}

PropLook ObstacleLook() {
    static const MeshPtr mesh = [] {
        Primitives b;
        for (int i = 0; i < 6; ++i) {
            // Even planks are white and odd ones orange. Their spacing equals their width, so they
            // join into one bar about 1.6 wide.
            b.Slot(i % 2);
            b.AddBox(glm::vec3(-0.667f + 0.267f * i, 0.55f, 0), glm::vec3(0.267f, 0.3f, 0.12f));
        }
        // The loop ends on slot 1, so white is chosen again; the second foot inherits it. Both
        // feet reach y = 0.4, the underside of the bar.
        b.Slot(0).AddBox(glm::vec3(-0.7f, 0.2f, 0), glm::vec3(0.1f, 0.4f, 0.4f));
        b.AddBox(glm::vec3(0.7f, 0.2f, 0), glm::vec3(0.1f, 0.4f, 0.4f));
        return b.BuildShared();
    }();
    return {mesh, {MakeMaterial("barrier white", kStripeWhite), MakeMaterial("barrier orange", kStripeOrange)}};
}

PropLook GateFrameLook() {
    static const MeshPtr mesh = [] {
        Primitives b;
        b.Slot(0).AddCylinder(glm::vec3(-1.0f, 1.1f, 0), 0.1f, 0.1f, 2.2f, 8);
        b.AddCylinder(glm::vec3(1.0f, 1.1f, 0), 0.1f, 0.1f, 2.2f, 8);
        // The beam starts at 2.13, below the post tops at 2.2, so no gap shows between them.
        b.AddRoundedSlab(glm::vec3(0, 2.25f, 0), glm::vec3(2.3f, 0.24f, 0.2f), 0.1f, 2);
        // The materials below list the door second, so kGateDoorSlot has to be 1.
        b.Slot(kGateDoorSlot).AddBox(kGateDoorCentre, kGateDoorSize);
        return b.BuildShared();
    }();
    return {mesh, {MakeMaterial("gate frame", kGold), MakeMaterial("gate door", kDoorPink)}};
}

PropLook FinishArchLook() {
    static const MeshPtr mesh = [] {
        Primitives b;
        b.Slot(0).AddBox(glm::vec3(-2.6f, 2.0f, 0), glm::vec3(0.6f, 4.0f, 0.6f));
        b.AddBox(glm::vec3(2.6f, 2.0f, 0), glm::vec3(0.6f, 4.0f, 0.6f));
        b.AddRoundedSlab(glm::vec3(0, 4.3f, 0), glm::vec3(6.0f, 0.9f, 0.6f), 0.3f, 3);
        // The pillars' inner sides are at -2.3 and 2.3, so a door 4.6 wide fills the opening
        // exactly.
        b.Slot(1).AddBox(glm::vec3(0, 1.8f, 0.2f), glm::vec3(4.6f, 3.6f, 0.1f));
        return b.BuildShared();
    }();
    return {mesh, {MakeMaterial("arch", kArchViolet), MakeMaterial("arch door", kDoorPink)}};
}

// The mesh depends on the arguments, so it is built on each call; reuse the returned look for
// equal segments. It runs from z = 0 to length with its surface at y = 0, so segments placed one
// length apart join up.
PropLook TrackSegmentLook(float length, float halfWidth) {
    Primitives b;
    b.Slot(0).AddBox(glm::vec3(0, -0.1f, length * 0.5f), glm::vec3(halfWidth * 2.0f, 0.2f, length));
    // Puts the edge's inner side flush with the floor: with a half width of 2 and an edge 0.2
    // wide, the centre is 2.1 and the edge spans 2 to 2.2. The edges rise 0.1 above the floor.
    const float edgeX = halfWidth + kTrackEdgeWidth * 0.5f;
    b.Slot(1).AddBox(glm::vec3(-edgeX, -0.05f, length * 0.5f), glm::vec3(kTrackEdgeWidth, 0.3f, length));
    b.AddBox(glm::vec3(edgeX, -0.05f, length * 0.5f), glm::vec3(kTrackEdgeWidth, 0.3f, length));
    return {b.BuildShared(), {MakeMaterial("catwalk", kTrackPink), MakeMaterial("catwalk edge", kTrackEdge)}};
}

}  // namespace hl::content
