// trueSpace object, ASCII variant: a PolH chunk with the vertices and faces
// (z up) and a Mat1 chunk with one white material, closed by END. Each
// chunk header carries the byte size of the lines that follow it.
#include <cstdio>

#include "export/writer_support.h"

namespace gelvo::exporter {
namespace {

constexpr uint32_t kPolygonId = 1001, kMaterialId = 1002;

void put_chunk(std::string &out, const char *head, uint32_t id, uint32_t parent,
               const std::string &body) {
    char line[96];
    std::snprintf(line, sizeof line, "%s Id %u Parent %u Size %08zu\n", head, id, parent,
                  body.size());
    out += line;
    out += body;
}

std::string polygon_body(const GeneratedMesh &mesh) {
    std::string b = "Name Malla\ncenter 0 0 0\nx axis 1 0 0\ny axis 0 1 0\nz axis 0 0 1\n"
                    "Transform\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\nWorld Vertices ";
    put_uint(b, mesh.vertex_count());
    b += '\n';
    for (const MeshVertex &v : mesh.vertices) {
        auto p = to_axes(v.position, Axes::ZUp);
        for (int k = 0; k < 3; ++k)
            put_number(b, p[k]), b += k < 2 ? ' ' : '\n';
    }
    b += "Texture Vertices 1\n0 0\nFaces ";
    put_uint(b, mesh.face_count());
    b += '\n';
    for (const MeshFace &f : mesh.faces) {
        b += "Face verts 3 flags 0 mat 0\n";
        for (int k = 0; k < 3; ++k) {
            b += '<';
            put_uint(b, f.vertex[k]);
            b += k < 2 ? ",0> " : ",0>\n";
        }
    }
    return b;
}

} // namespace

ExportStatus write_cob(const GeneratedMesh &mesh, std::string &out) {
    std::string header = "Caligari V00.01ALH";
    header.resize(31, ' ');
    out += header + '\n';
    put_chunk(out, "PolH V0.08", kPolygonId, 0, polygon_body(mesh));
    put_chunk(
        out, "Mat1 V0.06", kMaterialId, kPolygonId,
        "mat# 0\nshader: phong facet: auto32\nrgb 1,1,1\nalpha 1 ka 0.1 ks 0.1 exp 0 ior 1\n");
    out += "END V1.00 Id 0 Parent 0 Size 0\n";
    return ExportStatus::Ok;
}

} // namespace gelvo::exporter
