#pragma once
#include <vector>

#include "engine/render/Mesh.h"

namespace hl {

// Coarser copies of a triangle mesh by edge collapse (Garland–Heckbert quadrics). A vertex that
// goes moves onto a neighbour that stays, so what is left keeps its positions, normals, uvs, bone
// weights and blend-shape deltas as they were (bind poses too).
//
// The error of a collapse is the root of the summed squared distances of the kept vertex from the
// planes of every triangle that first met at the vertices it has absorbed (so no more than the
// farthest of them), plus, when their bone weights differ, half the weights' difference (0..1)
// times `skinSpan`. Watch what stays whole:
//  - triangles of different submeshes, or of an open and a closed range of one, never merge, and a
//    vertex they share never moves;
//  - the edges of an open surface only slide along themselves (their planes across the edge count);
//  - no collapse folds a triangle over, pinches the surface or leaves two faces back to back.
// Corners at one place with the same weights whose normals agree are first joined (an ellipsoid's
// pole), so they collapse as one; corners still apart at one place (a box's, one per face; a seam
// between slots) never move, so what was shut stays shut.
class MeshSimplifier {
public:
    // One mesh per bound of `errors` (ascending, mesh units), each as coarse as its bound allows;
    // open ranges come last in their submesh, one range each.
    static std::vector<Mesh> Levels(const Mesh& mesh, const std::vector<float>& errors, float skinSpan = 0.0f);
};

}  // namespace hl
