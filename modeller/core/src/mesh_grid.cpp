// The grid that mesh generation lays over the scene, and small helpers of
// the generated mesh.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gelvo/alloc.h"
#include "mesh_internal.h"

namespace gelvo {
namespace {

// Upper limit on the cells along one axis; beyond it the grid cannot be held.
constexpr double kMaxCellsPerAxis = 1 << 20;

// Joins the boxes of objects that have a body and widens the result by 1 on each side. With no
// objects at all it is a fixed cube of plus or minus 2500.
Box scene_box(const Scene& scene) {
    if (scene.object_count == 0) return {-2500, 2500, -2500, 2500, -2500, 2500};
    Box box{1e25f, -1e25f, 1e25f, -1e25f, 1e25f, -1e25f};
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        const SceneObject& object = *scene.objects[i];
        if (!object.has_body()) continue;
        const Box b = object_box(object);
        box = {std::min(box.x_min, b.x_min), std::max(box.x_max, b.x_max), std::min(box.y_min, b.y_min),
               std::max(box.y_max, b.y_max), std::min(box.z_min, b.z_min), std::max(box.z_max, b.z_max)};
    }
    return {box.x_min - 1.0f, box.x_max + 1.0f, box.y_min - 1.0f, box.y_max + 1.0f,
            box.z_min - 1.0f, box.z_max + 1.0f};
}

// Cells along an axis: steps go on while the far side stays within `limit`.
uint32_t count_up(double low, double limit, double c) {
    // The estimate starts two steps short so the loop runs only a few times. For low 0, limit 10
    // and c 3: estimate 1, then i rises to 3 (0 + 9 + 3 > 10), and the result is 4 cells reaching
    // 12.
    double estimate = std::floor((limit - low) / c) - 2;
    uint64_t i = estimate > 0 ? uint64_t(estimate) : 0;
    while (low + double(i) * c + c <= limit) ++i;
    return uint32_t(i + 1);
}

// This mirrors count_up going down from high. For high 10, limit 0 and c 3 it also gives 4.
uint32_t count_down(double high, double limit, double c) {
    double estimate = std::floor((high - limit) / c) - 2;
    uint64_t k = estimate > 0 ? uint64_t(estimate) : 0;
    while ((high - double(k) * c) - c >= limit) ++k;
    return uint32_t(k + 1);
}

bool finite(const Box& b) {
    return std::isfinite(b.x_min) && std::isfinite(b.x_max) && std::isfinite(b.y_min) && std::isfinite(b.y_max) &&
           std::isfinite(b.z_min) && std::isfinite(b.z_max);
}

}  // namespace

MeshGrid mesh_grid(const Scene& scene) {
    MeshGrid grid;
    Box box = scene_box(scene);
    const double ex = std::fabs(double(box.x_max) - box.x_min), ey = std::fabs(double(box.y_max) - box.y_min),
                 ez = std::fabs(double(box.z_max) - box.z_min);
    // For example, extents 100, 60 and 40 with resolution 20 give cells of 2. A flat box with zero
    // extent falls back to 0.5.
    double c = std::min({ex, ey, ez}) / scene.mesh_resolution;
    if (c == 0) c = 0.5;
    if (!scene.show_bounding_cube) {
        // Each side grows by a sixth of the largest extent; for example, 120 gives a margin of 20.
        const double margin = std::max({ex, ey, ez}) / 6;
        box = {float(box.x_min - margin), float(box.x_max + margin), float(box.y_min - margin),
               float(box.y_max + margin), float(box.z_min - margin), float(box.z_max + margin)};
    } else {
        const auto& cube = scene.bounding_cube;
        // The grid box becomes the axis-aligned box of the cube's points, while the cell size
        // still comes from the scene box.
        box = {cube[0].x, cube[0].x, cube[0].y, cube[0].y, cube[0].z, cube[0].z};
        for (const Vec3& p : cube) {
            box.x_min = std::min(box.x_min, p.x), box.x_max = std::max(box.x_max, p.x);
            box.y_min = std::min(box.y_min, p.y), box.y_max = std::max(box.y_max, p.y);
            box.z_min = std::min(box.z_min, p.z), box.z_max = std::max(box.z_max, p.z);
        }
    }
    grid.box = box;
    grid.cell = c;
    // Returns with the column, row and slice counts left at their MeshGrid defaults.
    if (!finite(box) || !std::isfinite(c) || c <= 0) return grid;  // nothing sensible to mesh
    const double span = std::max({double(box.x_max) - box.x_min, double(box.y_max) - box.y_min,
                                  double(box.z_max) - box.z_min});
    // This caps the cells along the longest axis at 2^20 before any stepping loop runs.
    // generate_mesh reports too_large as out of memory.
    if (span / c > kMaxCellsPerAxis) {
        grid.too_large = true;
        return grid;
    }
    grid.columns = count_up(box.x_min, box.x_max, c);
    grid.rows = count_up(box.y_min, box.y_max, c);
    // Slices are counted downward from z_max, so slice 0 is the top.
    grid.slices = count_down(box.z_max, box.z_min, c);
    return grid;
}

namespace detail {

// True when the two computations of each interior y plane and z plane give equal floats; index 0
// is not compared.
bool GridPlanes::consistent() const {
    for (size_t j = 1; j < y_low.size(); ++j)
        if (y_low[j] != y_high[j]) return false;
    for (size_t k = 1; k < z_top.size(); ++k)
        if (z_top[k] != z_bot[k]) return false;
    return true;
}

// Low y and top z planes are origin plus j * c, while high y and bottom z planes are the previous
// plane plus c, the same form that count_up and count_down test. Both are rounded to float, and
// consistent reports whether they match.
bool grid_planes(const MeshGrid& grid, GridPlanes& planes) {
    const double c = grid.cell;
    if (!try_resize(planes.x, grid.columns + 1) || !try_resize(planes.y_low, grid.rows) ||
        !try_resize(planes.y_high, grid.rows + 1) || !try_resize(planes.z_top, grid.slices) ||
        !try_resize(planes.z_bot, grid.slices + 1))
        return false;
    planes.x[0] = grid.box.x_min;
    // x has only the previous-plus-c form, with x[0] exactly x_min.
    for (uint32_t i = 1; i <= grid.columns; ++i) planes.x[i] = float((grid.box.x_min + (i - 1) * c) + c);
    for (uint32_t j = 0; j < grid.rows; ++j) planes.y_low[j] = float(grid.box.y_min + j * c);
    for (uint32_t j = 1; j <= grid.rows; ++j) planes.y_high[j] = float((grid.box.y_min + (j - 1) * c) + c);
    for (uint32_t k = 0; k < grid.slices; ++k) planes.z_top[k] = float(grid.box.z_max - k * c);
    for (uint32_t k = 1; k <= grid.slices; ++k) planes.z_bot[k] = float((grid.box.z_max - (k - 1) * c) - c);
    return true;
}

uint32_t progress_slices(const MeshGrid& grid) {
    uint32_t count = 0;
    // Counts downward steps from z_max - c while z stays at or above z_min, capped at slices + 1.
    // For z_max 10, z_min 0 and c 3 it gives 3.
    for (double z = grid.box.z_max - grid.cell; z >= grid.box.z_min && count < grid.slices + 1; z -= grid.cell)
        ++count;
    return count;
}

std::string face_counter_text(uint32_t faces) {
    char text[40];
    // 40 characters hold the text with any 32-bit count.
    std::snprintf(text, sizeof text, "# Caras: %u", faces);
    return text;
}

}  // namespace detail

// Clears the mesh and its flag, the same first two steps generate_mesh takes.
void free_mesh(Scene& scene) {
    scene.mesh.clear();
    scene.mesh_exists = 0;
}

MeshSummary mesh_summary(const GeneratedMesh& mesh) {
    // Returns a title, a face count line and a vertex count line.
    return {"Malla", "Caras: " + std::to_string(mesh.face_count()),
            "Vértices: " + std::to_string(mesh.vertex_count())};
}

}  // namespace gelvo
