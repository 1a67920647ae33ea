// POV-Ray scene: one mesh2 object with vertex normals, declared and placed.
// The renderer is left-handed with y up, so z changes sign.
#include "export/writer_support.h"

namespace gelvo::exporter {
namespace {

// Formats as <x, y, z>, for example <1.000000, 2.000000, -3.000000>.
void put_vector(std::string &out, const std::array<float, 3> &v) {
    out += '<';
    for (int k = 0; k < 3; ++k)
        put_number(out, v[k]), out += k < 2 ? ", " : ">";
}

// Writes a block whose first entry is the item count, then each item from each(i) after a comma
// and line break; for count 2 the two items follow "2,".
template <class Each> void put_list(std::string &out, const char *name, size_t count, Each each) {
    out += "  ";
    out += name;
    out += " {\n    ";
    put_uint(out, count);
    for (size_t i = 0; i < count; ++i) {
        out += ",\n    ";
        each(i);
    }
    out += "\n  }\n";
}

} // namespace

ExportStatus write_pov(const GeneratedMesh &mesh, std::string &out) {
    out += "// Gelvo 3D\n#declare Gelvo_Malla = mesh2 {\n";
    put_list(out, "vertex_vectors", mesh.vertex_count(), [&](size_t i) {
        put_vector(out, to_axes(mesh.vertices[i].position, Axes::YUpLeftHanded));
    });
    put_list(out, "normal_vectors", mesh.vertex_count(), [&](size_t i) {
        put_vector(out, to_axes(mesh.vertices[i].normal, Axes::YUpLeftHanded));
    });
    // Face indices stay zero-based here, unlike the obj writer, and refer to the vertex_vectors
    // order.
    put_list(out, "face_indices", mesh.face_count(), [&](size_t i) {
        const MeshFace &f = mesh.faces[i];
        out += '<';
        for (int k = 0; k < 3; ++k)
            put_uint(out, f.vertex[k]), out += k < 2 ? ", " : ">";
    });
    // Closes the declared mesh2 and places one instance of it with a white pigment.
    out += "}\n\nobject {\n  Gelvo_Malla\n  pigment { rgb <1, 1, 1> }\n}\n";
    return ExportStatus::Ok;
}

} // namespace gelvo::exporter
