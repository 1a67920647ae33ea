// Mesh generation benchmark. For each scene and resolution: time of the field
// over the corner grid and of the whole generate_mesh, corners per second,
// counts and peak heap; the straightforward generator's time and whether it
// made the same cells, vertices and faces in the same order. The corner grid
// and the spheres are written out for the peers (peers.py).
//   core_bench [--out DIR] [--max-reference-cells N]
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_scenes.h"
#include "gelvo/field.h"
#include "gelvo/mesh_generation.h"
#include "heap_meter.h"
#include "mesh_internal.h"

namespace {

// CPU time of this thread: steadier than wall time on a shared machine, and
// what the peers report too.
struct Clock {
    using time_point = double;
    // Returns milliseconds of CPU time used by the calling thread, so only work done on this
    // thread is counted.
    static double now() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Seconds times 1e3 plus nanoseconds over 1e6; for example, 2 s and 500 000 ns give 2000.5
        // ms.
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
};

double ms_since(double start) { return Clock::now() - start; }

// Compares the counts first, then each cell's i, j, k and face count in order, then the vertex and
// face arrays byte for byte. Any difference in order or in a single float bit makes the meshes
// unequal.
bool identical(const gelvo::GeneratedMesh& a, const gelvo::GeneratedMesh& b) {
    if (a.cell_count() != b.cell_count() || a.face_count() != b.face_count() || a.vertex_count() != b.vertex_count())
        return false;
    for (size_t n = 0; n < a.cells.size(); ++n)
        if (a.cells[n].i != b.cells[n].i || a.cells[n].j != b.cells[n].j || a.cells[n].k != b.cells[n].k ||
            a.cells[n].face_count != b.cells[n].face_count)
            return false;
    return std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(gelvo::MeshVertex)) == 0 &&
           std::memcmp(a.faces.data(), b.faces.data(), a.faces.size() * sizeof(gelvo::MeshFace)) == 0;
}

// Writes raw native-endian data: three uint32 corner counts, then the x, y and z plane coordinates
// as floats, then every corner value as a double.
void write_grid(const std::string& path, const gelvo::MeshGrid& grid, const gelvo::detail::GridPlanes& planes,
                const std::vector<double>& values) {
    std::ofstream out(path, std::ios::binary);
    // Each axis has one more corner plane than cells; for example, 10 columns give 11 x planes.
    const uint32_t dims[3] = {grid.columns + 1, grid.rows + 1, grid.slices + 1};
    out.write(reinterpret_cast<const char*>(dims), sizeof dims);
    // The y and z planes come through accessors, so they are copied into temporary arrays first.
    // The x planes are written straight from planes.x.
    std::vector<float> y(dims[1]), z(dims[2]);
    for (uint32_t j = 0; j < dims[1]; ++j) y[j] = planes.y(j);
    for (uint32_t k = 0; k < dims[2]; ++k) z[k] = planes.z(k);
    out.write(reinterpret_cast<const char*>(planes.x.data()), dims[0] * sizeof(float));
    out.write(reinterpret_cast<const char*>(y.data()), y.size() * sizeof(float));
    out.write(reinterpret_cast<const char*>(z.data()), z.size() * sizeof(float));
    out.write(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// Centre, strength, prepared R², R⁴, R⁶ of every Gelsphere (sphere-only scenes).
void write_spheres(const std::string& path, const gelvo::Scene& scene) {
    std::ofstream out(path, std::ios::binary);
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        const gelvo::GelsphereBody& b = *scene.object(i).sphere;
        const double row[7] = {b.centre.x, b.centre.y, b.centre.z, b.strength, b.reach2, b.reach4, b.reach6};
        out.write(reinterpret_cast<const char*>(row), sizeof row);
    }
}

// A scene to benchmark: its name, its builder, and whether it holds only Gelspheres, which decides
// whether a .spheres file is written.
struct Case {
    const char* name;
    void (*make)(gelvo::Scene&);
    bool spheres_only;
};

void make30(gelvo::Scene& s) { bench::sphere_scene(s, 30); }
void make200(gelvo::Scene& s) { bench::sphere_scene(s, 200); }

}  // namespace

int main(int argc, char** argv) {
    std::string out_dir = "core_bench_out";
    uint32_t max_reference_cells = 65000;
    // Arguments are read as name and value pairs. An unknown name skips its value, and a lone
    // trailing argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0) out_dir = argv[i + 1];
        // A value that does not parse as a number becomes 0.
        if (std::strcmp(argv[i], "--max-reference-cells") == 0) max_reference_cells = uint32_t(std::atol(argv[i + 1]));
    }
    std::filesystem::create_directories(out_dir);
    std::ofstream table(out_dir + "/ours.tsv");
    const Case cases[] = {{"spheres30", make30, true}, {"spheres200", make200, true}, {"mixed", bench::mixed_scene, false}};
    std::printf("%-10s %4s %9s %9s %9s %8s %8s %8s %8s %9s %8s %11s %s\n", "scene", "res", "corners", "field_ms",
                "mesh_ms", "Mcorn/s", "cells", "faces", "verts", "peak_MB", "mem_x", "straight_ms", "order");
    for (const Case& c : cases) {
        // The scene is rebuilt from its seed for each resolution, so no mesh or state carries over
        // from the previous one.
        for (float resolution : {6.0f, 40.0f, 81.0f, 160.0f}) {
            gelvo::Scene scene;
            c.make(scene);
            scene.mesh_resolution = resolution;
            // Reach is prepared before write_spheres, because the rows it writes carry the
            // prepared reach values.
            gelvo::prepare_reach(scene);
            if (c.spheres_only) write_spheres(out_dir + "/" + c.name + ".spheres", scene);
            const gelvo::MeshGrid grid = gelvo::mesh_grid(scene);
            gelvo::detail::GridPlanes planes;
            gelvo::detail::grid_planes(grid, planes);
            // Counted in 64 bits. For example, 100 cells on each axis give 101³ = 1 030 301
            // corners, which gets 5 repeats.
            const uint64_t corners = uint64_t(grid.columns + 1) * (grid.rows + 1) * (grid.slices + 1);
            // Large grids get fewer repeats. The fastest repeat is kept as the result.
            const int repeats = corners < 2'000'000 ? 5 : 2;

            std::vector<double> values;
            // Start huge so the first repeat always becomes the minimum.
            double field_ms = 1e300, mesh_ms = 1e300;
            for (int r = 0; r < repeats; ++r) {
                auto start = Clock::now();
                gelvo::detail::field_grid(scene, grid, planes, values);
                field_ms = std::min(field_ms, ms_since(start));
            }
            write_grid(out_dir + "/" + c.name + "_" + std::to_string(int(resolution)) + ".grid", grid, planes, values);
            // Swapping with an empty vector frees the field buffer, so it is not in the heap
            // during the mesh runs.
            std::vector<double>().swap(values);
            size_t peak = 0;
            for (int r = 0; r < repeats; ++r) {
                // The previous mesh is freed before the live base is taken, so peak measures only
                // what this generate_mesh adds. The value from the last repeat is the one
                // reported.
                gelvo::free_mesh(scene);
                bench::reset_peak();
                const size_t base = bench::live_bytes();
                auto start = Clock::now();
                if (gelvo::generate_mesh(scene) != gelvo::kMeshDone) std::printf("generate_mesh failed\n");
                mesh_ms = std::min(mesh_ms, ms_since(start));
                peak = bench::peak_bytes() - base;
            }
            const gelvo::GeneratedMesh& mesh = scene.mesh;
            // The size of the result: the mesh arrays plus one double per corner. mem_x reports
            // peak memory as a multiple of this.
            const double output = double(mesh.cells.size() * sizeof(gelvo::MeshCell) +
                                         mesh.vertices.size() * sizeof(gelvo::MeshVertex) +
                                         mesh.faces.size() * sizeof(gelvo::MeshFace)) +
                                  double(corners) * sizeof(double);
            std::string straight = "-", order = "skipped";
            // The straightforward generator runs only for meshes of at most max_reference_cells
            // cells (65000 unless given).
            if (mesh.cell_count() <= max_reference_cells) {
                // Built from the same seed, so it holds the same objects as `scene`.
                gelvo::Scene reference;
                c.make(reference);
                reference.mesh_resolution = resolution;
                auto start = Clock::now();
                gelvo::detail::generate_mesh_reference(reference, nullptr);
                char text[32];
                std::snprintf(text, sizeof text, "%.1f", ms_since(start));
                straight = text;
                order = identical(mesh, reference.mesh) ? "identical" : "DIFFERENT";
            }
            // Mcorn/s is corners / ms / 1000; for example, 1 030 301 corners in 50 ms give 20.6
            // million corners per second.
            std::printf("%-10s %4d %9llu %9.1f %9.1f %8.1f %8u %8u %8u %9.1f %8.2f %11s %s\n", c.name, int(resolution),
                        (unsigned long long)corners, field_ms, mesh_ms, corners / mesh_ms / 1000.0, mesh.cell_count(),
                        mesh.face_count(), mesh.vertex_count(), peak / 1048576.0, peak / output, straight.c_str(),
                        order.c_str());
            std::fflush(stdout);
            table << c.name << '\t' << int(resolution) << '\t' << corners << '\t' << field_ms << '\t' << mesh_ms
                  << '\t' << mesh.face_count() << '\t' << mesh.vertex_count() << '\t' << (c.spheres_only ? 1 : 0)
                  << '\n';
        }
    }
    return 0;
}
