// Number formatting, byte order and mesh splitting for the mesh writers.
#include "export/writer_support.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace gelvo::exporter {

// For ZUp, the up vector (0, 1, 0) becomes (0, 0, 1) and (0, 0, 1) becomes (0, -1, 0). p must
// point at three floats.
std::array<float, 3> to_axes(const float *p, Axes axes) {
    switch (axes) {
    case Axes::YUp:
        return {p[0], p[1], p[2]};
    case Axes::YUpLeftHanded:
        return {p[0], p[1], -p[2]};
    case Axes::ZUp:
        return {p[0], -p[2], p[1]};
    }
    // Reached only for a value outside the three enumerators; the point passes through unchanged.
    return {p[0], p[1], p[2]};
}

// NaN and infinities become 0, so every output is a plain decimal.
void put_number(std::string &out, double v) {
    if (!std::isfinite(v))
        v = 0;
    if (v == 0)
        v = 0; // no "-0.000000"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    // A tiny negative such as -0.0000001 is not zero, yet it rounds to six decimals as
    // "-0.000000", so the text is patched as well.
    if (text == "-0.000000")
        text = "0.000000";
    out.append(text);
}

// The 24-byte buffer holds the 20 digits of the largest uint64_t.
void put_uint(std::string &out, uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Low byte first: 0x1234 gives 0x34 then 0x12. The big-endian versions below give 0x12 then 0x34.
void put_le16(std::string &out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void put_le32(std::string &out, uint32_t v) {
    put_le16(out, uint16_t(v & 0xFFFF));
    put_le16(out, uint16_t(v >> 16));
}
// Stores the float's raw bit pattern, not a converted integer value.
void put_le_float(std::string &out, float v) {
    put_le32(out, std::bit_cast<uint32_t>(v));
}
void put_be16(std::string &out, uint16_t v) {
    out.push_back(char(v >> 8));
    out.push_back(char(v & 0xFF));
}
void put_be32(std::string &out, uint32_t v) {
    put_be16(out, uint16_t(v >> 16));
    put_be16(out, uint16_t(v & 0xFFFF));
}
void put_be_float(std::string &out, float v) {
    put_be32(out, std::bit_cast<uint32_t>(v));
}

std::vector<MeshPart> split_mesh(const GeneratedMesh &mesh, uint32_t max_vertices,
                                 uint32_t max_faces) {
    // One part always exists, so a mesh that fits, even an empty one, yields exactly one part.
    std::vector<MeshPart> parts(1);
    if (mesh.vertex_count() <= max_vertices && mesh.face_count() <= max_faces) {
        // Fits whole: keep the mesh's own order.
        parts[0].vertices.resize(mesh.vertex_count());
        for (uint32_t i = 0; i < mesh.vertex_count(); ++i)
            parts[0].vertices[i] = i;
        for (const MeshFace &face : mesh.faces)
            parts[0].faces.push_back({face.vertex[0], face.vertex[1], face.vertex[2]});
        return parts;
    }
    // local is cleared at each cut, which is what makes a shared vertex appear again in the next
    // part.
    std::unordered_map<uint32_t, uint32_t> local; // mesh vertex -> index in the current part
    for (const MeshFace &face : mesh.faces) {
        // fresh counts the face's vertices not yet in the current part. With max_vertices 4, a
        // part holding 0, 1 and 2 and a face (2, 3, 4) gives fresh 2, and 3 + 2 > 4, so a new part
        // starts and takes 2, 3 and 4.
        uint32_t fresh = 0;
        for (uint32_t v : face.vertex)
            fresh += local.count(v) ? 0 : 1;
        MeshPart *part = &parts.back();
        if (part->faces.size() + 1 > max_faces || part->vertices.size() + fresh > max_vertices) {
            parts.emplace_back();
            part = &parts.back();
            local.clear();
        }
        std::array<uint32_t, 3> f{};
        for (int k = 0; k < 3; ++k) {
            auto [it, added] = local.try_emplace(face.vertex[k], uint32_t(part->vertices.size()));
            if (added)
                part->vertices.push_back(face.vertex[k]);
            f[k] = it->second;
        }
        part->faces.push_back(f);
    }
    return parts;
}

// With a count above one, index 0 gives "Malla01" and index 11 gives "Malla12". Padding stops at
// two digits, so index 99 gives "Malla100".
std::string part_name(size_t index, size_t count) {
    if (count <= 1)
        return "Malla";
    std::string name = "Malla";
    if (index + 1 < 10)
        name += '0';
    put_uint(name, index + 1);
    return name;
}

} // namespace gelvo::exporter
