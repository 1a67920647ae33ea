// Wavefront OBJ meshes: vertices and polygons of any corner count.
#pragma once

#include <string>
#include <string_view>

#include "tsx/host.h"

namespace tshost {

struct ObjResult {
    PolyMesh mesh;
    std::string error; // empty on success, else "line N: what"
};

// Reads "v" and "f" lines (corners "i", "i/t", "i//n", "i/t/n", negative
// indices counting back); every other line is ignored. A face needs three
// corners that name existing vertices; numbers must be finite.
ObjResult parse_obj(std::string_view text);
ObjResult read_obj(const std::string& path);

// Writes vertices with nine significant digits and 1-based faces; false
// when the file cannot be written completely.
bool write_obj(const std::string& path, const PolyMesh& mesh);

} // namespace tshost
