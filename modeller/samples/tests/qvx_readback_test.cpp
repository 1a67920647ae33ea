// The QVX export read back by the viewer's own loader: the sample scenes, and
// a mesh large enough to be split, arrive with every vertex and face in place.
#include <gtest/gtest.h>

#include <string>

#include "gelvo/mesh_generation.h"
#include "gelvo/mesh_writers.h"
#include "gelvo/scene_file.h"
#include "meshpeek/Readqvx.h"

namespace gelvo {
namespace {

// The loader holds a file vertex (x, y, z) as (x, z, y); the writer stores
// the modeller's (x, y, z) as (x, -z, y): the viewer sees (x, y, -z).
void expect_same_mesh(const GeneratedMesh &mesh, const std::string &bytes, int32_t meshes) {
    meshpeek::Model model;
    ASSERT_TRUE(meshpeek::walk_model_bytes(reinterpret_cast<const uint8_t *>(bytes.data()),
                                           bytes.size(), model)
                    .ok());
    EXPECT_EQ(model.mesh_count, meshes);
    EXPECT_EQ(model.dropped_faces, 0);
    ASSERT_EQ(model.faces.size(), mesh.faces.size());
    if (meshes == 1) {
        EXPECT_EQ(size_t(model.vertex_count()), mesh.vertices.size());
    }
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const meshpeek::Face &got = model.faces[f];
        EXPECT_EQ(got.flags, 7);
        const int32_t corners[3] = {got.a, got.b, got.c};
        for (int k = 0; k < 3; ++k) {
            const float *p = mesh.vertices[mesh.faces[f].vertex[k]].position;
            const meshpeek::Vec3 &v = model.vertices[size_t(corners[k])];
            ASSERT_EQ(v.x, p[0]) << f;
            ASSERT_EQ(v.y, p[1]) << f;
            ASSERT_EQ(v.z, -p[2]) << f;
        }
    }
}

TEST(QvxReadback, SampleScenesLoadInTheViewer) {
    for (const char *name : {"mano", "dino", "alien"}) {
        Scene scene;
        RecordingReporter reporter;
        const std::string path =
            std::string(GELVO_SOURCE_DIR) + "/modeller/samples/" + name + ".gvf";
        ASSERT_EQ(load_scene(scene, path, LoadOrigin::CommandLine, reporter), LoadResult::Loaded)
            << name;
        scene.mesh_resolution = 10;
        ASSERT_EQ(generate_mesh(scene), kMeshDone) << name;
        std::string bytes;
        ASSERT_EQ(export_mesh_bytes(scene.mesh, ExportFormat::Qvx, bytes), ExportStatus::Ok);
        SCOPED_TRACE(name);
        expect_same_mesh(scene.mesh, bytes, 1);
    }
}

TEST(QvxReadback, LargeMeshesArriveSplitAndWhole) {
    GeneratedMesh mesh; // a strip of 33000 squares: 66002 vertices
    for (uint32_t i = 0; i <= 33000; ++i)
        for (float y : {0.0f, 1.0f}) {
            MeshVertex v;
            v.position[0] = float(i), v.position[1] = y, v.position[2] = float(i % 7);
            mesh.vertices.push_back(v);
        }
    for (uint32_t i = 0; i < 33000; ++i) {
        mesh.faces.push_back({{2 * i, 2 * i + 2, 2 * i + 1}, {}});
        mesh.faces.push_back({{2 * i + 1, 2 * i + 2, 2 * i + 3}, {}});
    }
    std::string bytes;
    ASSERT_EQ(export_mesh_bytes(mesh, ExportFormat::Qvx, bytes), ExportStatus::Ok);
    expect_same_mesh(mesh, bytes, 2);
}

} // namespace
} // namespace gelvo
