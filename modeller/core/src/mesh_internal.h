// Pieces shared by the two mesh generators: the grid and the arithmetic of
// vertices and normals, so that both give the same numbers bit for bit.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "gelvo/mesh_generation.h"

namespace gelvo::detail {

// Corner n of a cell: offset in columns, rows and slices (slices grow downward:
// the bottom of a cell is the next slice plane).
inline constexpr int kCornerOffset[8][3] = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0},
                                            {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}};

// Coordinates of the grid planes as each cell sees them. A row's top and the
// next row's bottom are computed differently (y + c versus y min + (j+1)·c),
// and so are a slice's bottom and the next slice's top; they agree unless
// rounding to f32 separates them.
struct GridPlanes {
    std::vector<float> x;       // columns + 1 planes
    std::vector<float> y_low;   // y of row j's low side, j < rows
    std::vector<float> y_high;  // y of row j-1's high side, j >= 1
    std::vector<float> z_top;   // z top of slice k, k < slices
    std::vector<float> z_bot;   // z bottom of slice k-1, k >= 1
    bool consistent() const;
    float y(size_t j) const { return j < y_low.size() ? y_low[j] : y_high[j]; }
    float z(size_t k) const { return k < z_top.size() ? z_top[k] : z_bot[k]; }
};

// Planes of a grid; false when the grid is too large to index.
bool grid_planes(const MeshGrid& grid, GridPlanes& planes);

// Slices the progress bar counts in phase 1.
uint32_t progress_slices(const MeshGrid& grid);

inline float lerp_coordinate(float a, float b, double t) { return float(a + t * (double(b) - a)); }

// Vertex on the edge from corner a to corner b.
inline void edge_vertex(const float a[3], double va, const float b[3], double vb, double threshold, float out[3]) {
    const double t = (va - threshold) / (va - vb);
    for (int n = 0; n < 3; ++n) out[n] = lerp_coordinate(a[n], b[n], t);
}

// Unit normal of a triangle (length 0 divides by 0.001).
inline void face_normal(const float p0[3], const float p1[3], const float p2[3], float out[3]) {
    const double ax = double(p1[0]) - p0[0], ay = double(p1[1]) - p0[1], az = double(p1[2]) - p0[2];
    const double bx = double(p2[0]) - p0[0], by = double(p2[1]) - p0[1], bz = double(p2[2]) - p0[2];
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len == 0) len = 0.001;
    out[0] = float(nx / len), out[1] = float(ny / len), out[2] = float(nz / len);
}

inline void add_face_to_vertex(MeshVertex& v, const float n[3]) {
    for (int c = 0; c < 3; ++c) v.normal[c] += n[c];
    v.face_count += 1.0f;
}

inline void average_normal(MeshVertex& v) {
    if (v.face_count > 0)
        for (int c = 0; c < 3; ++c) v.normal[c] = float(double(v.normal[c]) / v.face_count);
}

std::string face_counter_text(uint32_t faces);

// The field at every grid corner, plane by plane from the top, as mesh
// generation computes it: values[(k·(rows+1) + j)·(columns+1) + i].
bool field_grid(const Scene& scene, const MeshGrid& grid, const GridPlanes& planes, std::vector<double>& values);

// The straightforward generator: per-cell corner evaluation, one allocation
// per record, corners shared by walking the cell list. It makes the same
// cells, vertices and faces in the same order as generate_mesh, only slower;
// tests and the benchmark hold the two against each other.
int generate_mesh_reference(Scene& scene, ProgressSink* progress);

}  // namespace gelvo::detail
