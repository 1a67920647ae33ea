// The straightforward mesh generator: every cell evaluates its own corners
// (taking over the previous cell's right side within a row), each record is
// allocated on its own, phase 2 walks the cell list to share corners, and
// vertices are found through links on the shared corners.
#include <cmath>
#include <memory>

#include "gelvo/alloc.h"
#include "gelvo/field.h"
#include "mc_tables.h"
#include "mesh_internal.h"

namespace gelvo::detail {
namespace {

// Cancellation is checked once every 20 retained cells in phase 1, and once every 20 processed
// cells in phases 2 to 4.
constexpr uint32_t kPumpInterval = 20;

struct Vertex;

// This is one entry in a corner's singly linked list. It records that the edge from this corner to
// `other` already has a vertex. Each vertex gets two links, one on each end of its edge, so
// edge_vertex finds it whichever corner it starts from.
struct CornerLink {
    const struct Corner* other;  // the corner at the other end of the edge
    Vertex* vertex;
    CornerLink* next;
};

// `first` and `last` are the head and tail of the corner's link list. Appending at the tail keeps
// the links in creation order.
struct Corner {
    float position[3];
    double value;
    CornerLink* first = nullptr;
    CornerLink* last = nullptr;
};

// `index` is the vertex's position in Records::vertices. That is also its position in the output
// mesh. Vertices are created cell by cell, in cell order, and each vertex goes only into the list
// of the cell that made it, so output's cell-by-cell copy puts them in the same order.
struct Vertex {
    MeshVertex data;
    uint32_t index;
};

struct Face {
    Vertex* vertex[3];
    float normal[3];
};

// `corners` holds the cell's own evaluated copies. `refs` starts out pointing at them, and
// share_corners redirects each one to the corner record that represents that grid point. Link
// lists and values are therefore read through refs. `faces` and `vertices` hold the records
// created while this cell was processed.
struct Cell {
    Corner corners[8];
    Corner* refs[8];
    int i, j, k;
    std::vector<Face*> faces;
    std::vector<Vertex*> vertices;
};

// Owns every record; one allocation per record.
struct Records {
    // Each record sits behind a unique_ptr, so its address does not change when the owning vector
    // grows. This matters because refs, links and faces point into other records.
    std::vector<std::unique_ptr<Cell>> cells;
    std::vector<std::unique_ptr<CornerLink>> links;
    std::vector<std::unique_ptr<Vertex>> vertices;
    std::vector<std::unique_ptr<Face>> faces;

    template <class T>
    T* make(std::vector<std::unique_ptr<T>>& owner) {
        // The record exists and there is room in `owner` before push_back runs. If either
        // allocation fails, nullptr is returned and nothing is added.
        auto record = try_make<T>();
        if (!record || !try_grow(owner)) return nullptr;
        owner.push_back(std::move(record));
        return owner.back().get();
    }
};

class Reference {
public:
    // m_has_progress only gates pump(), and through it cancellation. set_text, set_range, step and
    // set_detail always go to m_progress.
    Reference(Scene& scene, ProgressSink& progress, bool has_progress)
        : m_scene(scene), m_progress(progress), m_has_progress(has_progress) {}

    // The order matters. make_faces finds existing vertices through the link lists of shared
    // corners, so share_corners must already have redirected refs. vertex_normals averages only
    // after every face has added its normal. Any nonzero code stops the run.
    int run(const MeshGrid& grid) {
        if (int r = find_cells(grid); r) return r;
        if (int r = share_corners(); r) return r;
        if (int r = make_faces(); r) return r;
        if (int r = vertex_normals(); r) return r;
        return kMeshDone;
    }

    // Copies the records into the flat mesh, cell by cell.
    bool output(GeneratedMesh& mesh) {
        // All three arrays are reserved before anything is pushed. A false result therefore leaves
        // the mesh without any copied cells, vertices or faces.
        if (!try_reserve(mesh.cells, m_records.cells.size()) || !try_reserve(mesh.vertices, m_records.vertices.size()) ||
            !try_reserve(mesh.faces, m_records.faces.size()))
            return false;
        for (const auto& cell : m_records.cells) {
            MeshCell out;
            out.i = cell->i, out.j = cell->j, out.k = cell->k;
            // first_face and first_vertex are the counts so far, so each cell's faces and vertices
            // form one contiguous run. The counts are narrowed to 16 bits.
            out.first_face = mesh.face_count();
            out.face_count = uint16_t(cell->faces.size());
            out.first_vertex = mesh.vertex_count();
            out.vertex_count = uint16_t(cell->vertices.size());
            for (Vertex* v : cell->vertices) mesh.vertices.push_back(v->data);
            for (Face* f : cell->faces) {
                MeshFace face;
                for (int n = 0; n < 3; ++n) face.vertex[n] = f->vertex[n]->index;
                std::copy(f->normal, f->normal + 3, face.normal);
                mesh.faces.push_back(face);
            }
            mesh.cells.push_back(out);
        }
        return true;
    }

private:
    bool cancelled() { return m_has_progress && m_progress.pump(); }

    // The field is evaluated at the f32-rounded position, not at the double coordinates. The
    // stored value therefore belongs to the stored position.
    void evaluate(Corner& corner, double x, double y, double z) {
        corner.position[0] = float(x), corner.position[1] = float(y), corner.position[2] = float(z);
        corner.value = evaluate_field(m_scene, {corner.position[0], corner.position[1], corner.position[2]});
    }

    // The walk goes slices from z max downward, rows from y min upward, and columns from x min
    // rightward. Each loop handles its cell first and then stops when the far side passes the box.
    // Example: x min 0, x max 10, c 4 gives i=0 (4 ≤ 10), i=1 (8 ≤ 10), then i=2 with 12 > 10
    // breaks, so there are 3 columns and the last one ends at 12.
    int find_cells(const MeshGrid& grid) {
        m_progress.set_text("Generando... 1 de 4");
        m_progress.set_range(progress_slices(grid));
        const Box& b = grid.box;
        const double c = grid.cell;
        Corner corner[8];
        for (int k = 0;; ++k) {
            // z_bot is z_top − c, while the next slice's top is z_max − (k+1)·c. In f32 the two
            // can differ; GridSeams deals with those planes.
            const double z_top = b.z_max - k * c, z_bot = z_top - c;
            for (int j = 0;; ++j) {
                const double y = b.y_min + j * c;
                for (int i = 0;; ++i) {
                    const double x = b.x_min + i * c;
                    // The first cell of a row evaluates its left side (corners 0, 3, 4, 7). Later
                    // cells take over the previous cell's right side (1→0, 2→3, 5→4, 6→7), whose x
                    // is the previous x + c, not x min + i·c.
                    if (i == 0) {
                        evaluate(corner[0], x, y, z_bot), evaluate(corner[3], x, y, z_top);
                        evaluate(corner[4], x, y + c, z_bot), evaluate(corner[7], x, y + c, z_top);
                    } else {
                        corner[0] = corner[1], corner[3] = corner[2], corner[4] = corner[5], corner[7] = corner[6];
                    }
                    evaluate(corner[1], x + c, y, z_bot), evaluate(corner[2], x + c, y, z_top);
                    evaluate(corner[5], x + c, y + c, z_bot), evaluate(corner[6], x + c, y + c, z_top);
                    int inside = 0;
                    // A value exactly equal to the threshold counts as outside. Only mixed cells
                    // (1 to 7 corners inside) are kept, because all-in or all-out cells have no
                    // surface.
                    for (const Corner& n : corner) inside += n.value > m_scene.iso_threshold;
                    if (inside > 0 && inside < 8) {
                        Cell* cell = m_records.make(m_records.cells);
                        if (!cell) return kMeshOutOfMemory;
                        cell->i = i, cell->j = j, cell->k = k;
                        for (int n = 0; n < 8; ++n) cell->corners[n] = corner[n], cell->refs[n] = &cell->corners[n];
                        // The check is keyed to the count of retained cells. A stretch with no
                        // retained cells therefore never checks for cancellation.
                        if (m_records.cells.size() % kPumpInterval == 0 && cancelled()) return kMeshCancelled;
                    }
                    // The test is written as a negation so that a NaN comparison also ends the
                    // loop.
                    if (!(x + c <= b.x_max)) break;
                }
                if (!(y + c <= b.y_max)) break;
            }
            m_progress.step();
            if (!(z_bot >= b.z_min)) break;
        }
        return 0;
    }

    static bool near(const Cell& a, const Cell& b) {
        return std::abs(a.i - b.i) <= 1 && std::abs(a.j - b.j) <= 1 && std::abs(a.k - b.k) <= 1;
    }

    int share_corners() {
        m_progress.set_text("Generando... 2 de 4");
        m_progress.set_range(uint32_t(m_records.cells.size()));
        uint32_t done = 0;
        for (const auto& a : m_records.cells) {
            for (const auto& b : m_records.cells) {
                // Cells are listed in ascending k. Once a cell close in i and j is more than one
                // slice beyond a, no later cell can be near a.
                if (std::abs(b->i - a->i) <= 1 && std::abs(b->j - a->j) <= 1 && b->k > a->k + 1) break;
                if (b == a || !near(*a, *b)) continue;
                // Every cell touching a grid point is near every other such cell. The pass for the
                // earliest of them points all their refs at its own corner, and later passes only
                // copy that same pointer. So each grid point ends up on the corner record of the
                // earliest retained cell that has it.
                for (int nb = 0; nb < 8; ++nb) {
                    const auto& db = kCornerOffset[nb];
                    for (int na = 0; na < 8; ++na) {
                        const auto& da = kCornerOffset[na];
                        if (a->i + da[0] == b->i + db[0] && a->j + da[1] == b->j + db[1] &&
                            a->k + da[2] == b->k + db[2])
                            b->refs[nb] = a->refs[na];
                    }
                }
            }
            m_progress.step();
            if (++done % kPumpInterval == 0 && cancelled()) return kMeshCancelled;
        }
        return 0;
    }

    // The two corners are taken through refs, so cells sharing an edge see the same corners and
    // the same links. If a vertex exists, it is reused, keeping the position computed by the first
    // cell, in that cell's corner order. Otherwise a new vertex belongs to this cell. nullptr
    // means out of memory.
    Vertex* edge_vertex(Cell& cell, int e) {
        Corner* a = cell.refs[mc::kEdgeCorners[e][0]];
        Corner* b = cell.refs[mc::kEdgeCorners[e][1]];
        for (CornerLink* link = a->first; link; link = link->next)
            if (link->other == b) return link->vertex;
        Vertex* vertex = m_records.make(m_records.vertices);
        if (!vertex || !try_grow(cell.vertices)) return nullptr;
        edge_vertex_position(*a, *b, vertex->data.position);
        vertex->index = uint32_t(m_records.vertices.size() - 1);
        cell.vertices.push_back(vertex);
        if (!link(*a, *b, vertex) || !link(*b, *a, vertex)) return nullptr;
        return vertex;
    }

    void edge_vertex_position(const Corner& a, const Corner& b, float out[3]) const {
        detail::edge_vertex(a.position, a.value, b.position, b.value, m_scene.iso_threshold, out);
    }

    // The new link goes at the tail, so searches meet links in creation order.
    bool link(Corner& from, const Corner& to, Vertex* vertex) {
        CornerLink* link = m_records.make(m_records.links);
        if (!link) return false;
        *link = {&to, vertex, nullptr};
        if (from.last) from.last->next = link;
        else from.first = link;
        from.last = link;
        return true;
    }

    int make_faces() {
        m_progress.set_text("Generando... 3 de 4");
        m_progress.set_range(uint32_t(m_records.cells.size()));
        uint32_t done = 0;
        for (const auto& cell : m_records.cells) {
            int index = 0;
            for (int n = 0; n < 8; ++n)
                if (cell->refs[n]->value > m_scene.iso_threshold) index |= 1 << n;
            const int8_t* row = mc::kTriTable[index];
            for (int t = 0; mc::kEdgeTable[index] != 0 && row[t] != -1; t += 3) {
                Face* face = m_records.make(m_records.faces);
                if (!face || !try_grow(cell->faces)) return kMeshOutOfMemory;
                cell->faces.push_back(face);
                for (int n = 0; n < 3; ++n)
                    if (!(face->vertex[n] = edge_vertex(*cell, row[t + n]))) return kMeshOutOfMemory;
                face_normal(face->vertex[0]->data.position, face->vertex[1]->data.position,
                            face->vertex[2]->data.position, face->normal);
                // Vertices are shared across cells, so each one accumulates the normals of all its
                // faces, in whichever cells they lie.
                for (Vertex* v : face->vertex) add_face_to_vertex(v->data, face->normal);
            }
            m_progress.step();
            if (++done % kPumpInterval == 0) {
                if (cancelled()) return kMeshCancelled;
                m_progress.set_detail(face_counter_text(uint32_t(m_records.faces.size())));
            }
        }
        // The final update shows the total, which the every-20-cells updates can miss.
        m_progress.set_detail(face_counter_text(uint32_t(m_records.faces.size())));
        return 0;
    }

    int vertex_normals() {
        m_progress.set_text("Generando... 4 de 4");
        m_progress.set_range(uint32_t(m_records.cells.size()));
        uint32_t done = 0;
        for (const auto& cell : m_records.cells) {
            // Each vertex is in exactly one cell's list, so it is averaged once. The result is the
            // mean of unit normals and is not rescaled to unit length.
            for (Vertex* v : cell->vertices) average_normal(v->data);
            m_progress.step();
            if (++done % kPumpInterval == 0 && cancelled()) return kMeshCancelled;
        }
        return 0;
    }

    Scene& m_scene;
    ProgressSink& m_progress;
    bool m_has_progress;
    Records m_records;
};

}  // namespace

int generate_mesh_reference(Scene& scene, ProgressSink* progress) {
    // The mesh is cleared first, so any early return leaves it empty. An empty grid (no columns)
    // succeeds with no mesh.
    scene.mesh.clear();
    prepare_reach(scene);
    const MeshGrid grid = mesh_grid(scene);
    if (grid.too_large) return kMeshOutOfMemory;
    if (grid.columns == 0) return kMeshDone;
    Reference reference(scene, progress_or_null(progress), progress != nullptr);
    const int result = reference.run(grid);
    // A failed or cancelled run leaves records half made: nothing is kept.
    if (result != kMeshDone) return result;
    return reference.output(scene.mesh) ? kMeshDone : kMeshOutOfMemory;
}

}  // namespace gelvo::detail
