#include "engine/physics/TriangleTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hl {
namespace {

constexpr float kParallel = 1e-12f;
constexpr uint32_t kLeafTriangles = 4;
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Beyond this the tree is not trusted (products could overflow): such casts are scanned.
constexpr float kModerate = 1e8f;
// Boxes are widened by this share of the coordinates' size, far above float rounding, so
// no hit the scan finds falls outside the boxes the walk visits.
constexpr float kPadShare = 1e-4f;
constexpr size_t kMaxDepth = 64;  // halving splits: a tree of 2^32 triangles is 31 deep, and the walk holds depth + 1

// Distance along the ray to the triangle (either side), or a negative value on a miss.
float RayTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < kParallel) return -1.0f;
    const float inv = 1.0f / det;
    const glm::vec3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return glm::dot(e2, q) * inv;
}

float Largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

bool Moderate(const glm::vec3& v) { return Largest(v) < kModerate; }  // false for NaN too

// Entry and exit of the ray with the box; false when it misses. `slack` widens the box
// (in space) where the ray runs along a face, `tSlack` the ray's range.
bool Meets(const Bounds& box, const glm::vec3& o, const glm::vec3& d, float slack, float tSlack, float& enter,
           float& exit) {
    enter = -std::numeric_limits<float>::infinity();
    exit = std::numeric_limits<float>::infinity();
    return box.NarrowRayRange(o, d, slack, enter, exit) && enter <= exit + tSlack;
}

}  // namespace

void TriangleTree::Build(const Mesh& mesh) {
    triangles_.clear();
    order_.clear();
    nodes_.clear();
    usable_ = true;
    for (const auto& sub : mesh.submeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= mesh.positions.size() || sub[i + 1] >= mesh.positions.size() ||
                sub[i + 2] >= mesh.positions.size())
                continue;
            const Triangle t{mesh.positions[sub[i]], mesh.positions[sub[i + 1]], mesh.positions[sub[i + 2]]};
            usable_ = usable_ && Moderate(t.a) && Moderate(t.b) && Moderate(t.c);
            triangles_.push_back(t);
        }
    if (!usable_ || triangles_.empty()) return;
    centres_.clear();
    for (const Triangle& t : triangles_) centres_.push_back((t.a + t.b + t.c) / 3.0f);
    order_.resize(triangles_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    Split(0, static_cast<uint32_t>(order_.size()));
}

// Makes the node over order_[begin, end) and everything under it; returns its index.
uint32_t TriangleTree::Split(uint32_t begin, uint32_t end) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    Bounds box{triangles_[order_[begin]].a, triangles_[order_[begin]].a};
    Bounds spread{centres_[order_[begin]], centres_[order_[begin]]};
    for (uint32_t i = begin; i < end; ++i) {
        const Triangle& t = triangles_[order_[i]];
        box.Encapsulate(t.a);
        box.Encapsulate(t.b);
        box.Encapsulate(t.c);
        spread.Encapsulate(centres_[order_[i]]);
    }
    const float pad = kPadShare * (1.0f + std::max(Largest(box.min), Largest(box.max)));
    nodes_[index].bounds = {box.min - glm::vec3(pad), box.max + glm::vec3(pad)};
    if (end - begin <= kLeafTriangles) {
        nodes_[index].first = begin;
        nodes_[index].count = end - begin;
        return index;
    }
    const glm::vec3 size = spread.size();
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
                     [&](uint32_t a, uint32_t b) { return centres_[a][axis] < centres_[b][axis]; });
    const uint32_t left = Split(begin, middle);
    const uint32_t right = Split(middle, end);
    nodes_[index].first = left;
    nodes_[index].right = right;
    return index;
}

bool TriangleTree::TreeUsable(const glm::vec3& o, const glm::vec3& d) const {
    return usable_ && !nodes_.empty() && Moderate(o) && Moderate(d);
}

void TriangleTree::Consider(uint32_t index, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& best,
                            uint32_t& bestIndex) const {
    const Triangle& tri = triangles_[index];
    const float t = RayTriangle(o, d, tri.a, tri.b, tri.c);
    if (t < 0.0f || t > maxDistance) return;
    if (bestIndex != kNone && (t > best || (t == best && index > bestIndex))) return;
    best = t;
    bestIndex = index;
}

bool TriangleTree::Raycast(const glm::vec3& o, const glm::vec3& d, float maxDistance, Hit& hit) const {
    if (!TreeUsable(o, d)) return RaycastByScan(o, d, maxDistance, hit);
    const float slack = kPadShare * (1.0f + Largest(o));
    const float tSlack = slack / glm::length(d);  // t counts in lengths of d
    float best = 0.0f;
    uint32_t bestIndex = kNone;
    uint32_t stack[kMaxDepth];
    size_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes_[stack[--depth]];
        float enter = 0.0f;
        float exit = 0.0f;
        const float reach = bestIndex == kNone ? maxDistance : std::min(maxDistance, best);
        if (!Meets(node.bounds, o, d, slack, tSlack, enter, exit) || exit < -tSlack || enter > reach + tSlack) continue;
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) Consider(order_[i], o, d, maxDistance, best, bestIndex);
            continue;
        }
        stack[depth++] = node.right;
        stack[depth++] = node.first;  // the left child first
    }
    if (bestIndex == kNone) return false;
    const Triangle& tri = triangles_[bestIndex];
    hit.distance = best;
    hit.normal = glm::cross(tri.b - tri.a, tri.c - tri.a);
    return true;
}

bool TriangleTree::RaycastByScan(const glm::vec3& o, const glm::vec3& d, float maxDistance, Hit& hit) const {
    float best = -1.0f;
    const Triangle* bestTriangle = nullptr;
    for (const Triangle& tri : triangles_) {
        const float t = RayTriangle(o, d, tri.a, tri.b, tri.c);
        if (t < 0.0f || t > maxDistance || (best >= 0.0f && t >= best)) continue;
        best = t;
        bestTriangle = &tri;
    }
    if (bestTriangle == nullptr) return false;
    hit.distance = best;
    hit.normal = glm::cross(bestTriangle->b - bestTriangle->a, bestTriangle->c - bestTriangle->a);
    return true;
}

}  // namespace hl
