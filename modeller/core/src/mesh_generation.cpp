// Marching cubes over the scene's field, on a grid of corner values.
//
// The corner values of each z plane are accumulated object by object, each
// object visiting only the corners within its reach, in the same order as
// evaluate_field sums them, so every value is the one evaluate_field gives at
// that corner, bit for bit. Only two planes are held at a time; a retained
// cell keeps the values of its eight corners. Retained cells, vertices and
// faces live in flat arrays, and edges find their vertex through a table
// indexed by grid position, which keeps the order of cells, faces and
// vertices of a cell-by-cell walk.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>

#include "gelvo/alloc.h"
#include "gelvo/field.h"
#include "mc_tables.h"
#include "mesh_internal.h"
#include "mesh_seams.h"

namespace gelvo {
namespace {

using detail::GridPlanes;

constexpr uint64_t kMaxCorners = uint64_t(1) << 31;
constexpr uint32_t kPumpInterval = 20;

struct Rect {
    uint32_t i0 = 1, i1 = 0, j0 = 1, j1 = 0;  // inclusive; empty when i0 > i1
    bool empty() const { return i0 > i1 || j0 > j1; }
    void add(const Rect& r) {
        if (r.empty()) return;
        if (empty()) {
            *this = r;
            return;
        }
        i0 = std::min(i0, r.i0), i1 = std::max(i1, r.i1), j0 = std::min(j0, r.j0), j1 = std::max(j1, r.j1);
    }
};

// Fills the corner values of one z plane.
class PlaneField {
public:
    PlaneField(const Scene& scene, const MeshGrid& grid, const GridPlanes& planes)
        : m_scene(scene), m_grid(grid), m_planes(planes), m_nx(grid.columns + 1), m_ny(grid.rows + 1) {}

    bool allocate() { return try_resize(m_group_sum, size_t(m_nx) * m_ny); }

    void fill(uint32_t k, double* out) {
        const double z = m_planes.z(k);
        std::fill(out, out + size_t(m_nx) * m_ny, 0.0);
        // Groups meet by maximum: a group's sum replaces the value where larger.
        for (const auto& group : m_scene.groups) {
            if (group->members.empty()) continue;
            Rect touched;
            for (const auto& member : group->members)
                if (member.object) touched.add(accumulate(*member.object, z, m_group_sum.data()));
            for_rect(touched, [&](size_t n) {
                if (m_group_sum[n] > out[n]) out[n] = m_group_sum[n];
                m_group_sum[n] = 0.0;
            });
        }
        // Free objects add to the whole.
        for (uint32_t i = 0; i < m_scene.object_count; ++i) {
            const SceneObject& object = *m_scene.objects[i];
            if (object.group_memberships == 0) accumulate(object, z, out);
        }
    }

private:
    template <class F>
    void for_rect(const Rect& r, F f) {
        if (r.empty()) return;
        for (uint32_t j = r.j0; j <= r.j1; ++j)
            for (uint32_t i = r.i0; i <= r.i1; ++i) f(size_t(j) * m_nx + i);
    }

    // Grid columns whose x may lie within [lo, hi] (one spare on each side).
    void span(double lo, double hi, double origin, uint32_t count, uint32_t& a, uint32_t& b) const {
        const double c = m_grid.cell;
        const double fa = std::floor((lo - origin) / c) - 1, fb = std::ceil((hi - origin) / c) + 1;
        if (!std::isfinite(fa) || !std::isfinite(fb)) {  // let the exact test decide everywhere
            a = 0, b = count;
            return;
        }
        a = fa <= 0 ? 0 : (fa >= count ? count : uint32_t(fa));
        b = fb <= 0 ? 0 : (fb >= count ? count : uint32_t(fb));
    }

    Rect accumulate(const SceneObject& object, double z, double* out) {
        if (object.sphere) return accumulate_sphere(*object.sphere, z, out);
        if (object.spline) return accumulate_spline(*object.spline, z, out);
        return {};
    }

    Rect accumulate_sphere(const GelsphereBody& body, double z, double* out) {
        const double r2 = body.reach2;
        const double dz = z - body.centre.z;
        if (!(r2 > 0) || dz * dz > r2 * (1 + 1e-6) + 1e-9) return {};  // NaN reach: no contribution
        const double reach = std::sqrt(r2);
        Rect rect;
        span(body.centre.y - reach, body.centre.y + reach, m_grid.box.y_min, m_grid.rows, rect.j0, rect.j1);
        span(body.centre.x - reach, body.centre.x + reach, m_grid.box.x_min, m_grid.columns, rect.i0, rect.i1);
        for (uint32_t j = rect.j0; j <= rect.j1; ++j) {
            const double y = m_planes.y(j), dy = y - body.centre.y;
            const double rest = r2 - dy * dy - dz * dz;
            if (rest < -1e-6 * r2 - 1e-9) continue;
            const double half = std::sqrt(std::max(rest, 0.0)) + m_grid.cell;
            uint32_t i0, i1;
            span(body.centre.x - half, body.centre.x + half, m_grid.box.x_min, m_grid.columns, i0, i1);
            double* row = out + size_t(j) * m_nx;
            for (uint32_t i = i0; i <= i1; ++i) {
                const double v = gelsphere_contribution(body, m_planes.x[i], y, z);
                if (v != 0.0) row[i] += v;
            }
        }
        return rect;
    }

    Rect accumulate_spline(const GelsplineBody& body, double z, double* out) {
        const Box& fb = body.field_box;
        if (z < fb.z_min || z > fb.z_max) return {};
        Rect rect;
        span(fb.y_min, fb.y_max, m_grid.box.y_min, m_grid.rows, rect.j0, rect.j1);
        span(fb.x_min, fb.x_max, m_grid.box.x_min, m_grid.columns, rect.i0, rect.i1);
        for (uint32_t j = rect.j0; j <= rect.j1; ++j) {
            const double y = m_planes.y(j);
            if (y < fb.y_min || y > fb.y_max) continue;
            double* row = out + size_t(j) * m_nx;
            for (uint32_t i = rect.i0; i <= rect.i1; ++i) {
                const double v = gelspline_contribution(body, m_planes.x[i], y, z);
                if (v != 0.0) row[i] += v;
            }
        }
        return rect;
    }

    const Scene& m_scene;
    const MeshGrid& m_grid;
    const GridPlanes& m_planes;
    uint32_t m_nx, m_ny;
    std::vector<double> m_group_sum;
};

// Vertex of each grid edge near the current slice, as index + 1 (0: none).
class EdgeVertices {
public:
    bool allocate(uint32_t nx, uint32_t ny) {
        m_nx = nx;
        const size_t plane = size_t(nx) * ny;
        return try_resize(m_top_x, plane) && try_resize(m_top_y, plane) && try_resize(m_bot_x, plane) &&
               try_resize(m_bot_y, plane) && try_resize(m_vertical, plane);
    }
    // Moves to slice k: the old bottom plane becomes the top when k follows.
    void enter_slice(uint32_t k) {
        if (m_started && k == m_slice) return;
        if (m_started && k == m_slice + 1) {
            m_top_x.swap(m_bot_x);
            m_top_y.swap(m_bot_y);
        } else {
            clear(m_top_x), clear(m_top_y);
        }
        clear(m_bot_x), clear(m_bot_y), clear(m_vertical);
        m_slice = k;
        m_started = true;
    }
    // Slot of edge e of the cell at column i, row j of the current slice.
    uint32_t& slot(int e, uint32_t i, uint32_t j) {
        const size_t at = size_t(j) * m_nx + i, up = at + m_nx;
        switch (e) {
            case 0: return m_bot_x[at];
            case 1: return m_vertical[at + 1];
            case 2: return m_top_x[at];
            case 3: return m_vertical[at];
            case 4: return m_bot_x[up];
            case 5: return m_vertical[up + 1];
            case 6: return m_top_x[up];
            case 7: return m_vertical[up];
            case 8: return m_bot_y[at];
            case 9: return m_bot_y[at + 1];
            case 10: return m_top_y[at + 1];
            default: return m_top_y[at];
        }
    }

private:
    static void clear(std::vector<uint32_t>& v) { std::memset(v.data(), 0, v.size() * sizeof(uint32_t)); }
    uint32_t m_nx = 0;
    uint32_t m_slice = 0;
    bool m_started = false;
    std::vector<uint32_t> m_top_x, m_top_y, m_bot_x, m_bot_y, m_vertical;
};

class Generator {
public:
    Generator(Scene& scene, ProgressSink& progress, bool has_progress)
        : m_scene(scene), m_mesh(scene.mesh), m_progress(progress), m_has_progress(has_progress) {}

    int run(const MeshGrid& grid, const GridPlanes& planes) {
        m_grid = &grid;
        m_planes = &planes;
        m_nx = grid.columns + 1;
        m_ny = grid.rows + 1;
        if (int r = find_cells(); r) return r;
        if (int r = share_corners(); r) return r;
        if (int r = make_faces(); r) return r;
        if (int r = vertex_normals(); r) return r;
        return kMeshDone;
    }

private:
    bool cancelled() { return m_has_progress && m_progress.pump(); }

    // Field at a grid point of the two planes of the slice being scanned.
    double value(uint32_t i, uint32_t j, uint32_t k) const {
        const std::vector<double>& plane = k == m_slice ? m_top : m_bottom;
        return plane[size_t(j) * m_nx + i];
    }

    // Case index from the cell's own corner records (phase 1).
    int own_case_index(const MeshCell& cell) const {
        const double threshold = m_scene.iso_threshold;
        int index = 0;
        for (int n = 0; n < 8; ++n) {
            const auto& d = detail::kCornerOffset[n];
            const uint32_t i = cell.i + d[0], j = cell.j + d[1], k = cell.k + d[2];
            double v = value(i, j, k);
            if (m_seams.any()) v = m_seams.value(i, j, k, d[1] == 1, d[2] == 1, v);
            if (v > threshold) index |= 1 << n;
        }
        return index;
    }

    bool retained(uint32_t i, uint32_t j, uint32_t k) const {
        const auto key = [](const MeshCell& c) { return std::tuple(c.k, c.j, c.i); };
        auto it = std::lower_bound(m_mesh.cells.begin(), m_mesh.cells.end(), std::tuple(k, j, i),
                                   [&](const MeshCell& c, const auto& t) { return key(c) < t; });
        return it != m_mesh.cells.end() && key(*it) == std::tuple(k, j, i);
    }

    struct Corner {
        double value;
        float position[3];
    };

    // Which computation of a grid point's coordinates its shared corner uses:
    // on a seam plane, that of the earliest retained cell having the point as
    // a corner (as its high side in y, its bottom in z, or neither).
    void shared_variant(uint32_t i, uint32_t j, uint32_t k, bool& high, bool& bottom) const {
        high = bottom = false;
        if (!m_seams.any() || (!m_seams.y_seam(j) && !m_seams.z_seam(k))) return;
        for (uint32_t dk : {1u, 0u})
            for (uint32_t dj : {1u, 0u})
                for (uint32_t di : {1u, 0u}) {
                    const uint32_t ci = i - di, cj = j - dj, ck = k - dk;  // wraps when below 0
                    if (ci >= m_grid->columns || cj >= m_grid->rows || ck >= m_grid->slices) continue;
                    if (!retained(ci, cj, ck)) continue;
                    high = dj == 1, bottom = dk == 1;
                    return;
                }
    }

    // Values of the shared corners of the cell just retained (the last one).
    void shared_values(const MeshCell& cell, std::array<double, 8>& out) const {
        for (int n = 0; n < 8; ++n) {
            const auto& d = detail::kCornerOffset[n];
            const uint32_t i = cell.i + d[0], j = cell.j + d[1], k = cell.k + d[2];
            bool high, bottom;
            shared_variant(i, j, k, high, bottom);
            out[n] = m_seams.any() ? m_seams.value(i, j, k, high, bottom, value(i, j, k)) : value(i, j, k);
        }
    }

    Corner shared_corner(uint32_t cell_index, int n) const {
        const MeshCell& cell = m_mesh.cells[cell_index];
        const auto& d = detail::kCornerOffset[n];
        const uint32_t i = cell.i + d[0], j = cell.j + d[1], k = cell.k + d[2];
        bool high, bottom;
        shared_variant(i, j, k, high, bottom);
        return {m_cell_values[cell_index][n], {m_planes->x[i], m_seams.y(j, high), m_seams.z(k, bottom)}};
    }

    // Inside flags (value above the threshold) of one plane.
    void mark_inside(const std::vector<double>& plane, std::vector<uint8_t>& flags) const {
        const double threshold = m_scene.iso_threshold;
        for (size_t n = 0; n < flags.size(); ++n) flags[n] = plane[n] > threshold;
    }

    // Retains a cell; false when the run must end (out of memory or cancel).
    int retain(uint32_t i, uint32_t j, uint32_t k) {
        MeshCell cell;
        cell.i = i, cell.j = j, cell.k = k;
        if (!try_grow(m_cell_values) || !try_push_back(m_mesh.cells, cell))
            return kMeshOutOfMemory;
        std::array<double, 8> values;
        shared_values(cell, values);
        if (!try_push_back(m_cell_values, values)) return kMeshOutOfMemory;
        if (m_mesh.cells.size() % kPumpInterval == 0 && cancelled()) return kMeshCancelled;
        return 0;
    }

    // One row of cells from the inside flags of the planes above and below.
    int scan_row(uint32_t j, uint32_t k, const uint8_t* top, const uint8_t* bottom) {
        const uint8_t *t0 = top + size_t(j) * m_nx, *t1 = t0 + m_nx;
        const uint8_t *b0 = bottom + size_t(j) * m_nx, *b1 = b0 + m_nx;
        auto column = [&](uint32_t i) { return t0[i] | t1[i] << 1 | b0[i] << 2 | b1[i] << 3; };
        int left = column(0);
        for (uint32_t i = 0; i < m_grid->columns; ++i) {
            const int right = column(i + 1);
            const bool uniform = left == right && (left == 0 || left == 15);
            left = right;
            if (uniform) continue;
            const int index = b0[i] | b0[i + 1] << 1 | t0[i + 1] << 2 | t0[i] << 3 | b1[i] << 4 | b1[i + 1] << 5 |
                              t1[i + 1] << 6 | t1[i] << 7;
            if (index == 0 || index == 255) continue;
            if (int r = retain(i, j, k)) return r;
        }
        return 0;
    }

    // A row next to a seam plane: each cell's own corner values.
    int scan_seam_row(uint32_t j, uint32_t k) {
        for (uint32_t i = 0; i < m_grid->columns; ++i) {
            MeshCell cell;
            cell.i = i, cell.j = j, cell.k = k;
            const int index = own_case_index(cell);
            if (index == 0 || index == 255) continue;
            if (int r = retain(i, j, k)) return r;
        }
        return 0;
    }

    int find_cells() {
        m_progress.set_text("Generando... 1 de 4");
        m_progress.set_range(detail::progress_slices(*m_grid));
        const size_t plane = size_t(m_nx) * m_ny;
        const uint64_t corners = uint64_t(plane) * (m_grid->slices + 1);
        PlaneField field(m_scene, *m_grid, *m_planes);
        std::vector<uint8_t> top, bottom;
        if (corners > kMaxCorners || !try_resize(m_top, plane) || !try_resize(m_bottom, plane) ||
            !field.allocate() || !try_resize(top, plane) || !try_resize(bottom, plane) ||
            !m_seams.prepare(m_scene, *m_grid, *m_planes))
            return kMeshOutOfMemory;
        field.fill(0, m_top.data());
        mark_inside(m_top, top);
        for (uint32_t k = 0; k < m_grid->slices; ++k) {
            m_slice = k;
            field.fill(k + 1, m_bottom.data());
            mark_inside(m_bottom, bottom);
            for (uint32_t j = 0; j < m_grid->rows; ++j) {
                const bool seam = m_seams.any() && (m_seams.y_seam(j + 1) || m_seams.z_seam(k + 1));
                if (int r = seam ? scan_seam_row(j, k) : scan_row(j, k, top.data(), bottom.data())) return r;
            }
            top.swap(bottom);
            m_top.swap(m_bottom);
            m_progress.step();
        }
        std::vector<double>().swap(m_top);
        std::vector<double>().swap(m_bottom);
        return 0;
    }

    // Corners are grid points here, so they are shared already; the phase
    // keeps its progress and its chance to cancel.
    int share_corners() {
        m_progress.set_text("Generando... 2 de 4");
        m_progress.set_range(m_mesh.cell_count());
        for (uint32_t n = 1; n <= m_mesh.cell_count(); ++n) {
            m_progress.step();
            if (n % kPumpInterval == 0 && cancelled()) return kMeshCancelled;
        }
        return 0;
    }

    // Index of the vertex on edge e of the cell, made when new.
    bool edge_vertex(MeshCell& cell, int e, uint32_t& index) {
        uint32_t& slot = m_edges.slot(e, cell.i, cell.j);
        if (slot) {
            index = slot - 1;
            return true;
        }
        const Corner& a = m_corners[mc::kEdgeCorners[e][0]];
        const Corner& b = m_corners[mc::kEdgeCorners[e][1]];
        MeshVertex vertex;
        detail::edge_vertex(a.position, a.value, b.position, b.value, m_scene.iso_threshold, vertex.position);
        if (!try_push_back(m_mesh.vertices, vertex)) return false;
        ++cell.vertex_count;
        index = m_mesh.vertex_count() - 1;
        slot = index + 1;
        return true;
    }

    int make_faces() {
        m_progress.set_text("Generando... 3 de 4");
        m_progress.set_range(m_mesh.cell_count());
        // A surface cell holds about two faces and makes about one vertex.
        if (!m_edges.allocate(m_nx, m_ny) || !try_reserve(m_mesh.faces, size_t(m_mesh.cell_count()) * 2) ||
            !try_reserve(m_mesh.vertices, m_mesh.cell_count()))
            return kMeshOutOfMemory;
        uint32_t done = 0;
        for (MeshCell& cell : m_mesh.cells) {
            m_edges.enter_slice(cell.k);
            int index = 0;
            for (int n = 0; n < 8; ++n) {
                m_corners[n] = shared_corner(done, n);
                if (m_corners[n].value > m_scene.iso_threshold) index |= 1 << n;
            }
            cell.first_face = m_mesh.face_count();
            cell.first_vertex = m_mesh.vertex_count();
            const int8_t* row = mc::kTriTable[index];
            for (int t = 0; mc::kEdgeTable[index] != 0 && row[t] != -1; t += 3) {
                MeshFace face;
                for (int n = 0; n < 3; ++n)
                    if (!edge_vertex(cell, row[t + n], face.vertex[n])) return kMeshOutOfMemory;
                auto& v = m_mesh.vertices;
                detail::face_normal(v[face.vertex[0]].position, v[face.vertex[1]].position,
                                    v[face.vertex[2]].position, face.normal);
                for (uint32_t vi : face.vertex) detail::add_face_to_vertex(v[vi], face.normal);
                if (!try_push_back(m_mesh.faces, face)) return kMeshOutOfMemory;
                ++cell.face_count;
            }
            m_progress.step();
            if (++done % kPumpInterval == 0) {
                if (cancelled()) return kMeshCancelled;
                m_progress.set_detail(detail::face_counter_text(m_mesh.face_count()));
            }
        }
        m_progress.set_detail(detail::face_counter_text(m_mesh.face_count()));
        return 0;
    }

    int vertex_normals() {
        m_progress.set_text("Generando... 4 de 4");
        m_progress.set_range(m_mesh.cell_count());
        uint32_t done = 0;
        for (const MeshCell& cell : m_mesh.cells) {
            for (uint32_t v = 0; v < cell.vertex_count; ++v) detail::average_normal(m_mesh.vertices[cell.first_vertex + v]);
            m_progress.step();
            if (++done % kPumpInterval == 0 && cancelled()) return kMeshCancelled;
        }
        return 0;
    }

    Scene& m_scene;
    GeneratedMesh& m_mesh;
    ProgressSink& m_progress;
    bool m_has_progress;
    const MeshGrid* m_grid = nullptr;
    const GridPlanes* m_planes = nullptr;
    uint32_t m_nx = 0, m_ny = 0;
    std::vector<double> m_top, m_bottom;  // field of the planes above and below slice m_slice
    uint32_t m_slice = 0;
    std::vector<std::array<double, 8>> m_cell_values;  // shared corner values of each retained cell
    detail::GridSeams m_seams;
    Corner m_corners[8];  // shared corners of the cell being made into faces
    EdgeVertices m_edges;
};

}  // namespace

bool detail::field_grid(const Scene& scene, const MeshGrid& grid, const GridPlanes& planes,
                        std::vector<double>& values) {
    const size_t plane = size_t(grid.columns + 1) * (grid.rows + 1);
    const uint64_t corners = uint64_t(plane) * (grid.slices + 1);
    PlaneField field(scene, grid, planes);
    if (corners > kMaxCorners || !try_resize(values, corners) || !field.allocate()) return false;
    for (uint32_t k = 0; k <= grid.slices; ++k) field.fill(k, values.data() + k * plane);
    return true;
}

int generate_mesh(Scene& scene, ProgressSink* progress) {
    scene.mesh.clear();
    scene.mesh_exists = 0;
    prepare_reach(scene);
    const MeshGrid grid = mesh_grid(scene);
    if (grid.too_large) return kMeshOutOfMemory;
    detail::GridPlanes planes;
    if (!detail::grid_planes(grid, planes)) return kMeshOutOfMemory;
    Generator generator(scene, progress_or_null(progress), progress != nullptr);
    const int result = generator.run(grid, planes);
    if (result == kMeshDone) scene.mesh_exists = 1;
    return result;
}

}  // namespace gelvo
