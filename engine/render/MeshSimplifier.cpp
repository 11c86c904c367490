#include "engine/render/MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <queue>

namespace hl {
namespace {

constexpr float kPlaceGrid = 1e4f;      // corners closer than 1/kPlaceGrid units stand at one place
constexpr float kJoinNormalDot = 0.3f;  // corners at one place join when their normals agree at least this much
constexpr double kLeastFacing = 0.05;   // a moved triangle keeps at least this much of its old facing (cosine)
constexpr double kLeastVolume = 0.01;  // a closed piece keeps at least this share of its volume
constexpr float kRefused = std::numeric_limits<float>::infinity();
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

struct Candidate {
    float cost;
    uint32_t from, to, stamp;
    bool operator>(const Candidate& o) const { return cost > o.cost; }
};

bool SameSkin(const Mesh& m, uint32_t a, uint32_t b) {
    if (m.skin.size() != m.positions.size()) return true;
    return m.skin[a].bone == m.skin[b].bone && m.skin[a].weight == m.skin[b].weight;
}

// Bone weights summed by bone: a vertex's, or a blend of a triangle's corners.
struct Blend {
    std::array<std::pair<uint8_t, float>, 12> weights{};
    int count = 0;

    void Add(const Mesh::BoneWeights& w, float share) {
        for (int k = 0; k < 4; ++k) {
            if (w.weight[k] == 0.0f) continue;
            int i = 0;
            while (i < count && weights[i].first != w.bone[k]) ++i;
            if (i == count) weights[count++] = {w.bone[k], 0.0f};
            weights[i].second += w.weight[k] * share;
        }
    }
    float Of(uint8_t bone) const {
        for (int i = 0; i < count; ++i)
            if (weights[i].first == bone) return weights[i].second;
        return 0.0f;
    }
    // Half the L1 difference: 0 alike, 1 wholly other bones.
    float Difference(const Blend& o) const {
        float sum = 0.0f;
        for (int i = 0; i < count; ++i) sum += std::abs(weights[i].second - o.Of(weights[i].first));
        for (int i = 0; i < o.count; ++i)
            if (Of(o.weights[i].first) == 0.0f) sum += o.weights[i].second;
        return 0.5f * sum;
    }
};

// Barycentric weights of `p` seen on triangle a, b, c (its nearest inside where it falls outside).
glm::vec3 Barycentric(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::dvec3 e0 = b - a, e1 = c - a, d = p - a;
    const double d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    const double d20 = glm::dot(d, e0), d21 = glm::dot(d, e1);
    const double denom = d00 * d11 - d01 * d01;
    if (!(std::abs(denom) > 0.0)) return glm::vec3(1.0f, 0.0f, 0.0f);
    const double v = (d11 * d20 - d01 * d21) / denom, w = (d00 * d21 - d01 * d20) / denom;
    glm::dvec3 bary = glm::max(glm::dvec3(1.0 - v - w, v, w), glm::dvec3(0.0));
    const double sum = bary.x + bary.y + bary.z;
    return sum > 0.0 ? glm::vec3(bary / sum) : glm::vec3(1.0f, 0.0f, 0.0f);
}

class Collapser {
public:
    // Collapses past `cap` are never wanted.
    Collapser(const Mesh& mesh, float skinSpan, float cap) : mesh_(mesh), skinSpan_(skinSpan), cap_(cap) {
        const size_t count = mesh.positions.size();
        locked_.assign(count, 0);
        border_.assign(count, 0);
        stamp_.assign(count, 0);
        around_.resize(count);
        planesOf_.resize(count);
        GatherTriangles();
        JoinCorners();
        MarkEdges();
        MeasureSolids();
        for (uint32_t v = 0; v < count; ++v) Update(v);
    }

    void CollapseUpTo(float limit) {
        while (!queue_.empty() && queue_.top().cost <= limit) {
            const Candidate c = queue_.top();
            queue_.pop();
            if (c.stamp != stamp_[c.from]) continue;
            Ring(c.from, ringU_);
            const float now = Cost(c.from, c.to, ringU_, limit);
            if (now > limit || now > c.cost) {
                Update(c.from);  // its surroundings changed since: judged again
                continue;
            }
            Collapse(c.from, c.to);
        }
    }

    Mesh Snapshot() const {
        const Mesh& m = mesh_;
        Mesh out;
        out.name = m.name;
        out.bindPoses = m.bindPoses;
        out.sidesMarked = m.sidesMarked;
        out.submeshes.resize(m.submeshes.size());
        out.openRanges.resize(m.openRanges.size());
        for (const Mesh::BlendShape& shape : m.blendShapes) out.blendShapes.push_back({shape.name, {}});
        std::vector<uint32_t> index(m.positions.size(), kNone);
        const auto vertex = [&](uint32_t v) {
            if (index[v] != kNone) return index[v];
            index[v] = static_cast<uint32_t>(out.positions.size());
            out.positions.push_back(m.positions[v]);
            if (m.normals.size() == m.positions.size()) out.normals.push_back(normals_[v]);
            if (m.uvs.size() == m.positions.size()) out.uvs.push_back(m.uvs[v]);
            if (m.skin.size() == m.positions.size()) out.skin.push_back(m.skin[v]);
            for (size_t b = 0; b < m.blendShapes.size(); ++b) {
                const auto& deltas = m.blendShapes[b].positionDeltas;
                out.blendShapes[b].positionDeltas.push_back(v < deltas.size() ? deltas[v] : glm::vec3(0.0f));
            }
            return index[v];
        };
        for (size_t s = 0; s < m.submeshes.size(); ++s) {
            std::vector<uint32_t>& list = out.submeshes[s];
            for (const bool open : {false, true}) {
                const auto first = static_cast<uint32_t>(list.size());
                for (uint32_t t = firstTriangle_[s]; t < firstTriangle_[s + 1]; ++t)
                    if (alive_[t] && (group_[t] % 2 == 1) == open)
                        for (int k = 0; k < 3; ++k) list.push_back(vertex(corners_[t * 3 + k]));
                if (open && list.size() > first) out.openRanges[s].emplace_back(first, static_cast<uint32_t>(list.size()));
            }
        }
        return out;
    }

private:
    // Every triangle with its corners in range and apart, and the group it may merge within.
    void GatherTriangles() {
        const Mesh& m = mesh_;
        firstTriangle_.push_back(0);
        std::vector<uint32_t> groupOf(m.positions.size(), kNone);
        for (size_t s = 0; s < m.submeshes.size(); ++s) {
            const auto& list = m.submeshes[s];
            for (size_t i = 0; i + 2 < list.size(); i += 3) {
                const uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
                if (a >= m.positions.size() || b >= m.positions.size() || c >= m.positions.size()) continue;
                if (a == b || b == c || a == c) continue;
                const uint32_t group = static_cast<uint32_t>(s * 2) + (m.sidesMarked && m.IsOpen(s, static_cast<uint32_t>(i)) ? 1 : 0);
                corners_.insert(corners_.end(), {a, b, c});
                group_.push_back(group);
                for (uint32_t v : {a, b, c}) {
                    if (groupOf[v] != kNone && groupOf[v] != group) locked_[v] = 1;
                    groupOf[v] = group;
                }
            }
            firstTriangle_.push_back(static_cast<uint32_t>(group_.size()));
        }
        alive_.assign(group_.size(), 1);
        vertexGroup_ = std::move(groupOf);
    }

    // Corners at one place, of one group, weights and uv, become one vertex where an edge joins
    // them (an ellipsoid's pole) or their normals agree; the normal they keep is their mean.
    void JoinCorners() {
        const Mesh& m = mesh_;
        const size_t count = m.positions.size();
        const bool hasNormals = m.normals.size() == count;
        normals_ = hasNormals ? m.normals : std::vector<glm::vec3>(count, glm::vec3(0.0f));
        const auto place = [&](uint32_t v) {
            const glm::vec3 p = m.positions[v] * kPlaceGrid;
            return std::make_tuple(std::llround(p.x), std::llround(p.y), std::llround(p.z));
        };
        const auto alike = [&](uint32_t a, uint32_t b) {
            return !locked_[a] && !locked_[b] && vertexGroup_[a] != kNone && vertexGroup_[a] == vertexGroup_[b] &&
                   SameSkin(m, a, b) && (m.uvs.size() != count || m.uvs[a] == m.uvs[b]) && place(a) == place(b);
        };
        std::vector<uint32_t> joined(count);
        std::iota(joined.begin(), joined.end(), 0u);
        const auto root = [&](uint32_t v) {
            while (joined[v] != v) v = joined[v] = joined[joined[v]];
            return v;
        };
        const auto join = [&](uint32_t a, uint32_t b) {
            const uint32_t ra = root(a), rb = root(b);
            if (ra != rb) joined[std::max(ra, rb)] = std::min(ra, rb);
        };
        for (uint32_t t = 0; t < group_.size(); ++t)
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = corners_[t * 3 + k], b = corners_[t * 3 + (k + 1) % 3];
                if (alike(a, b)) join(a, b);
            }
        std::vector<uint32_t> order(count);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return place(a) < place(b); });
        for (size_t first = 0; first < count;) {
            size_t end = first + 1;
            while (end < count && place(order[end]) == place(order[first])) ++end;
            for (size_t i = first; i < end; ++i)
                for (size_t j = first; j < i && hasNormals; ++j)
                    if (alike(order[i], order[j]) && glm::dot(m.normals[order[i]], m.normals[order[j]]) >= kJoinNormalDot)
                        join(order[i], order[j]);
            // Corners left apart at one place (a box's edge, a seam between slots) hold a solid shut: they stay.
            size_t apart = 0;
            for (size_t i = first; i < end; ++i) apart += root(order[i]) == order[i] ? 1 : 0;
            for (size_t i = first; i < end && apart > 1; ++i) locked_[order[i]] = 1;
            first = end;
        }
        std::vector<glm::vec3> sum(count, glm::vec3(0.0f));
        for (uint32_t v = 0; v < count; ++v) sum[root(v)] += normals_[v];
        for (uint32_t v = 0; v < count; ++v) {
            if (root(v) != v) {
                locked_[v] = 1;  // gone into its twin
                continue;
            }
            const float len = glm::length(sum[v]);
            if (hasNormals && len > 0.0f) normals_[v] = sum[v] / len;
        }
        for (uint32_t t = 0; t < group_.size(); ++t) {
            uint32_t* c = &corners_[t * 3];
            for (int k = 0; k < 3; ++k) c[k] = root(c[k]);
            if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) alive_[t] = 0;
        }
    }

    // Edges of one triangle are open borders; edges of more than two pin their ends. Every
    // vertex starts with the planes of its triangles, a border's also with the planes across it.
    void MarkEdges() {
        std::vector<uint64_t> edges;
        const auto edgeKey = [](uint32_t a, uint32_t b) {
            return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
        };
        for (uint32_t t = 0; t < group_.size(); ++t) {
            if (!alive_[t]) continue;
            const uint32_t* c = &corners_[t * 3];
            for (int k = 0; k < 3; ++k) edges.push_back(edgeKey(c[k], c[(k + 1) % 3]));
            for (int k = 0; k < 3; ++k) around_[c[k]].push_back(t);
        }
        std::sort(edges.begin(), edges.end());
        const auto uses = [&](uint64_t e) {
            const auto [lo, hi] = std::equal_range(edges.begin(), edges.end(), e);
            return hi - lo;
        };
        for (uint32_t t = 0; t < group_.size(); ++t) {
            if (!alive_[t]) continue;
            const uint32_t* c = &corners_[t * 3];
            const glm::dvec3 a = mesh_.positions[c[0]], b = mesh_.positions[c[1]], d = mesh_.positions[c[2]];
            const glm::dvec3 cross = glm::cross(b - a, d - a);
            const double len = glm::length(cross);
            if (!(len > 0.0)) continue;  // no plane to keep
            const glm::dvec3 n = cross / len;
            const uint32_t face = AddPlane(n, a);
            for (int k = 0; k < 3; ++k) planesOf_[c[k]].push_back(face);
            for (int k = 0; k < 3; ++k) {
                const uint32_t p = c[k], q = c[(k + 1) % 3];
                const auto n2 = uses(edgeKey(p, q));
                if (n2 > 2) locked_[p] = locked_[q] = 1;
                if (n2 != 1) continue;
                border_[p] = border_[q] = 1;
                const glm::dvec3 pp = mesh_.positions[p], edge = glm::dvec3(mesh_.positions[q]) - pp;
                const glm::dvec3 across = glm::cross(edge, n);
                const double acrossLen = glm::length(across);
                if (!(acrossLen > 0.0)) continue;
                const uint32_t side = AddPlane(across / acrossLen, pp);
                planesOf_[p].push_back(side);
                planesOf_[q].push_back(side);
            }
        }
        for (auto& list : planesOf_) std::sort(list.begin(), list.end());
    }

    uint32_t AddPlane(const glm::dvec3& n, const glm::dvec3& through) {
        planes_.emplace_back(glm::vec3(n), static_cast<float>(-glm::dot(n, through)));
        return static_cast<uint32_t>(planes_.size() - 1);
    }

    // The farthest `p` lies from the planes of `v`, or something past `cap` once it is over.
    float Farthest(uint32_t v, const glm::vec3& p, float cap) const {
        const glm::vec4 point(p, 1.0f);
        float most = 0.0f;
        for (uint32_t i : planesOf_[v]) {
            most = std::max(most, std::abs(glm::dot(planes_[i], point)));
            if (most > cap) break;
        }
        return most;
    }

    // Six times the signed volume a triangle closes with the origin.
    double Volume(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) const { return glm::dot(a, glm::cross(b, c)); }

    // Each connected piece of closed triangles, and its volume, which no collapse may take below
    // kLeastVolume of what it was (thin solids would fold flat, their two sides one on the other).
    void MeasureSolids() {
        std::vector<uint32_t> parent(mesh_.positions.size());
        std::iota(parent.begin(), parent.end(), 0u);
        const std::function<uint32_t(uint32_t)> root = [&](uint32_t v) {
            while (parent[v] != v) v = parent[v] = parent[parent[v]];
            return v;
        };
        for (uint32_t t = 0; t < group_.size(); ++t)
            if (alive_[t] && group_[t] % 2 == 0)
                for (int k = 1; k < 3; ++k) parent[root(corners_[t * 3 + k])] = root(corners_[t * 3]);
        piece_.assign(group_.size(), kNone);
        std::vector<uint32_t> pieceOf(parent.size(), kNone);
        for (uint32_t t = 0; t < group_.size(); ++t) {
            if (!alive_[t] || group_[t] % 2 == 1) continue;
            uint32_t& piece = pieceOf[root(corners_[t * 3])];
            if (piece == kNone) {
                piece = static_cast<uint32_t>(volume_.size());
                volume_.push_back(0.0);
            }
            piece_[t] = piece;
            const uint32_t* c = &corners_[t * 3];
            volume_[piece] += Volume(mesh_.positions[c[0]], mesh_.positions[c[1]], mesh_.positions[c[2]]);
        }
        leastVolume_.resize(volume_.size());
        for (size_t p = 0; p < volume_.size(); ++p) leastVolume_[p] = volume_[p] > 0.0 ? volume_[p] * kLeastVolume : -1e300;
    }

    // The change of volume of the closed piece `u` belongs to, were it moved onto `v` (0 if open).
    double VolumeChange(uint32_t u, uint32_t v, uint32_t* piece) const {
        double change = 0.0;
        *piece = kNone;
        const glm::dvec3 to = mesh_.positions[v];
        for (uint32_t t : around_[u]) {
            if (!alive_[t] || piece_[t] == kNone) continue;
            *piece = piece_[t];
            const uint32_t* c = &corners_[t * 3];
            glm::dvec3 p[3], q[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = mesh_.positions[c[k]];
                q[k] = c[k] == u ? to : p[k];
            }
            change -= Volume(p[0], p[1], p[2]);
            if (!Has(t, v)) change += Volume(q[0], q[1], q[2]);
        }
        return change;
    }

    int Live(uint32_t v) const {
        int n = 0;
        for (uint32_t t : around_[v]) n += alive_[t];
        return n;
    }

    bool Has(uint32_t t, uint32_t v) const {
        const uint32_t* c = &corners_[t * 3];
        return c[0] == v || c[1] == v || c[2] == v;
    }

    // The vertices sharing a triangle with `v`, sorted.
    void Ring(uint32_t v, std::vector<uint32_t>& out) const {
        out.clear();
        for (uint32_t t : around_[v]) {
            if (!alive_[t]) continue;
            for (int k = 0; k < 3; ++k)
                if (corners_[t * 3 + k] != v) out.push_back(corners_[t * 3 + k]);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    // The error of moving `u` (its neighbours `ringU`) onto its neighbour `v`; kRefused when it is
    // not allowed or its error passes `cap`.
    float Cost(uint32_t u, uint32_t v, const std::vector<uint32_t>& ringU, float cap) {
        if (locked_[u]) return kRefused;
        int shared = 0;
        for (uint32_t t : around_[u]) shared += alive_[t] && Has(t, v) ? 1 : 0;
        if (shared == 0 || shared > 2 || (border_[u] && shared != 1) || (!border_[u] && shared != 2)) return kRefused;
        if (Live(u) == shared && Live(v) == shared) return kRefused;  // the last of a piece would go
        const glm::vec3& to = mesh_.positions[v];
        float error = std::max(Farthest(u, to, cap), Farthest(v, to, cap));
        if (!(error <= cap)) return kRefused;
        error += skinSpan_ * SkinChange(u, v);
        if (!(error <= cap)) return kRefused;
        uint32_t piece = kNone;
        const double change = VolumeChange(u, v, &piece);
        if (piece != kNone && volume_[piece] + change < leastVolume_[piece]) return kRefused;
        for (uint32_t t : around_[u]) {
            if (!alive_[t] || Has(t, v)) continue;
            const uint32_t* c = &corners_[t * 3];
            glm::dvec3 p[3], q[3];
            uint32_t others[2], n = 0;
            for (int k = 0; k < 3; ++k) {
                p[k] = mesh_.positions[c[k]];
                q[k] = c[k] == u ? glm::dvec3(to) : p[k];
                if (c[k] != u) others[n++] = c[k];
            }
            const glm::dvec3 before = glm::cross(p[1] - p[0], p[2] - p[0]);
            const glm::dvec3 after = glm::cross(q[1] - q[0], q[2] - q[0]);
            const double la = glm::length(after), lb = glm::length(before);
            if (!(la > 0.0) || glm::dot(before, after) < kLeastFacing * la * lb) return kRefused;
            for (uint32_t w : around_[v])  // the moved face would lie on one already there
                if (alive_[w] && Has(w, others[0]) && Has(w, others[1])) return kRefused;
        }
        // Only the triangles on the edge may lose a corner, or the collapse would pinch the surface.
        Ring(v, ringV_);
        size_t common = 0;
        for (uint32_t w : ringU) common += std::binary_search(ringV_.begin(), ringV_.end(), w) ? 1 : 0;
        return static_cast<int>(common) == shared ? error : kRefused;
    }

    // How far the weights at `u`'s place would drift (0..1) were it moved onto `v`: those of the
    // moved triangle it falls in, blended at its place, against its own.
    float SkinChange(uint32_t u, uint32_t v) const {
        const Mesh& m = mesh_;
        if (skinSpan_ == 0.0f || m.skin.size() != m.positions.size()) return 0.0f;
        bool alike = SameSkin(m, u, v);  // every corner around weighted as `u` is: nothing drifts
        for (uint32_t t : around_[u])
            for (int k = 0; alike && alive_[t] && k < 3; ++k) alike = SameSkin(m, u, corners_[t * 3 + k]);
        if (alike) return 0.0f;
        const glm::dvec3 at = m.positions[u];
        double nearest = std::numeric_limits<double>::infinity();
        float change = 0.0f;
        for (uint32_t t : around_[u]) {
            if (!alive_[t] || Has(t, v)) continue;
            const uint32_t* c = &corners_[t * 3];
            glm::dvec3 p[3];
            for (int k = 0; k < 3; ++k) p[k] = m.positions[c[k] == u ? v : c[k]];
            const glm::vec3 bary = Barycentric(at, p[0], p[1], p[2]);
            const glm::dvec3 seen = p[0] * double(bary.x) + p[1] * double(bary.y) + p[2] * double(bary.z);
            const double distance = glm::length(seen - at);
            if (distance < nearest) {
                Blend blended;
                for (int k = 0; k < 3; ++k) blended.Add(m.skin[c[k] == u ? v : c[k]], bary[k]);
                Blend own;
                own.Add(m.skin[u], 1.0f);
                change = own.Difference(blended);
                nearest = distance;
            }
        }
        return change;
    }

    // Queues the cheapest collapse of `u`, dropping any queued before.
    void Update(uint32_t u) {
        ++stamp_[u];
        if (locked_[u]) return;
        Ring(u, ringU_);
        Candidate best{kRefused, u, kNone, stamp_[u]};
        for (uint32_t v : ringU_) {
            const float cost = Cost(u, v, ringU_, std::min(best.cost, cap_));
            if (cost < best.cost) best = {cost, u, v, stamp_[u]};
        }
        if (best.to != kNone) queue_.push(best);
    }

    void Collapse(uint32_t u, uint32_t v) {
        uint32_t piece = kNone;
        const double change = VolumeChange(u, v, &piece);
        if (piece != kNone) volume_[piece] += change;
        for (uint32_t t : around_[u]) {
            if (!alive_[t]) continue;
            if (Has(t, v)) {
                alive_[t] = 0;
                continue;
            }
            for (int k = 0; k < 3; ++k)
                if (corners_[t * 3 + k] == u) corners_[t * 3 + k] = v;
            around_[v].push_back(t);
        }
        around_[u].clear();
        auto& list = around_[v];
        list.erase(std::remove_if(list.begin(), list.end(), [&](uint32_t t) { return !alive_[t]; }), list.end());
        std::vector<uint32_t>& merged = merged_;
        merged.clear();
        std::set_union(planesOf_[v].begin(), planesOf_[v].end(), planesOf_[u].begin(), planesOf_[u].end(),
                       std::back_inserter(merged));
        planesOf_[v].swap(merged);
        planesOf_[u] = {};
        locked_[u] = 1;
        ++stamp_[u];
        std::vector<uint32_t>& ring = changed_;
        Ring(v, ring);
        Update(v);
        for (uint32_t w : ring) Update(w);
    }

    const Mesh& mesh_;
    float skinSpan_;
    float cap_;
    std::vector<uint32_t> corners_;        // three per triangle, joined vertices
    std::vector<uint32_t> group_;          // per triangle: submesh * 2, + 1 in an open range
    std::vector<uint32_t> firstTriangle_;  // per submesh, and the end
    std::vector<uint8_t> alive_;
    std::vector<uint32_t> piece_;                       // per triangle: its closed piece, kNone if open
    std::vector<double> volume_, leastVolume_;          // per closed piece, six times over
    std::vector<uint32_t> vertexGroup_;
    std::vector<std::vector<uint32_t>> around_;  // live triangles of each vertex
    std::vector<glm::vec4> planes_;                // unit normal and offset of every plane kept to
    std::vector<std::vector<uint32_t>> planesOf_;  // the planes each vertex answers to, sorted
    std::vector<glm::vec3> normals_;  // joined corners' normals averaged
    std::vector<uint8_t> locked_, border_;
    std::vector<uint32_t> stamp_;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue_;
    std::vector<uint32_t> ringU_, ringV_, merged_, changed_;  // scratch
};

}  // namespace

std::vector<Mesh> MeshSimplifier::Levels(const Mesh& mesh, const std::vector<float>& errors, float skinSpan) {
    Collapser collapser(mesh, skinSpan, errors.empty() ? 0.0f : errors.back());
    std::vector<Mesh> out;
    for (float error : errors) {
        collapser.CollapseUpTo(error);
        out.push_back(collapser.Snapshot());
    }
    return out;
}

}  // namespace hl
