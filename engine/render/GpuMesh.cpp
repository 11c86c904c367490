/*
 * Turns a Mesh into GL buffers and answers two questions about geometry for drawing. Fill lays out
 * vertices and indices in a shared scratch area, in a flat, smooth or skinned layout, then uploads
 * them and sets up the vertex array; BindInstances points that array at a place in the
 * per-instance buffer. While filling a skinned mesh it also records a rest-pose box for each bone,
 * which PosedBounds later turns into a box around the posed mesh. IsClosedOutward works on the
 * Mesh alone and needs no GL. Fill, BindInstances and the destructor need the GL context current.
 */
#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <epoxy/gl.h>

namespace hl {
namespace {

constexpr size_t kFloats = sizeof(float);
constexpr size_t kPlainStride = 6 * kFloats;                      // position, normal
// 24 + 16 + 4 = 44 bytes, or 11 floats: the four bone indices share the last float's place. The
// offsets in Fill's copies and in its attribute setup both follow this layout.
constexpr size_t kSkinnedStride = kPlainStride + 4 * kFloats + 4;  // + four weights, four byte bone indices

void Append(std::vector<float>& out, const glm::vec3& a, const glm::vec3& b) {
    out.insert(out.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
}

void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// What a fill lays out before it uploads, shared by every mesh (GL runs on one thread): a mesh
// keeps no copy of what it sent, and refilling one each frame grows nothing once the largest
// mesh has been filled.
struct FillScratch {
    // Cleared at the start of each Fill, which keeps the capacity. The contents mean nothing once
    // Fill has returned.
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
};

FillScratch& Scratch() {
    static FillScratch scratch;
    return scratch;
}

}  // namespace

// Names are zero until the first Fill, so a mesh that was never filled makes no GL call here.
GpuMesh::~GpuMesh() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
}

// Can be called again with new geometry or another kind. Ranges, bone boxes and bounds are rebuilt
// each time, while the attribute setup is redone only when the kind changes. instanceBuffer is
// read only in that setup.
void GpuMesh::Fill(const Mesh& mesh, Kind newKind, uint32_t instanceBuffer) {
    // Has to be worked out before `kind` is overwritten on the next line.
    const bool relayout = vao == 0 || newKind != kind;
    kind = newKind;
    FillScratch& scratch = Scratch();
    std::vector<float>& v = scratch.vertices;
    std::vector<uint32_t>& indices = scratch.indices;
    v.clear();
    indices.clear();
    submeshes.clear();
    boneBounds.clear();
    skinWeights = 0;
    const size_t count = mesh.positions.size();
    const auto corner = [&](uint32_t idx) { return idx < count ? idx : 0u; };  // a stray index reads vertex 0

    if (kind == Kind::Flat) {
        // Every triangle gets its own corners carrying the face's normal.
        for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
            const auto& sub = mesh.submeshes[s];
            // A range is a first index and a count, the count being filled in after the triangles.
            // Empty submeshes get a range too, so submesh numbers match the mesh's.
            submeshes.emplace_back(static_cast<uint32_t>(indices.size()), 0u);
            // Leftover indices that do not make up a whole triangle are ignored.
            for (size_t i = 0; i + 2 < sub.size() && count > 0; i += 3) {
                const glm::vec3& a = mesh.positions[corner(sub[i])];
                const glm::vec3& b = mesh.positions[corner(sub[i + 1])];
                const glm::vec3& c = mesh.positions[corner(sub[i + 2])];
                const glm::vec3 cross = glm::cross(b - a, c - a);
                const float len = glm::length(cross);
                // A triangle without area has no direction; it gets an upward normal instead of a
                // division by zero.
                const glm::vec3 n = len > 0.0f ? cross / len : glm::vec3(0, 1, 0);
                const bool twoSided = mesh.sidesMarked && mesh.IsOpen(s, static_cast<uint32_t>(i));
                // The second order is the same triangle wound the other way, but with the same
                // normal, so both sides are lit alike. The loop stops after the first unless the
                // triangle is marked open.
                for (const auto& face : {std::array{&a, &b, &c}, std::array{&a, &c, &b}}) {
                    for (const glm::vec3* p : face) {
                        // The number of the vertex about to be appended, at six floats per vertex.
                        // Corners are not shared here, as neighbouring faces need different
                        // normals.
                        indices.push_back(static_cast<uint32_t>(v.size() / 6));
                        Append(v, *p, n);
                    }
                    if (!twoSided) break;
                }
            }
            submeshes.back().second = static_cast<uint32_t>(indices.size()) - submeshes.back().first;
        }
    } else {
        const bool skinned = kind == Kind::Skinned;
        Mesh smooth;
        const std::vector<glm::vec3>* normals = &mesh.normals;
        // Also taken when the normals are there but their number does not match the positions;
        // reading them by vertex index could then run past the end.
        if (mesh.normals.size() != count) {
            // Shaded smooth from the triangles; a skinned rest shape's normals then follow the bones.
            smooth.positions = mesh.positions;
            smooth.submeshes = mesh.submeshes;
            smooth.RecalculateNormals();
            normals = &smooth.normals;
        }
        const size_t stride = skinned ? kSkinnedStride / kFloats : 6;
        v.resize(count * stride);
        for (size_t i = 0; i < count; ++i) {
            float* out = &v[i * stride];
            std::memcpy(out, &mesh.positions[i], 3 * kFloats);
            std::memcpy(out + 3, &(*normals)[i], 3 * kFloats);
            if (!skinned) continue;
            Mesh::BoneWeights w = i < mesh.skin.size() ? mesh.skin[i] : Mesh::BoneWeights{};
            uint32_t weights = 0;
            for (int k = 0; k < 4; ++k) {
                if (w.weight[k] <= 0.0f) {  // an unweighted slot reads bone 0, which every skinned draw supplies
                    w.weight[k] = 0.0f;
                    w.bone[k] = 0;
                    continue;
                }
                const size_t b = w.bone[k];
                // The highest slot in use plus one, not the number of slots used: weights {0.5, 0,
                // 0.5, 0} give 3. The first skinWeights slots therefore hold all the weights of
                // the mesh.
                weights = static_cast<uint32_t>(k) + 1;
                // Boxes start inside out, so the first position sets both corners. A bone number
                // that no vertex uses stays inside out, and PosedBounds knows it by that.
                if (b >= boneBounds.size()) boneBounds.resize(b + 1, {glm::vec3(1e30f), glm::vec3(-1e30f)});
                boneBounds[b].first = glm::min(boneBounds[b].first, mesh.positions[i]);
                boneBounds[b].second = glm::max(boneBounds[b].second, mesh.positions[i]);
            }
            skinWeights = std::max(skinWeights, weights);
            // Float places 6 and 10 are bytes 24 and 40, where the weight and bone attributes are
            // pointed below.
            std::memcpy(out + 6, w.weight.data(), 4 * kFloats);
            std::memcpy(out + 10, w.bone.data(), 4);
        }
        for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
            const auto& sub = mesh.submeshes[s];
            submeshes.emplace_back(static_cast<uint32_t>(indices.size()), 0u);
            for (size_t i = 0; i + 2 < sub.size(); i += 3) {
                const uint32_t a = corner(sub[i]), b = corner(sub[i + 1]), c = corner(sub[i + 2]);
                // Vertices are shared here, so the index count can grow for open triangles while
                // the vertex count stays that of the mesh.
                indices.insert(indices.end(), {a, b, c});
                // An open surface of a marked mesh gets its reverse beside it: each side shows once, lit alike.
                if (mesh.sidesMarked && mesh.IsOpen(s, static_cast<uint32_t>(i))) indices.insert(indices.end(), {a, c, b});
            }
            submeshes.back().second = static_cast<uint32_t>(indices.size()) - submeshes.back().first;
        }
    }

    if (relayout) {
        // A new vertex array is made so that no attribute of the former kind, such as weights and
        // bones, stays enabled. The buffers keep their names, and zeroing the stored sizes makes
        // `store` allocate afresh.
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo == 0) glGenBuffers(1, &vbo);
        if (ibo == 0) glGenBuffers(1, &ibo);
        vboBytes = iboBytes = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The index buffer's binding is part of the vertex array's state, so it must be bound
        // while that array is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const GLsizei stride = static_cast<GLsizei>(kind == Kind::Skinned ? kSkinnedStride : kPlainStride);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * kFloats));
        if (kind == Kind::Skinned) {
            glEnableVertexAttribArray(kWeights);
            glVertexAttribPointer(kWeights, 4, GL_FLOAT, GL_FALSE, stride, Offset(6 * kFloats));
            glEnableVertexAttribArray(kBones);
            glVertexAttribIPointer(kBones, 4, GL_UNSIGNED_BYTE, stride, Offset(10 * kFloats));
        }
        // An attribute remembers the array buffer bound when its pointer is set, so this must come
        // before BindInstances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The instance attributes must have consecutive locations, since the loop runs from the
        // first to the last. A divisor of 1 moves them on once per instance instead of once per
        // vertex.
        for (uint32_t a = kInstanceModel; a <= kInstanceColor; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        BindInstances(0);
    }
    // Bound before the index buffer below, which would otherwise be attached to whichever vertex
    // array was current.
    glBindVertexArray(vao);
    const auto store = [](GLenum target, size_t bytes, const void* data, size_t& stored) {
        // Same size: rewritten in place; else new storage.
        if (bytes == stored && bytes > 0) {
            glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
            return;
        }
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        stored = bytes;
    };
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    store(GL_ARRAY_BUFFER, v.size() * kFloats, v.data(), vboBytes);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    store(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), iboBytes);
    // Unbinding keeps a later index buffer binding elsewhere from changing this mesh's array.
    glBindVertexArray(0);
    std::tie(boundsMin, boundsMax) = mesh.Bounds();
}

// The caller must have this mesh's vertex array bound and the instance buffer bound to
// GL_ARRAY_BUFFER. A draw's instance 0 then reads entry `first`. Matrices go in by columns, one
// location each: four for the model matrix, three for the normal matrix.
void GpuMesh::BindInstances(size_t first) const {
    const GLsizei stride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    for (uint32_t c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
    for (uint32_t c = 0; c < 3; ++c)
        glVertexAttribPointer(kInstanceNormal + c, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, color)));
}

// True only when the triangles close up without a gap and face outwards. An index out of range or
// a mesh with no triangle of any area gives false.
bool IsClosedOutward(const Mesh& mesh) {
    constexpr float kGrid = 1e4f;  // positions closer than 1/kGrid units count as one corner
    using Corner = std::array<int64_t, 3>;
    // Rounding joins vertices that were split along a seam: 0.50001 and 0.50003 both become 5000,
    // so triangles on either side share the edge.
    const auto corner = [&](uint32_t i) {
        const glm::vec3& p = mesh.positions[i];
        return Corner{std::llround(p.x * kGrid), std::llround(p.y * kGrid), std::llround(p.z * kGrid)};
    };
    struct EdgeHash {
        size_t operator()(const std::pair<Corner, Corner>& e) const {
            size_t h = 1469598103934665603ull;
            for (const Corner* c : {&e.first, &e.second})
                for (int64_t v : *c) h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
            return h;
        }
    };
    std::unordered_map<std::pair<Corner, Corner>, int, EdgeHash> walked;  // +1 each way a -> b, -1 each b -> a
    double volume = 0.0;
    size_t triangles = 0;
    for (const auto& sub : mesh.submeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= mesh.positions.size() || sub[i + 1] >= mesh.positions.size() ||
                sub[i + 2] >= mesh.positions.size())
                return false;
            const Corner c[3] = {corner(sub[i]), corner(sub[i + 1]), corner(sub[i + 2])};
            if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;  // no area: hides nothing, shows nothing
            // An edge is stored under its smaller corner first. Two neighbours wound alike walk it
            // in opposite directions and cancel to 0; an open rim leaves 1 or -1, and a neighbour
            // wound the wrong way leaves 2 or -2.
            for (int k = 0; k < 3; ++k) {
                const Corner& a = c[k];
                const Corner& b = c[(k + 1) % 3];
                if (a < b) ++walked[{a, b}];
                else --walked[{b, a}];
            }
            const glm::dvec3 a(mesh.positions[sub[i]]), b(mesh.positions[sub[i + 1]]), d(mesh.positions[sub[i + 2]]);
            // Adds six times the signed volume of the tetrahedron between the origin and the
            // triangle: corners (1,0,0), (0,1,0), (0,0,1) add 1. For a closed mesh the sum does
            // not depend on where the origin lies, and only its sign is used.
            volume += glm::dot(a, glm::cross(b, d));
            ++triangles;
        }
    if (triangles == 0) return false;
    for (const auto& [edge, balance] : walked)
        if (balance != 0) return false;
    // Counted with right-handed cross products, a mesh wound clockwise from outside in the
    // engine's left-handed world encloses a positive volume.
    return volume > 0.0;
}

// A vertex blended with non-negative weights that sum to one lies between the places its bones
// would each put it, so the box around all the moved bone boxes contains it. The result can be
// larger than the posed mesh. Bones without a matrix are left out.
std::pair<glm::vec3, glm::vec3> PosedBounds(const std::vector<std::pair<glm::vec3, glm::vec3>>& boneBounds,
                                           const std::vector<glm::mat4>& matrices) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t b = 0; b < boneBounds.size() && b < matrices.size(); ++b) {
        const auto& [blo, bhi] = boneBounds[b];
        if (blo.x > bhi.x) continue;
        for (int k = 0; k < 8; ++k) {
            // The three bits of k choose low or high on each axis: k = 5 takes high x, low y, high
            // z. All eight corners are needed, because a rotation can make any of them the
            // outermost.
            const glm::vec3 corner((k & 1) ? bhi.x : blo.x, (k & 2) ? bhi.y : blo.y, (k & 4) ? bhi.z : blo.z);
            const glm::vec3 p = glm::vec3(matrices[b] * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // No bone contributed, so a zero box at the origin is returned instead of the inside-out
    // starting values.
    if (lo.x > hi.x) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    return {lo, hi};
}

}  // namespace hl
