#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace hl {

// CPU-side triangle mesh: the data a renderer draws, a skinned renderer poses and
// a mesh collider hits. Submesh i is drawn with material slot i. Triangles wind
// clockwise seen from their front (outside); faded surfaces hide their back faces.
struct Mesh {
    struct BoneWeights {
        std::array<uint8_t, 4> bone{};  // indices into the skinned renderer's bones
        std::array<float, 4> weight{};  // sum to 1
    };
    struct BlendShape {
        std::string name;
        std::vector<glm::vec3> positionDeltas;  // one per vertex, added at full weight (100)
    };

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // empty: flat-shaded from the triangles
    std::vector<glm::vec2> uvs;
    std::vector<BoneWeights> skin;       // empty for rigid meshes
    std::vector<BlendShape> blendShapes;
    std::vector<std::vector<uint32_t>> submeshes;  // triangle index lists, one per material slot
    std::vector<glm::mat4> bindPoses;    // inverse bind matrices, one per bone
    // Set by builders that know their solids: every triangle outside openRanges belongs to a
    // closed solid wound clockwise from outside (its back faces never show), and openRanges[s]
    // lists the index ranges [first, end) of submesh s that are open surfaces, seen from both sides.
    bool sidesMarked = false;
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> openRanges;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const;
    // Axis-aligned bounds of the positions (zero box when empty).
    std::pair<glm::vec3, glm::vec3> Bounds() const;
    // Fills `normals` with smooth per-vertex normals from the triangles.
    void RecalculateNormals();
    // Whether triangle `first` (its first index) of submesh `submesh` lies in an open surface of openRanges.
    bool IsOpen(size_t submesh, uint32_t first) const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace hl
