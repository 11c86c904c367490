#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"

namespace hl {

// Builds low-poly meshes from primitives. Every triangle gets its own corners
// (faceted look; flat normals wherever they are computed). Primitives go to the
// current material slot (submesh) and, if a bone is set, are skinned rigidly to it.
// Sizes are full extents in the primitives' own frame, placed by the current
// placement (SetPlacement) and then by their centre argument.
class Primitives {
public:
    Primitives& Slot(size_t slot);                 // later primitives draw with material slot `slot`
    Primitives& Bone(int bone);                    // later vertices follow bone `bone` (-1: no skin)
    Primitives& SetPlacement(const glm::mat4& m);  // applied to later primitives
    Primitives& SetPlacement(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                              const glm::vec3& scale = glm::vec3(1.0f));
    Primitives& ResetPlacement() { return SetPlacement(glm::mat4(1.0f)); }

    Primitives& AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    Primitives& AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    Primitives& AddBox(const glm::vec3& center, const glm::vec3& size);
    // A flat rectangle facing up (+y), size.x by size.y along x and z.
    Primitives& AddPlane(const glm::vec3& center, const glm::vec2& size);
    // A frustum along y; equal radii make a cylinder, a top radius of 0 a cone.
    Primitives& AddCylinder(const glm::vec3& center, float radiusBottom, float radiusTop, float height,
                             int segments = 10);
    Primitives& AddSphere(const glm::vec3& center, const glm::vec3& radii, int rings = 5, int segments = 9);
    // A cylinder with half-sphere ends, along y; height includes the ends.
    Primitives& AddCapsule(const glm::vec3& center, float radius, float height, int segments = 9);
    // A slab with rounded corners: a rounded rectangle size.x by size.y (in x–y) extruded size.z along z.
    Primitives& AddRoundedSlab(const glm::vec3& center, const glm::vec3& size, float radius, int cornerSegments = 3);

    size_t vertexCount() const { return mesh_.positions.size(); }
    Mesh Build() const;                            // normals left empty (flat shading)
    std::shared_ptr<const Mesh> BuildShared() const { return std::make_shared<const Mesh>(Build()); }

private:
    void Emit(const glm::vec3& local);

    Mesh mesh_;
    size_t slot_ = 0;
    int bone_ = -1;
    glm::mat4 placement_{1.0f};
};

}  // namespace hl
