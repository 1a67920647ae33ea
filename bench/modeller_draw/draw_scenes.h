// Scenes shared by the drawing benchmark and its picture dump.
#pragma once

#include "gelvo/mesh.h"

namespace drawbench {

// A UV sphere of about `triangles` triangles, radius 100, with per-vertex
// normals and face normals.
void uv_sphere_mesh(gelvo::GeneratedMesh& m, int triangles);

}  // namespace drawbench
