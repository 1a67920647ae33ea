// LightWave object (LWO2, big-endian IFF): one layer with its points,
// triangles and one smooth white surface. The format is left-handed with y
// up and shows faces whose corners run clockwise, so z changes sign and each
// triangle's order is reversed. Indices hold 24 bits: larger meshes are refused.
#include <limits>

#include "export/writer_support.h"

namespace gelvo::exporter {
namespace {

constexpr uint32_t kMaxIndex = 0x00FFFFFF;

void put_id(std::string &out, const char *id) {
    out.append(id, 4);
}

// Variable-length index: two bytes below 0xFF00, else four with 0xFF first.
void put_vx(std::string &out, uint32_t index) {
    if (index < 0xFF00)
        put_be16(out, uint16_t(index));
    else
        put_be32(out, 0xFF000000u | index);
}

// NUL-terminated string padded to an even length.
void put_s0(std::string &out, std::string_view s) {
    out += s;
    out += '\0';
    if ((s.size() + 1) % 2)
        out += '\0';
}

size_t open_chunk(std::string &out, const char *id) {
    put_id(out, id);
    put_be32(out, 0);
    return out.size();
}

bool close_chunk(std::string &out, size_t body) {
    size_t size = out.size() - body;
    if (size > std::numeric_limits<uint32_t>::max() - 8)
        return false;
    std::string field;
    put_be32(field, uint32_t(size));
    out.replace(body - 4, 4, field);
    if (size % 2)
        out += '\0';
    return true;
}

void put_surface(std::string &out) {
    size_t surf = open_chunk(out, "SURF");
    put_s0(out, "Malla");
    put_s0(out, "");
    put_id(out, "COLR");
    put_be16(out, 14);
    for (int k = 0; k < 3; ++k)
        put_be_float(out, 0.8f);
    put_vx(out, 0);
    put_id(out, "DIFF");
    put_be16(out, 6);
    put_be_float(out, 1.0f);
    put_vx(out, 0);
    // Smoothing angle of 180 degrees: every vertex normal averages all its
    // faces, as the modeller's own normals do.
    put_id(out, "SMAN");
    put_be16(out, 4);
    put_be_float(out, 3.1415927f);
    close_chunk(out, surf);
}

} // namespace

ExportStatus write_lwo(const GeneratedMesh &mesh, std::string &out) {
    if (mesh.vertex_count() > kMaxIndex || mesh.face_count() > kMaxIndex)
        return ExportStatus::TooLarge;
    size_t form = open_chunk(out, "FORM");
    put_id(out, "LWO2");
    size_t tags = open_chunk(out, "TAGS");
    put_s0(out, "Malla");
    close_chunk(out, tags);
    size_t layer = open_chunk(out, "LAYR");
    put_be16(out, 0);
    put_be16(out, 0);
    for (int k = 0; k < 3; ++k)
        put_be_float(out, 0);
    put_s0(out, "Malla");
    close_chunk(out, layer);
    size_t points = open_chunk(out, "PNTS");
    for (const MeshVertex &v : mesh.vertices)
        for (float c : to_axes(v.position, Axes::YUpLeftHanded))
            put_be_float(out, c);
    bool ok = close_chunk(out, points);
    size_t pols = open_chunk(out, "POLS");
    put_id(out, "FACE");
    for (const MeshFace &f : mesh.faces) {
        put_be16(out, 3);
        put_vx(out, f.vertex[0]);
        put_vx(out, f.vertex[2]);
        put_vx(out, f.vertex[1]);
    }
    ok = ok && close_chunk(out, pols);
    size_t ptag = open_chunk(out, "PTAG");
    put_id(out, "SURF");
    for (uint32_t i = 0; i < mesh.face_count(); ++i) {
        put_vx(out, i);
        put_be16(out, 0);
    }
    ok = ok && close_chunk(out, ptag);
    put_surface(out);
    ok = ok && close_chunk(out, form);
    return ok ? ExportStatus::Ok : ExportStatus::TooLarge;
}

// Cinema 4D's own scene layout has no public description; its importer
// recognises a LightWave object by content, so that is what the .c4d holds.
ExportStatus write_c4d(const GeneratedMesh &mesh, std::string &out) {
    return write_lwo(mesh, out);
}

} // namespace gelvo::exporter
