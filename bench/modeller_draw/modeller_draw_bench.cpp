// Full redraw of four panes at 1600 x 1000 (stress scene; 200 000-triangle
// mesh), and the frames of drags: the overlay refresh of every mouse move
// while an object changes (stress and sample scenes), and a pan over a mesh.
// Mesa's rasteriser threads are off, so the CPU column is the whole cost of
// drawing, all of it on the drawing thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bench_scenes.h"
#include "draw_scenes.h"
#include "gelvo/field.h"
#include "gelvo/scene_file.h"
#include "gelvo/ui/scene_renderer.h"

using namespace gelvo;
using namespace gelvo::ui;

namespace {

constexpr int kWidth = 1600, kHeight = 1000;
[[maybe_unused]] const bool kOneThread = setenv("LP_NUM_THREADS", "0", 0) == 0;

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

// A radius drag on the first object of a sample scene: one overlay frame per
// mouse move, the radius growing and shrinking by a pixel's worth.
void BM_DragFrameSample(benchmark::State& state) {
    static const char* names[] = {"mano", "dino", "alien"};
    const std::string name = names[state.range(0)];
    Scene scene;
    Views views;
    SceneRenderer renderer;
    DrawOptions opt;
    RecordingReporter reporter;
    if (load_scene(scene, std::string(GELVO_SAMPLES_DIR) + "/" + name + ".gvf", LoadOrigin::CommandLine,
                   reporter) != LoadResult::Loaded || !renderer.create(kWidth, kHeight)) {
        state.SkipWithError("cannot load the sample or make the render target");
        return;
    }
    layout(views, {0, 0, kWidth, kHeight});  // default cameras, as in a snapshot
    centre_all(views, scene_box(scene));
    SceneObject& o = scene.object(0);
    opt.selected = &o;
    renderer.redraw(scene, views, opt, false, true, false);  // the drag starts
    int step = 0;
    for (auto _ : state) {
        if (o.sphere) {
            o.sphere->radius += (step++ % 2) ? -2.0f : 2.0f;
            update_gelsphere(*o.sphere);
        }
        renderer.overlay_refresh(scene, views, opt, false, 0);
    }
    state.SetLabel(name);
}
BENCHMARK(BM_DragFrameSample)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Panning the active pane over the mesh: each mouse move redraws that pane.
void BM_PanFrameMesh(benchmark::State& state) {
    Setup s(true);
    for (Pane& p : s.views.panes) p.cam().display_mode = uint32_t(state.range(0));
    s.renderer.redraw(s.scene, s.views, s.opt, false, false, false);
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 2) ? -1 : 1;
        pan_by(s.views.active_pane(), 100, 100, 100 + d, 100);
        set_projection(s.views);
        s.renderer.redraw(s.scene, s.views, s.opt, true, false, false);
    }
}
BENCHMARK(BM_PanFrameMesh)->Arg(kSmooth)->Arg(kWire)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
