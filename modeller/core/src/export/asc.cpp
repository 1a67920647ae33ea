// The host's ASCII scene format: one "Named object" tri-mesh per part, z up.
// Its objects hold at most 65535 vertices and faces, so larger meshes are
// written as several objects.
#include "export/writer_support.h"

namespace gelvo::exporter {

ExportStatus write_asc(const GeneratedMesh &mesh, std::string &out) {
    const auto parts = split_mesh(mesh, 0xFFFF, 0xFFFF);
    out += "Ambient light color: Red=0.039216 Green=0.039216 Blue=0.039216\r\n";
    for (size_t p = 0; p < parts.size(); ++p) {
        const MeshPart &part = parts[p];
        out += "\r\nNamed object: \"" + part_name(p, parts.size()) + "\"\r\nTri-mesh, Vertices: ";
        put_uint(out, part.vertices.size());
        out += "     Faces: ";
        put_uint(out, part.faces.size());
        out += "\r\nVertex list:\r\n";
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            auto v = to_axes(mesh.vertices[part.vertices[i]].position, Axes::ZUp);
            out += "Vertex ";
            put_uint(out, i);
            out += ":  X:";
            put_number(out, v[0]);
            out += "     Y:";
            put_number(out, v[1]);
            out += "     Z:";
            put_number(out, v[2]);
            out += "\r\n";
        }
        out += "Face list:\r\n";
        for (size_t i = 0; i < part.faces.size(); ++i) {
            const auto &f = part.faces[i];
            out += "Face ";
            put_uint(out, i);
            out += ":    A:";
            put_uint(out, f[0]);
            out += " B:";
            put_uint(out, f[1]);
            out += " C:";
            put_uint(out, f[2]);
            out += " AB:1 BC:1 CA:1\r\nSmoothing:  1\r\n";
        }
    }
    return ExportStatus::Ok;
}

} // namespace gelvo::exporter
