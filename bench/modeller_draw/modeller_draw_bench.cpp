// Full redraw of four panes at 1600 x 1000 (stress scene; 200 000-triangle
// mesh) and the overlay refresh that every mouse move of a drag costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_scenes.h"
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
            big_mesh(scene.mesh, 200000);
            scene.mesh_exists = 1;
            create_gelsphere(scene, {0, 0, 0}, 80);
        } else {
            bench::mixed_scene(scene);
        }
        centre_all(views, scene_box(scene));
    }
    // A UV sphere of about `triangles` triangles, radius 100.
    static void big_mesh(GeneratedMesh& m, int triangles) {
        int rings = int(std::sqrt(triangles / 2.0)), segs = rings;
        for (int r = 0; r <= rings; ++r)
            for (int s = 0; s < segs; ++s) {
                double th = M_PI * r / rings, ph = 2 * M_PI * s / segs;
                MeshVertex v;
                float n[3] = {float(std::sin(th) * std::cos(ph)), float(std::cos(th)), float(std::sin(th) * std::sin(ph))};
                for (int k = 0; k < 3; ++k) v.position[k] = 100 * n[k], v.normal[k] = n[k];
                m.vertices.push_back(v);
            }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segs; ++s) {
                uint32_t a = r * segs + s, b = r * segs + (s + 1) % segs, c = a + segs, d = b + segs;
                MeshFace f1, f2;
                f1.vertex[0] = a, f1.vertex[1] = b, f1.vertex[2] = c;
                f2.vertex[0] = b, f2.vertex[1] = d, f2.vertex[2] = c;
                for (MeshFace* f : {&f1, &f2}) {
                    const float* p = m.vertices[f->vertex[0]].normal;
                    std::copy(p, p + 3, f->normal);
                    m.faces.push_back(*f);
                }
            }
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
