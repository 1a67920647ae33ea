// DXF drawing: one 3DFACE entity per triangle (fourth corner repeats the
// third), on layer "Malla", z up as in drawings.
#include "export/writer_support.h"

namespace gelvo::exporter {
namespace {

// Writes one DXF group: the code right-aligned in three columns (8 becomes "  8", 30 becomes "
// 30", 999 stays as is), then the value on its own line.
void put_group(std::string &out, int code, std::string_view value) {
    if (code < 10)
        out += "  ";
    else if (code < 100)
        out += ' ';
    put_uint(out, uint64_t(code));
    out += '\n';
    out += value;
    out += '\n';
}

void put_coordinate(std::string &out, int code, double v) {
    std::string text;
    put_number(text, v);
    put_group(out, code, text);
}

} // namespace

ExportStatus write_dxf(const GeneratedMesh &mesh, std::string &out) {
    put_group(out, 999, "Gelvo 3D");
    put_group(out, 0, "SECTION");
    put_group(out, 2, "HEADER");
    put_group(out, 9, "$ACADVER");
    put_group(out, 1, "AC1009");
    put_group(out, 0, "ENDSEC");
    put_group(out, 0, "SECTION");
    put_group(out, 2, "ENTITIES");
    for (const MeshFace &f : mesh.faces) {
        put_group(out, 0, "3DFACE");
        put_group(out, 8, "Malla");
        for (int corner = 0; corner < 4; ++corner) {
            // Corner 3 reads vertex index 2 again, so each triangle becomes a four-corner face
            // whose last two corners coincide.
            auto p = to_axes(mesh.vertices[f.vertex[corner < 3 ? corner : 2]].position, Axes::ZUp);
            // The group code comes from corner and axis: corner 0 writes x, y, z under 10, 20, 30,
            // and corner 3's z is 10 + 3 + 20 = 33.
            for (int k = 0; k < 3; ++k)
                put_coordinate(out, 10 + corner + 10 * k, p[k]);
        }
    }
    put_group(out, 0, "ENDSEC");
    put_group(out, 0, "EOF");
    return ExportStatus::Ok;
}

} // namespace gelvo::exporter
