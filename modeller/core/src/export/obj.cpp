// Wavefront OBJ: vertices, vertex normals and triangles sharing both indices.
#include "export/writer_support.h"

namespace gelvo::exporter {

// Positions and normals are written in the same vertex order, so one index serves both. OBJ counts
// from 1, so mesh index 0 becomes "1//1", where the empty middle slot means no texture coordinate.
ExportStatus write_obj(const GeneratedMesh &mesh, std::string &out) {
    // The header line is a comment, and the o line names the single object.
    out += "# Gelvo 3D\no Malla\n";
    for (const MeshVertex &v : mesh.vertices) {
        out += "v ";
        for (int k = 0; k < 3; ++k)
            put_number(out, v.position[k]), out += k < 2 ? ' ' : '\n';
    }
    for (const MeshVertex &v : mesh.vertices) {
        out += "vn ";
        for (int k = 0; k < 3; ++k)
            put_number(out, v.normal[k]), out += k < 2 ? ' ' : '\n';
    }
    for (const MeshFace &f : mesh.faces) {
        out += 'f';
        for (uint32_t index : f.vertex) {
            out += ' ';
            put_uint(out, index + 1);
            out += "//";
            put_uint(out, index + 1);
        }
        out += '\n';
    }
    return ExportStatus::Ok;
}

} // namespace gelvo::exporter
