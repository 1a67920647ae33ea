// qvhost's window mode: a viewport redraw at 1280 x 800 of a twistloop of
// about 50 000 and 200 000 faces, Smooth and Wire, and the redraw after a
// spinner change (the mesh is rebuilt first), as a spinner drag does.
#include <benchmark/benchmark.h>

#include <sstream>

#include "host.h"
#include "script.h"
#include "window/viewport.h"

namespace {

// A scene with one twistloop of about `faces` faces (LenSegs grows).
struct Scene {
    explicit Scene(int faces) : host(QV_PLUGIN_DIR) {
        std::istringstream in("create loop twistloop\nnode n loop\nset loop 3 " + std::to_string(faces / 96) + "\n");
        std::ostringstream out;
        qvhost::ScriptRunner(host, out).run(in);
    }
    qvhost::Host host;
};

void redraw(benchmark::State& state, qvhost::ShadeMode mode) {
    Scene s(int(state.range(0)));
    qvhost::Viewport view;
    view.mode = mode;
    for (auto _ : state) view.render(s.host.scene(), 0, 1280, 800);
    state.counters["faces"] = double(view.faces_drawn());
}

void spinner_step(benchmark::State& state) {
    Scene s(int(state.range(0)));
    qvhost::Viewport view;
    int segs = int(state.range(0)) / 96;
    std::string err;
    for (auto _ : state) {
        s.host.set_param(s.host.scene().find("loop"), 3, std::to_string(++segs), 0, err);
        view.render(s.host.scene(), 0, 1280, 800);
    }
    state.counters["faces"] = double(view.faces_drawn());
}

void smooth(benchmark::State& s) { redraw(s, qvhost::ShadeMode::Smooth); }
void wire(benchmark::State& s) { redraw(s, qvhost::ShadeMode::Wire); }

BENCHMARK(smooth)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(wire)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(spinner_step)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
