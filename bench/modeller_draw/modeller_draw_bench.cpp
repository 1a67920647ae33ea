// Full redraw of four panes at 1600 x 1000 (stress scene; 200 000-triangle
// mesh) and the overlay refresh that every mouse move of a drag costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_scenes.h"
#include "draw_scenes.h"
#include "gelvo/ui/scene_renderer.h"

using namespace gelvo;
using namespace gelvo::ui;

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

struct Setup {
    Scene scene;
    Views views;
    SceneRenderer renderer;
    DrawOptions opt;
    explicit Setup(bool with_mesh) {
        renderer.create(kWidth, kHeight);
        layout(views, {0, 0, kWidth, kHeight});
        if (with_mesh) {
            drawbench::uv_sphere_mesh(scene.mesh, 200000);
            scene.mesh_exists = 1;
            create_gelsphere(scene, {0, 0, 0}, 80);
        } else {
            bench::mixed_scene(scene);
        }
        centre_all(views, scene_box(scene));
    }
};

void BM_FullRedrawStressScene(benchmark::State& state) {
    Setup s(false);
    s.views.panes[1].cam().display_mode = uint32_t(state.range(0));
    for (auto _ : state) s.renderer.redraw(s.scene, s.views, s.opt, false, false, false);
    state.counters["objects"] = s.scene.object_count;
}
BENCHMARK(BM_FullRedrawStressScene)->Arg(kSmooth)->Arg(kWire)->Unit(benchmark::kMillisecond);

void BM_FullRedrawMesh(benchmark::State& state) {
    Setup s(true);
    for (Pane& p : s.views.panes) p.cam().display_mode = uint32_t(state.range(0));
    for (auto _ : state) s.renderer.redraw(s.scene, s.views, s.opt, false, false, false);
    state.counters["faces"] = double(s.scene.mesh.face_count());
}
BENCHMARK(BM_FullRedrawMesh)->Arg(kSmooth)->Arg(kFlat)->Arg(kWire)->Unit(benchmark::kMillisecond);

void BM_OverlayRefreshDrag(benchmark::State& state) {
    Setup s(false);
    s.opt.selected = &s.scene.object(0);
    s.renderer.redraw(s.scene, s.views, s.opt, false, true, false);  // the drag starts
    for (auto _ : state) s.renderer.overlay_refresh(s.scene, s.views, s.opt, false, 0);
}
BENCHMARK(BM_OverlayRefreshDrag)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
