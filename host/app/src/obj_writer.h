// Meshes as Wavefront OBJ: vertices, texture vertices (when every face has a
// texture face), faces (1-based) with one smoothing group and a material per
// id ("mtl<id>").
#pragma once

#include <string>

#include "qvsdk/mesh.h"

namespace qvhost {

std::string write_obj(const std::string& path, const Mesh& mesh, const Matrix3& tm, const std::string& name);

}  // namespace qvhost
