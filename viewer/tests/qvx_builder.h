// Writes small QVX byte strings for tests, chunk by chunk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qvxtest {

using Bytes = std::vector<uint8_t>;

struct FaceIn {
    uint16_t a, b, c, flags = 7;
};

Bytes cat(std::initializer_list<Bytes> parts);
Bytes u16(uint16_t v);
Bytes u32(uint32_t v);
Bytes f32(float v);

// Header with the true length (6 + payload), or with a given length.
Bytes chunk(uint16_t id, const Bytes& payload);
Bytes chunk_with_length(uint16_t id, uint32_t length, const Bytes& payload);

Bytes vertex_list(const std::vector<std::array<float, 3>>& vs);
Bytes face_list(const std::vector<FaceIn>& fs, const Bytes& sub_chunks = {});
// Object block > Tri-Mesh > vertex list, face list.
Bytes object(const std::string& name, const std::vector<std::array<float, 3>>& vs,
             const std::vector<FaceIn>& fs);
// Main > Object Mesh > body.
Bytes main_file(const Bytes& body);

void write_file(const std::string& path, const Bytes& bytes);

}  // namespace qvxtest
