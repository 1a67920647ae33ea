// Mesh smoothing: relaxation toward neighbours, normals, failures.
#include <gtest/gtest.h>

#include <cmath>

#include "gelvo/alloc.h"
#include "gelvo/mesh_generation.h"
#include "gelvo/smooth.h"
#include "scene_fixtures.h"

namespace gelvo {
namespace {

// One cell with one face whose second and third vertices share a position:
// the first vertex then has a single neighbour record.
Scene degenerate_triangle() {
    // Builds the mesh by hand instead of generating it: one face with normal (0, 0, 1) and one
    // cell record. mesh_exists is set so that smooth_mesh treats the mesh as present.
    Scene scene;
    GeneratedMesh& mesh = scene.mesh;
    mesh.vertices.resize(3);
    const float positions[3][3] = {{0, 0, 0}, {4, 2, 0}, {4, 2, 0}};
    for (int v = 0; v < 3; ++v) std::copy(positions[v], positions[v] + 3, mesh.vertices[v].position);
    mesh.faces.push_back({{0, 1, 2}, {0, 0, 1}});
    mesh.cells.push_back({0, 0, 0, 0, 1, 0, 3});
    scene.mesh_exists = 1;
    return scene;
}

// Vertex 0's only neighbour record is (4, 2, 0), so it lands exactly on it. A successful pass
// shows no message.
TEST(Smoothing, SingleNeighbourVertexMovesOntoIt) {
    Scene scene = degenerate_triangle();
    RecordingReporter reporter;
    ASSERT_TRUE(smooth_mesh(scene, reporter));
    const MeshVertex& v = scene.mesh.vertices[0];
    EXPECT_EQ(v.position[0], 4.0f);
    EXPECT_EQ(v.position[1], 2.0f);
    // Vertex 1 has two records, (0,0,0) and (4,2,0): halfway to the first,
    // then halfway back toward the second.
    EXPECT_EQ(scene.mesh.vertices[1].position[0], 3.0f);
    EXPECT_TRUE(reporter.shown.empty());
}

// Smooths a generated sphere of radius 10 at resolution 10 twice, comparing against an unsmoothed
// copy. Progress gets exactly one title and one text.
TEST(Smoothing, PassesKeepCountsAndSmoothFurther) {
    Scene scene;
    test::add_sphere(scene, {0, 0, 0}, 10);
    scene.mesh_resolution = 10;
    ASSERT_EQ(generate_mesh(scene), kMeshDone);
    const GeneratedMesh original = scene.mesh;
    RecordingReporter reporter;
    test::RecordingProgress progress;
    ASSERT_TRUE(smooth_mesh(scene, reporter, &progress));
    EXPECT_EQ(progress.titles, (std::vector<std::string>{" Suavizar malla"}));
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Suavizando la malla..."}));
    // Total displacement is the sum of the absolute coordinate differences from the original over
    // every vertex. A second pass must raise it further.
    auto moved = [&](const GeneratedMesh& m) {
        double total = 0;
        for (size_t v = 0; v < m.vertices.size(); ++v)
            for (int c = 0; c < 3; ++c) total += std::fabs(m.vertices[v].position[c] - original.vertices[v].position[c]);
        return total;
    };
    const double once = moved(scene.mesh);
    ASSERT_TRUE(smooth_mesh(scene, reporter));
    EXPECT_GT(moved(scene.mesh), once);
    EXPECT_GT(once, 0.0);
    EXPECT_EQ(scene.mesh.face_count(), original.face_count());
    EXPECT_EQ(scene.mesh.vertex_count(), original.vertex_count());
    // Smoothing keeps the vertex and face counts and leaves every normal no longer than unit and
    // longer than 0.5.
    for (const MeshVertex& v : scene.mesh.vertices) {
        const double len = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
        EXPECT_GT(len, 0.5);
        EXPECT_LE(len, 1.0 + 1e-6);
    }
}

// With no mesh, smoothing fails and shows exactly one Info message.
TEST(Smoothing, WithoutMeshShowsInformation) {
    Scene scene;
    RecordingReporter reporter;
    EXPECT_FALSE(smooth_mesh(scene, reporter));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_STREQ(reporter.shown[0].text, "No hay ninguna malla creada.");
    EXPECT_STREQ(reporter.shown[0].caption, "Info");
}

// A fresh scene is built for each n. On failure, vertex 0 stays at x = 0 (success would move it to
// 4) and the face normal keeps its z of 1.
TEST(Smoothing, OutOfMemoryLeavesTheMeshAsItWas) {
    for (long n = 1; n <= 3; ++n) {
        Scene scene = degenerate_triangle();
        RecordingReporter reporter;
        FailAllocations fail(n);
        EXPECT_FALSE(smooth_mesh(scene, reporter));
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].caption, msg::kNoMemorySmooth.caption);
        EXPECT_EQ(scene.mesh.vertices[0].position[0], 0.0f);
        EXPECT_EQ(scene.mesh.faces[0].normal[2], 1.0f);
    }
}

}  // namespace
}  // namespace gelvo
