// One smoothing pass: each vertex moves toward the old positions of its
// neighbours, then face and vertex normals are recomputed.
#include "gelvo/smooth.h"

#include "gelvo/alloc.h"
#include "mesh_internal.h"

namespace gelvo {
namespace {

// The UI is pumped once every 20 cells.
constexpr uint32_t kPumpInterval = 20;

struct Position {
    float p[3];
    // Exact float comparison: two vertices with equal coordinates count as one neighbour.
    bool operator==(const Position& o) const { return p[0] == o.p[0] && p[1] == o.p[1] && p[2] == o.p[2]; }
};

// Neighbour lists of every vertex, in the order the faces offer them, with
// duplicates (equal coordinates) left out.
struct Neighbours {
    // start holds vertices + 1 offsets, so start[v + 1] - start[v] is vertex v's capacity.
    std::vector<uint32_t> start;  // vertex v's records: start[v] .. start[v] + count[v]
    std::vector<uint32_t> count;
    std::vector<Position> records;
};

// Walks the cells of the mesh in order, stepping the bar once per cell.
template <class F>
void for_each_cell(const GeneratedMesh& mesh, ProgressSink& progress, F f) {
    progress.set_position(0);
    uint32_t done = 0;
    for (const MeshCell& cell : mesh.cells) {
        f(cell);
        progress.step();
        if (++done % kPumpInterval == 0) progress.pump();
    }
}

bool build_neighbours(GeneratedMesh& mesh, ProgressSink& progress, Neighbours& n) {
    const size_t vertices = mesh.vertices.size();
    // Each face gives each of its 3 vertices at most 2 neighbours, hence 6 records per face.
    if (!try_resize(n.start, vertices + 1) || !try_resize(n.count, vertices) ||
        !try_resize(n.records, mesh.faces.size() * 6))
        return false;
    for (const MeshFace& face : mesh.faces)
        for (uint32_t v : face.vertex) n.start[v + 1] += 2;
    for (size_t v = 0; v < vertices; ++v) n.start[v + 1] += n.start[v];
    // Skips a coordinate already listed, so count[v] never exceeds the capacity counted above.
    auto append = [&](uint32_t v, uint32_t other) {
        const Position q{{mesh.vertices[other].position[0], mesh.vertices[other].position[1],
                          mesh.vertices[other].position[2]}};
        Position* list = &n.records[n.start[v]];
        for (uint32_t k = 0; k < n.count[v]; ++k)
            if (list[k] == q) return;
        list[n.count[v]++] = q;
    };
    for_each_cell(mesh, progress, [&](const MeshCell& cell) {
        for (uint32_t f = cell.first_face; f < cell.first_face + cell.face_count; ++f) {
            const MeshFace& face = mesh.faces[f];
            for (uint32_t v : face.vertex) {
                // Clears each vertex's normal sum and face count, ready for the sums in renormal.
                mesh.vertices[v].face_count = 0;
                std::fill(mesh.vertices[v].normal, mesh.vertices[v].normal + 3, 0.0f);
            }
            for (int k = 0; k < 3; ++k)
                for (int o = 0; o < 3; ++o)
                    if (o != k) append(face.vertex[k], face.vertex[o]);
        }
    });
    return true;
}

void relax(GeneratedMesh& mesh, ProgressSink& progress, const Neighbours& n) {
    for_each_cell(mesh, progress, [&](const MeshCell& cell) {
        for (uint32_t v = cell.first_vertex; v < cell.first_vertex + cell.vertex_count; ++v) {
            if (n.count[v] == 0) continue;
            // Each neighbour pulls p a fraction 1/count from its current place, in turn, not as a
            // plain average: with neighbours at 0 and 2 and p = 1, p goes to 0.5 and then to 1.25.
            // The records are copies taken before any vertex moved.
            const double w = 1.0 / n.count[v];
            float* p = mesh.vertices[v].position;
            for (uint32_t k = 0; k < n.count[v]; ++k) {
                const Position& q = n.records[n.start[v] + k];
                for (int c = 0; c < 3; ++c) p[c] = float(p[c] + (double(q.p[c]) - p[c]) * w);
            }
        }
    });
}

void renormal(GeneratedMesh& mesh, ProgressSink& progress) {
    for_each_cell(mesh, progress, [&](const MeshCell& cell) {
        for (uint32_t f = cell.first_face; f < cell.first_face + cell.face_count; ++f) {
            MeshFace& face = mesh.faces[f];
            auto& v = mesh.vertices;
            // Face normals come from the moved positions and are summed into their vertices;
            // averaging waits for a second pass, because a vertex may also lie in faces of later
            // cells.
            detail::face_normal(v[face.vertex[0]].position, v[face.vertex[1]].position, v[face.vertex[2]].position,
                                face.normal);
            for (uint32_t vi : face.vertex) detail::add_face_to_vertex(v[vi], face.normal);
        }
    });
    for_each_cell(mesh, progress, [&](const MeshCell& cell) {
        for (uint32_t v = cell.first_vertex; v < cell.first_vertex + cell.vertex_count; ++v)
            detail::average_normal(mesh.vertices[v]);
    });
}

}  // namespace

bool smooth_mesh(Scene& scene, Reporter& reporter, ProgressSink* sink) {
    if (!scene.mesh_exists) {
        reporter.show(msg::kNoMesh);
        return false;
    }
    ProgressSink& progress = progress_or_null(sink);
    progress.set_title(" Suavizar malla");
    progress.set_text("Suavizando la malla...");
    // for_each_cell resets the bar to 0, so it runs through this range four times: once building,
    // once relaxing, twice for the normals.
    progress.set_range(scene.mesh.cell_count());
    Neighbours neighbours;
    // All neighbour records are reserved before anything changes, so running
    // out of memory leaves the mesh as it was.
    if (!build_neighbours(scene.mesh, progress, neighbours)) {
        reporter.show(msg::kNoMemorySmooth);
        return false;
    }
    relax(scene.mesh, progress, neighbours);
    renormal(scene.mesh, progress);
    return true;
}

}  // namespace gelvo
