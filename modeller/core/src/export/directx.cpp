// DirectX text file: one Mesh with its MeshNormals. The format is left-handed
// and shows faces whose corners run clockwise, so z changes sign and each
// triangle's order is reversed: the surface faces the same way it does here.
#include "export/writer_support.h"

namespace gelvo::exporter {
namespace {

// count; then the items separated by ",\n", the last one closed by ";".
template <class Each> void put_array(std::string &out, size_t count, Each each) {
    out += ' ';
    put_uint(out, count);
    out += ";\n";
    for (size_t i = 0; i < count; ++i) {
        out += ' ';
        each(i);
        out += i + 1 < count ? ",\n" : ";\n";
    }
}

void put_vector(std::string &out, const std::array<float, 3> &v) {
    for (int k = 0; k < 3; ++k)
        put_number(out, v[k]), out += ';';
}

void put_faces(std::string &out, const GeneratedMesh &mesh) {
    put_array(out, mesh.face_count(), [&](size_t i) {
        const MeshFace &f = mesh.faces[i];
        out += "3;";
        put_uint(out, f.vertex[0]), out += ',';
        put_uint(out, f.vertex[2]), out += ',';
        put_uint(out, f.vertex[1]), out += ';';
    });
}

} // namespace

ExportStatus write_directx(const GeneratedMesh &mesh, std::string &out) {
    out += "xof 0303txt 0032\n\nMesh Malla {\n";
    put_array(out, mesh.vertex_count(), [&](size_t i) {
        put_vector(out, to_axes(mesh.vertices[i].position, Axes::YUpLeftHanded));
    });
    put_faces(out, mesh);
    out += " MeshNormals {\n";
    put_array(out, mesh.vertex_count(), [&](size_t i) {
        put_vector(out, to_axes(mesh.vertices[i].normal, Axes::YUpLeftHanded));
    });
    put_faces(out, mesh);
    out += " }\n}\n";
    return ExportStatus::Ok;
}

} // namespace gelvo::exporter
