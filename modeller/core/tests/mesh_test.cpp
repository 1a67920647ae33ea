// Mesh generation: case tables, shape of the mesh, the fast generator
// against the straightforward one, progress, cancel and out of memory.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <utility>

#include "gelvo/alloc.h"
#include "gelvo/mesh_generation.h"
#include "mc_tables.h"
#include "mesh_internal.h"
#include "scene_fixtures.h"

namespace gelvo {
namespace {

using test::add_sphere;
using test::add_spline;
using test::RecordingProgress;

TEST(CaseTables, TrianglesUseExactlyTheCutEdges) {
    // Cases 0 and 255 put all eight corners on one side of the surface, so they cut no edge; the
    // other values spot-check the start of the table.
    EXPECT_EQ(mc::kEdgeTable[0], 0x000);
    EXPECT_EQ(mc::kEdgeTable[1], 0x109);
    EXPECT_EQ(mc::kEdgeTable[2], 0x203);
    EXPECT_EQ(mc::kEdgeTable[3], 0x30a);
    EXPECT_EQ(mc::kEdgeTable[255], 0x000);
    // For each case, the edges named by its triangle list, read up to the -1 end mark or 16
    // entries, must equal its edge mask, and the list must hold whole triangles.
    for (int c = 0; c < 256; ++c) {
        int used = 0, n = 0;
        while (n < 16 && mc::kTriTable[c][n] != -1) used |= 1 << mc::kTriTable[c][n++];
        EXPECT_EQ(used, mc::kEdgeTable[c]) << "case " << c;
        EXPECT_EQ(n % 3, 0) << "case " << c;
    }
}

// One sphere of radius 10 at the origin; the resolution sets how many cells span its box.
Scene sphere_scene(float resolution = 6) {
    Scene scene;
    add_sphere(scene, {0, 0, 0}, 10);
    scene.mesh_resolution = resolution;
    return scene;
}

// A scene with every kind of object, fusion type, sign and grouping.
Scene mixed_scene(float resolution) {
    // Object a joins both groups, so the mix also covers an object counted in two groups.
    Scene scene;
    SceneObject& a = add_sphere(scene, {0, 0, 0}, 10);
    SceneObject& b = add_sphere(scene, {14, 3, 0}, 7, kFusionDura);
    add_sphere(scene, {7, 0, 4}, 4, kFusionMenosBlanda, kSignNegative);
    SceneObject& s = add_spline(scene, {{-20, 0, 0}, {-10, 15, 5}, {5, 20, -5}, {20, 20, 0}}, {3, 5, 4, 2});
    set_fusion(scene, s, kFusionMenosDura);
    Group& g1 = *create_group(scene);
    Group& g2 = *create_group(scene);
    add_to_group(scene, g1, a), add_to_group(scene, g1, s), add_to_group(scene, g2, b), add_to_group(scene, g2, a);
    scene.mesh_resolution = resolution;
    return scene;
}

// Every directed edge appears once and its reverse once: closed and
// consistently oriented.
void expect_closed_and_oriented(const GeneratedMesh& mesh) {
    // Counts every directed edge of each face's winding; a count of 2 would mean two faces run the
    // same way along one edge.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (const MeshFace& f : mesh.faces)
        for (int k = 0; k < 3; ++k) ++edges[{f.vertex[k], f.vertex[(k + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1);
        // A reverse edge with count 1 means exactly one neighbouring face shares the edge with
        // opposite winding, so the mesh has no holes or flipped faces.
        auto reverse = edges.find({edge.second, edge.first});
        ASSERT_NE(reverse, edges.end());
        EXPECT_EQ(reverse->second, 1);
    }
}

// Compares bit patterns, so -0.0 and 0.0 differ and the generators must do exactly the same
// arithmetic, with no tolerance.
bool same_bits(const float* a, const float* b, int n) { return std::memcmp(a, b, n * sizeof(float)) == 0; }

void expect_identical(const GeneratedMesh& a, const GeneratedMesh& b) {
    // Counts come first, then cells, vertices and faces in order; each ASSERT stops at the first
    // mismatch, so one shifted index does not flood the output.
    ASSERT_EQ(a.cell_count(), b.cell_count());
    ASSERT_EQ(a.face_count(), b.face_count());
    ASSERT_EQ(a.vertex_count(), b.vertex_count());
    for (uint32_t n = 0; n < a.cell_count(); ++n) {
        const MeshCell &p = a.cells[n], &q = b.cells[n];
        ASSERT_TRUE(p.i == q.i && p.j == q.j && p.k == q.k && p.face_count == q.face_count &&
                    p.vertex_count == q.vertex_count)
            << "cell " << n;
    }
    for (uint32_t n = 0; n < a.vertex_count(); ++n) {
        const MeshVertex &p = a.vertices[n], &q = b.vertices[n];
        ASSERT_TRUE(same_bits(p.position, q.position, 3) && same_bits(p.normal, q.normal, 3) &&
                    p.face_count == q.face_count)
            << "vertex " << n;
    }
    for (uint32_t n = 0; n < a.face_count(); ++n)
        ASSERT_EQ(std::memcmp(&a.faces[n], &b.faces[n], sizeof(MeshFace)), 0) << "face " << n;
}

TEST(MeshGeneration, SphereIsClosedWithSharedVertices) {
    Scene scene = sphere_scene(12);
    ASSERT_EQ(generate_mesh(scene), kMeshDone);
    const GeneratedMesh& mesh = scene.mesh;
    EXPECT_EQ(scene.mesh_exists, 1u);
    EXPECT_GT(mesh.face_count(), 100u);
    EXPECT_LT(mesh.vertex_count(), 3 * mesh.face_count());
    // Each edge has two faces, so E = 3F/2, and V - E + F = 2 gives V = F/2 + 2; for example, 200
    // faces need 102 vertices.
    EXPECT_EQ(mesh.vertex_count(), mesh.face_count() / 2 + 2);  // a closed sphere: V - E + F = 2
    expect_closed_and_oriented(mesh);
    for (const MeshVertex& v : mesh.vertices) {
        const double r = std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] +
                                   v.position[2] * v.position[2]);
        // Every vertex must lie within 0.6 of the sphere's radius of 10.
        EXPECT_NEAR(r, 10.0, 0.6);
    }
}

TEST(MeshGeneration, CellSizeFollowsTheResolution) {
    for (float resolution : {6.0f, 81.0f}) {
        Scene scene = sphere_scene(resolution);
        const MeshGrid grid = mesh_grid(scene);
        // At resolution 6 a cell is 22 / 6 ≈ 3.667; at 81 it is ≈ 0.272.
        EXPECT_DOUBLE_EQ(grid.cell, 22.0 / resolution);  // box -11..11 before the margin
        // The margin stays 22 / 6 at both resolutions, so x_min is about -14.667 whatever the cell
        // size.
        EXPECT_FLOAT_EQ(grid.box.x_min, -11.0f - 22.0f / 6);
    }
    Scene scene = sphere_scene();
    scene.show_bounding_cube = 1;
    const MeshGrid grid = mesh_grid(scene);
    // With the bounding cube shown, the box reaches -2000, yet the cell is still sized from the
    // sphere's 22-unit box.
    EXPECT_EQ(grid.box.z_min, -2000.0f);
    EXPECT_DOUBLE_EQ(grid.cell, 22.0 / 6);
}

TEST(MeshGeneration, FastAndStraightforwardAgreeExactly) {
    for (float resolution : {6.0f, 9.0f, 14.0f}) {
        Scene fast = mixed_scene(resolution), reference = mixed_scene(resolution);
        ASSERT_EQ(generate_mesh(fast), kMeshDone);
        ASSERT_EQ(detail::generate_mesh_reference(reference, nullptr), kMeshDone);
        EXPECT_GT(fast.mesh.face_count(), 0u);
        // Three resolutions and every kind of object must give bit-identical cells, vertices and
        // faces, in the same order.
        expect_identical(fast.mesh, reference.mesh);
    }
}

// Where a row's top and the next row's bottom round to different f32
// coordinates, the shared corner is the earliest retained cell's; this scene
// has such planes at resolution 40.
TEST(MeshGeneration, SeamPlanesShareTheEarliestCellsCorner) {
    auto make = [](Scene& scene) {
        // A fixed seed gives the same 30 spheres on every run, and calling make on both scenes
        // gives the two generators identical input.
        std::mt19937 rng(20261212);
        std::uniform_real_distribution<float> pos(-100.0f, 100.0f), radius(5.0f, 20.0f);
        for (int i = 0; i < 30; ++i) {
            const Vec3 c{pos(rng), pos(rng), pos(rng)};
            create_gelsphere(scene, c, radius(rng));
        }
        scene.mesh_resolution = 40;
    };
    Scene fast, reference;
    make(fast), make(reference);
    detail::GridPlanes planes;
    ASSERT_TRUE(detail::grid_planes(mesh_grid(fast), planes));
    // Guards the test's premise: if this scene's planes were consistent, the comparison below
    // would not reach the seam case.
    ASSERT_FALSE(planes.consistent());
    ASSERT_EQ(generate_mesh(fast), kMeshDone);
    ASSERT_EQ(detail::generate_mesh_reference(reference, nullptr), kMeshDone);
    expect_identical(fast.mesh, reference.mesh);
}

TEST(MeshGeneration, NegativeObjectsAloneMakeAnEmptyMesh) {
    Scene scene;
    // With only a negative object, the field never rises above zero, so the mesh has no faces, yet
    // it still counts as existing.
    add_sphere(scene, {0, 0, 0}, 10, kFusionBlanda, kSignNegative);
    EXPECT_EQ(generate_mesh(scene), kMeshDone);
    EXPECT_EQ(scene.mesh.face_count(), 0u);
    EXPECT_EQ(scene.mesh.vertex_count(), 0u);
    EXPECT_EQ(scene.mesh_exists, 1u);
    const MeshSummary summary = mesh_summary(scene.mesh);
    // The summary strings are the Spanish texts shown to the user.
    EXPECT_EQ(summary.root, "Malla");
    EXPECT_EQ(summary.faces, "Caras: 0");
    EXPECT_EQ(summary.vertices, "Vértices: 0");
}

TEST(MeshGeneration, ReportsFourPhases) {
    Scene scene = sphere_scene();
    RecordingProgress progress;
    ASSERT_EQ(generate_mesh(scene, &progress), kMeshDone);
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Generando... 1 de 4", "Generando... 2 de 4",
                                                        "Generando... 3 de 4", "Generando... 4 de 4"}));
    const uint32_t cells = scene.mesh.cell_count();
    ASSERT_EQ(progress.ranges.size(), 4u);
    // Phase 1 steps once per slice of the grid; phases 2 to 4 step once per cell of the finished
    // mesh.
    EXPECT_EQ(progress.steps[0], mesh_grid(scene).slices);
    for (int phase = 1; phase < 4; ++phase) EXPECT_EQ(progress.steps[phase], cells);
    // The final detail text carries the face count.
    EXPECT_EQ(progress.details.back(), "# Caras: " + std::to_string(scene.mesh.face_count()));
    EXPECT_EQ(mesh_summary(scene.mesh).faces, "Caras: " + std::to_string(scene.mesh.face_count()));
}

TEST(MeshGeneration, CancelEndsTheRunAndFreeingLeavesNoMesh) {
    for (int cancel_at : {1, 8, 16}) {  // phases 1, 2 and 3 of this scene
        Scene scene = sphere_scene();
        RecordingProgress progress;
        progress.cancel_at_pump = cancel_at;
        EXPECT_EQ(generate_mesh(scene, &progress), kMeshCancelled) << cancel_at;
        // A cancelled run leaves mesh_exists at 0, and free_mesh then empties cells, faces and
        // vertices alike.
        EXPECT_EQ(scene.mesh_exists, 0u);
        free_mesh(scene);
        EXPECT_EQ(scene.mesh.cell_count() + scene.mesh.face_count() + scene.mesh.vertex_count(), 0u);
    }
}

TEST(MeshGeneration, EveryFailedAllocationEndsWithOutOfMemory) {
    Scene scene = mixed_scene(6);
    // alloc_count read before and after one successful run gives how many allocations a run makes,
    // here more than 3.
    const long before = alloc_count();
    ASSERT_EQ(generate_mesh(scene), kMeshDone);
    const long allocations = alloc_count() - before;
    ASSERT_GT(allocations, 3);
    // Failing each allocation in turn, from 1 up to that count, must end every run with
    // kMeshOutOfMemory and no mesh; free_mesh resets the scene before the next attempt.
    for (long n = 1; n <= allocations; ++n) {
        FailAllocations fail(n);
        EXPECT_EQ(generate_mesh(scene), kMeshOutOfMemory) << n;
        EXPECT_EQ(scene.mesh_exists, 0u);
        free_mesh(scene);
    }
}

TEST(MeshGeneration, StraightforwardGeneratorRunsOutOfMemoryCleanly) {
    Scene scene = sphere_scene();
    // The reference generator is tried with only three failure points: the first allocation and
    // two later ones.
    for (long n : {1L, 50L, 400L}) {
        FailAllocations fail(n);
        EXPECT_EQ(detail::generate_mesh_reference(scene, nullptr), kMeshOutOfMemory) << n;
    }
}

}  // namespace
}  // namespace gelvo
