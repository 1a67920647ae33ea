// QVX chunked binary model: Main > Object Mesh > one Object Block (with its
// name) per part > Tri-Mesh > Vertex list and Face list with edge-visibility
// flags. Counts are 16-bit, so a mesh beyond 65535 vertices or faces is
// written as several objects. The format is z up.
#include <limits>

#include "export/writer_support.h"

namespace gelvo::exporter {
namespace {

constexpr uint16_t kMain = 0x4D4D, kObjectMesh = 0x3D3D, kObjectBlock = 0x4000, kTriMesh = 0x4100,
                   kVertexList = 0x4110, kFaceList = 0x4120;
constexpr uint16_t kAllEdgesVisible = 7;

// Opens a chunk; returns the offset of its header for close_chunk.
size_t open_chunk(std::string &out, uint16_t id) {
    size_t at = out.size();
    put_le16(out, id);
    put_le32(out, 0);
    return at;
}

bool close_chunk(std::string &out, size_t at) {
    size_t length = out.size() - at;
    if (length > std::numeric_limits<uint32_t>::max())
        return false;
    std::string size;
    put_le32(size, uint32_t(length));
    out.replace(at + 2, 4, size);
    return true;
}

bool put_part(std::string &out, const GeneratedMesh &mesh, const MeshPart &part,
              const std::string &name) {
    size_t block = open_chunk(out, kObjectBlock);
    out += name;
    out += '\0';
    size_t tri = open_chunk(out, kTriMesh);
    size_t vertices = open_chunk(out, kVertexList);
    put_le16(out, uint16_t(part.vertices.size()));
    for (uint32_t v : part.vertices)
        for (float c : to_axes(mesh.vertices[v].position, Axes::ZUp))
            put_le_float(out, c);
    bool ok = close_chunk(out, vertices);
    size_t faces = open_chunk(out, kFaceList);
    put_le16(out, uint16_t(part.faces.size()));
    for (const auto &f : part.faces) {
        for (uint32_t index : f)
            put_le16(out, uint16_t(index));
        put_le16(out, kAllEdgesVisible);
    }
    return ok && close_chunk(out, faces) && close_chunk(out, tri) && close_chunk(out, block);
}

} // namespace

ExportStatus write_qvx(const GeneratedMesh &mesh, std::string &out) {
    const auto parts = split_mesh(mesh, 0xFFFF, 0xFFFF);
    size_t main = open_chunk(out, kMain);
    size_t objects = open_chunk(out, kObjectMesh);
    for (size_t p = 0; p < parts.size(); ++p)
        if (!put_part(out, mesh, parts[p], part_name(p, parts.size())))
            return ExportStatus::TooLarge;
    if (!close_chunk(out, objects) || !close_chunk(out, main))
        return ExportStatus::TooLarge;
    return ExportStatus::Ok;
}

} // namespace gelvo::exporter
