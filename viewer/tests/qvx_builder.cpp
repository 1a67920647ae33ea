/*
 * Builds QVX byte strings for tests. Each chunk is a little-endian 2-byte id and 4-byte length
 * followed by its payload. The helpers nest these from vertex and face lists up through tri-mesh,
 * object block and main chunks, so a test can assemble whole files or malformed pieces by
 * concatenation. write_file puts the result on disk for the tests that load from a path.
 */
#include "qvx_builder.h"

#include <bit>
#include <fstream>

namespace qvxtest {

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Low byte first: 0x1234 becomes {0x34, 0x12}.
Bytes u16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

Bytes u32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// bit_cast keeps the float's exact bit pattern, which is then written little-endian like any u32.
Bytes f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }

Bytes chunk_with_length(uint16_t id, uint32_t length, const Bytes& payload) {
    return cat({u16(id), u32(length), payload});
}

Bytes chunk(uint16_t id, const Bytes& payload) {
    // The length counts the 6-byte header too, so an empty payload gives 6.
    return chunk_with_length(id, static_cast<uint32_t>(payload.size() + 6), payload);
}

Bytes vertex_list(const std::vector<std::array<float, 3>>& vs) {
    // The payload is a 16-bit count plus 12 bytes per vertex: kTri gives 2 + 36 = 38 bytes, or 44
    // with the header.
    Bytes p = u16(static_cast<uint16_t>(vs.size()));
    for (const auto& v : vs) p = cat({p, f32(v[0]), f32(v[1]), f32(v[2])});
    return chunk(0x4110, p);
}

Bytes face_list(const std::vector<FaceIn>& fs, const Bytes& sub_chunks) {
    Bytes p = u16(static_cast<uint16_t>(fs.size()));
    // Each face takes 8 bytes, and any sub_chunks follow the faces inside the same 0x4120 chunk.
    for (const auto& f : fs) p = cat({p, u16(f.a), u16(f.b), u16(f.c), u16(f.flags)});
    return chunk(0x4120, cat({p, sub_chunks}));
}

Bytes object(const std::string& name, const std::vector<std::array<float, 3>>& vs,
             const std::vector<FaceIn>& fs) {
    Bytes n(name.begin(), name.end());
    // The NUL ends the name so the tri-mesh chunk starts right after it.
    n.push_back(0);
    return chunk(0x4000, cat({n, chunk(0x4100, cat({vertex_list(vs), face_list(fs)}))}));
}

Bytes main_file(const Bytes& body) { return chunk(0x4D4D, chunk(0x3D3D, body)); }

void write_file(const std::string& path, const Bytes& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk when
    // write_file returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qvxtest
