// The generated mesh: retained cells, shared vertices with normals and
// triangles, in flat arrays.
//
// Vertices and faces are stored in the order mesh generation makes them, cell
// by cell, so walking the cells and, within each cell, its faces or vertices
// is the same as walking the arrays front to back.
#pragma once

#include <cstdint>
#include <vector>

namespace gelvo {

struct MeshVertex {
    float position[3] = {0, 0, 0};
    float face_count = 0;  // faces that touch the vertex
    float normal[3] = {0, 0, 0};  // average of the faces' unit normals
};

struct MeshFace {
    uint32_t vertex[3] = {0, 0, 0};  // indices into GeneratedMesh::vertices, table order
    float normal[3] = {0, 0, 0};     // unit face normal
};

// A retained cell: one that the surface crosses.
struct MeshCell {
    uint32_t i = 0, j = 0, k = 0;  // column (x), row (y), slice (z, from the top)
    uint32_t first_face = 0;
    uint16_t face_count = 0;
    uint32_t first_vertex = 0;
    uint16_t vertex_count = 0;
};

struct GeneratedMesh {
    std::vector<MeshCell> cells;
    std::vector<MeshVertex> vertices;  // V: #V vertices
    std::vector<MeshFace> faces;       // F: #F triangles

    uint32_t cell_count() const { return static_cast<uint32_t>(cells.size()); }
    uint32_t face_count() const { return static_cast<uint32_t>(faces.size()); }
    uint32_t vertex_count() const { return static_cast<uint32_t>(vertices.size()); }

    // Frees everything; counts become 0.
    void clear() {
        std::vector<MeshCell>().swap(cells);
        std::vector<MeshVertex>().swap(vertices);
        std::vector<MeshFace>().swap(faces);
    }
};

}  // namespace gelvo
