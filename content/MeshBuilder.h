#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/CharacterRig.h"
#include "engine/render/Mesh.h"

// Assembles low-poly skinned character meshes from simple solids in the rig's rest
// space. Each solid goes into the current material slot (submesh) and follows one
// bone, or a blend of two. Solids left open (uncapped tubes, curtains, caps of
// ellipsoids) are marked as such in the mesh; the renderer skips the back faces of the rest.
class MeshBuilder {
public:
    // The bones a vertex follows: `a` at weight 1 − t, `b` at weight t.
    struct Skin {
        CharacterRig::Bone a = CharacterRig::Hips;
        CharacterRig::Bone b = CharacterRig::Hips;
        float t = 0.0f;
        Skin() = default;
        Skin(CharacterRig::Bone bone) : a(bone), b(bone) {}  // NOLINT: one bone reads naturally
        Skin(CharacterRig::Bone from, CharacterRig::Bone to, float blend) : a(from), b(to), t(blend) {}
    };
    // One cross-section of a loft: an ellipse around the vertical through `center`.
    struct Ring {
        glm::vec3 center;
        float rx, rz;
        Skin skin;
    };

    MeshBuilder(std::string name, size_t slots);

    void Slot(size_t slot) { slot_ = slot < slots_ ? slot : slots_ - 1; }  // later solids go here
    // A tube through `rings` (bottom to top or top to bottom), optionally closed at either end.
    void Loft(const std::vector<Ring>& rings, bool capFirst = true, bool capLast = true, int segments = 10);
    // Part of a tube through `rings`: only the arc from `fromDegrees` to `toDegrees`
    // around each ring (0 faces +z, 90 faces +x), left open at its edges (hair, drapes).
    void Curtain(const std::vector<Ring>& rings, float fromDegrees, float toDegrees, int segments = 10);
    // A tube between two points with round cross-sections (limbs, straps, ponytails).
    void Limb(glm::vec3 from, glm::vec3 to, float rFrom, float rTo, Skin skinFrom, Skin skinTo, int segments = 8);
    // An ellipsoid; `fromLatitude`..`toLatitude` (degrees, −90 bottom to 90 top) cut it to a cap.
    void Ellipsoid(glm::vec3 center, glm::vec3 radii, Skin skin, float fromLatitude = -90.0f, float toLatitude = 90.0f,
                   int segments = 10, int bands = 6);
    // The top of an ellipsoid down to a line that varies around it: `lowest(longitude)`
    // gives the bottom latitude (degrees) of each meridian; longitude 0 faces +z.
    void Shell(glm::vec3 center, glm::vec3 radii, Skin skin, const std::function<float(float)>& lowest, int segments = 14,
               int bands = 6);
    // A box turned `yawDegrees` about the vertical.
    void Box(glm::vec3 center, glm::vec3 halfSize, Skin skin, float yawDegrees = 0.0f);
    // A ring of round section around an axis (0 x, 1 y, 2 z): belts, bracelets, frames.
    void Torus(glm::vec3 center, float majorX, float majorZ, float minor, int axis, Skin skin, int segments = 14);

    // Weights for a vertex at a rest position, up to four bones (they sum to 1).
    using SkinAt = std::function<hl::Mesh::BoneWeights(glm::vec3)>;
    static hl::Mesh::BoneWeights Weights(const Skin& skin);
    size_t VertexCount() const { return mesh_.positions.size(); }
    // Gives every vertex from index `first` on the weights `skin` picks for its rest position.
    void Reskin(size_t first, const SkinAt& skin);

    // Adds blend shape `name`: every vertex added so far moves by offset(position) at full weight.
    template <class F> void AddBlendShape(std::string name, F offset);

    hl::Mesh Build() const;

private:
    void Shell(glm::vec3 center, glm::vec3 radii, Skin skin, const std::function<float(float)>& lowest, int segments,
               int bands, float toLatitude);
    uint32_t Vertex(glm::vec3 p, const Skin& skin);
    size_t SlotIndexCount() const;
    // The triangles added to the current slot from index `from` on form an open surface, seen from both sides.
    void MarkOpen(size_t from);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { Triangle(a, b, c); Triangle(a, c, d); }

    hl::Mesh mesh_;
    size_t slots_;
    size_t slot_ = 0;
};

template <class F> void MeshBuilder::AddBlendShape(std::string name, F offset) {
    hl::Mesh::BlendShape shape{std::move(name), {}};
    for (const glm::vec3& p : mesh_.positions) shape.positionDeltas.push_back(offset(p));
    mesh_.blendShapes.push_back(std::move(shape));
}
