/*
 * Derives triangle counts, bounds, smooth normals and open-surface membership from a mesh's own
 * arrays, afresh on each call.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace hl {

size_t Mesh::triangleCount() const {
    size_t n = 0;
    // Whole triangles only: a list of 7 indices counts as 2.
    for (const auto& s : submeshes) n += s.size() / 3;
    return n;
}

std::pair<glm::vec3, glm::vec3> Mesh::Bounds() const {
    if (positions.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 lo = positions.front();
    glm::vec3 hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (const auto& sub : submeshes) {
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            const glm::vec3& a = positions[sub[i]];
            const glm::vec3& b = positions[sub[i + 1]];
            const glm::vec3& c = positions[sub[i + 2]];
            // Left unnormalised: its length is twice the triangle's area, so larger triangles pull
            // a shared vertex's normal harder.
            const glm::vec3 n = glm::cross(b - a, c - a);
            normals[sub[i]] += n;
            normals[sub[i + 1]] += n;
            normals[sub[i + 2]] += n;
        }
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex with no triangles, or whose sum cancels out, gets straight up instead of a
        // division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
}

bool Mesh::IsOpen(size_t submesh, uint32_t first) const {
    if (submesh >= openRanges.size()) return false;
    // Ranges exclude their end: with [6, 12), triangles starting at 6 and 9 are open, one at 12 is
    // not.
    return std::any_of(openRanges[submesh].begin(), openRanges[submesh].end(),
                       [first](const auto& range) { return first >= range.first && first < range.second; });
}

}  // namespace hl
