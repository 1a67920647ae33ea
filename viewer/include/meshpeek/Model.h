// The loaded model that the loader fills and the renderer reads.
#pragma once

#include <cstdint>
#include <vector>

namespace meshpeek {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// Edge-visibility bits of a face's flag word.
enum FaceEdgeBit : uint16_t { EdgeCA = 1, EdgeBC = 2, EdgeAB = 4 };

struct Face {
    int32_t a = 0, b = 0, c = 0;        // absolute indices into Model::vertices
    uint16_t flags = 0;                 // FaceEdgeBit set
    int32_t edge[3] = {-1, -1, -1};     // edge records of a-b, b-c, c-a; -1 when none
};

struct Model {
    std::vector<Vec3> vertices;         // viewer axes: file (x, z, y)
    std::vector<Face> faces;
    int32_t mesh_count = 0;
    int32_t vertex_base = 0;            // vertex count at the latest vertex list
    int64_t dropped_faces = 0;          // faces whose indices left the vertex array

    int32_t vertex_count() const { return static_cast<int32_t>(vertices.size()); }
    int32_t face_count() const { return static_cast<int32_t>(faces.size()); }
};

}  // namespace meshpeek
