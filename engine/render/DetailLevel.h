#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace hl {

// A coarser stand-in for a mesh, and the most its surface strays from the mesh's (mesh units).
struct DetailLevel {
    MeshPtr mesh;
    float error = 0.0f;
};

// A mesh's stand-ins, finest first; shared by every renderer of that mesh.
using DetailLevelsPtr = std::shared_ptr<const std::vector<DetailLevel>>;

}  // namespace hl
