#pragma once
#include <vector>

#include "engine/render/Mesh.h"

namespace hl {

// Coarser copies of a triangle mesh by edge collapse. A vertex that goes moves onto a neighbour
// that stays, so what is left keeps its positions, normals, uvs, bone weights and blend-shape
// deltas as they were (bind poses too).
//
// The error of a collapse is the farthest the kept vertex lies from the plane of any triangle that
// first touched a vertex it has absorbed (and from the planes standing across open edges there),
// plus, where bone weights change, how far the weights blended at the moved vertex's place drift
// from its own (0..1) times `skinSpan`. Watch what stays whole:
//  - triangles of different submeshes, or of an open and a closed range of one, never merge, and a
//    vertex they share never moves;
//  - the edges of an open surface only slide along themselves;
//  - no collapse folds a triangle over, pinches the surface, leaves two faces back to back, takes
//    the last triangle of a piece or nearly all of a closed piece's volume (a thin solid folded flat).
// Corners at one place with the same weights are first joined where an edge runs between them (an
// ellipsoid's pole) or their normals agree, so they collapse as one; corners still apart at one
// place (a box's, one per face; a seam between slots) never move, so what was shut stays shut.
class MeshSimplifier {
public:
    // One mesh per bound of `errors` (ascending, mesh units), each as coarse as its bound allows;
    // open ranges come last in their submesh, one range each.
    static std::vector<Mesh> Levels(const Mesh& mesh, const std::vector<float>& errors, float skinSpan = 0.0f);
};

}  // namespace hl
