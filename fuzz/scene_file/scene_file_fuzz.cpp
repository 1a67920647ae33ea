// Fuzz target: the scene file reader, then the field and (for small grids)
// mesh generation and smoothing of whatever it accepted.
#include <cstddef>
#include <cstdint>

#include "gelvo/field.h"
#include "gelvo/mesh_generation.h"
#include "gelvo/scene_file.h"
#include "gelvo/smooth.h"

namespace {

class QuietReporter final : public gelvo::Reporter {
public:
    gelvo::Answer show(const gelvo::Message&) override { return gelvo::Answer::Ok; }
};

// Keeps each input fast: meshing cost grows with corners times samples.
bool small_enough(const gelvo::Scene& scene) {
    const gelvo::MeshGrid grid = gelvo::mesh_grid(scene);
    if (grid.too_large) return false;
    uint64_t samples = 1;
    for (uint32_t i = 0; i < scene.object_count; ++i)
        if (scene.object(i).spline) samples += scene.object(i).spline->sample_count;
    const uint64_t corners = uint64_t(grid.columns + 1) * (grid.rows + 1) * (grid.slices + 1);
    return corners * samples < 2'000'000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gelvo::Scene scene;
    QuietReporter reporter;
    gelvo::load_scene_bytes(scene, data, size, "", reporter);
    gelvo::prepare_reach(scene);
    volatile double sink = 0;
    for (float x : {-10.0f, 0.0f, 10.0f}) sink = sink + gelvo::evaluate_field(scene, {x, x / 2, -x});
    scene.mesh_resolution = 6;
    if (scene.object_count > 0 && small_enough(scene) && gelvo::generate_mesh(scene) == gelvo::kMeshDone)
        gelvo::smooth_mesh(scene, reporter);
    return 0;
}
