// Measuring a torus of 1000 x 1000 quads (1 000 000 faces, 1 000 000 vertices).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "measure.h"
#ifdef POLYTALLY_BENCH_HOST
#include "selection.h"
#include "tsx/host.h"
#endif

namespace {

// Quads around the main ring and around the tube. kR is the distance from the torus centre to the
// tube centre, and kr is the tube radius.
constexpr int kRing = 1000, kTube = 1000;
constexpr double kR = 3, kr = 1;

struct Torus {
    std::vector<CtsxVector3f> vxs;
    std::vector<std::vector<int>> quads;
};

// A function-level static built on the first call, then shared by every benchmark. Face data keeps
// pointers into its vectors, which are never changed afterwards.
const Torus& torus() {
    static const Torus t = [] {
        Torus t;
        const double k = 2 * 3.14159265358979323846;
        for (int i = 0; i < kRing; ++i)
            for (int j = 0; j < kTube; ++j) {
                // u goes around the main ring and v around the tube. Vertex (i, j) is stored at
                // index i·kTube + j.
                double u = k * i / kRing, v = k * j / kTube;
                t.vxs.push_back({float((kR + kr * std::cos(v)) * std::cos(u)),
                                 float((kR + kr * std::cos(v)) * std::sin(u)), float(kr * std::sin(v))});
            }
        // The modulo wraps i + 1 and j + 1 back to 0, so the last row and column join the first
        // and the surface closes.
        auto at = [](int i, int j) { return (i % kRing) * kTube + (j % kTube); };
        for (int i = 0; i < kRing; ++i)
            for (int j = 0; j < kTube; ++j)
                t.quads.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        return t;
    }();
    return t;
}

void report(benchmark::State& state, const polytally::Measures& m) {
    state.counters["area"] = m.area;     // torus: 4 pi^2 R r = 118.4
    state.counters["volume"] = m.volume; // 2 pi^2 R r^2 = 59.2
    state.counters["faces"] = double(torus().quads.size());
}

void measure_core(benchmark::State& state) {
    const Torus& t = torus();
    std::vector<tsxFACE> faces;
    for (const auto& q : t.quads)
        faces.push_back({4, q.data(), {2, 1, 0}});
    polytally::Measures m;
    for (auto _ : state) {
        // Measured again on every iteration; the last result is the one reported.
        m = polytally::measure_faces(faces, t.vxs);
        benchmark::DoNotOptimize(m);
    }
    report(state, m);
}
BENCHMARK(measure_core)->Unit(benchmark::kMillisecond);

#ifdef POLYTALLY_BENCH_HOST
// What "Fetch" does: selection, world transform into a temporary, measure.
void measure_selection_in_host(benchmark::State& state) {
    // The scene is reset before and after, so it holds only this torus while timing.
    tshost::reset_scene();
    tshost::Placement where;
    where.scale = 2;
    where.rotate_deg = {10, 20, 30};
    // Because the measure works on the world transform, the scale of 2 should give an area four
    // times and a volume eight times the values noted in report.
    tshost::select(tshost::add_polyhedron("torus", {torus().vxs, torus().quads}, where));
    polytally::Measures m;
    for (auto _ : state) {
        m = polytally::measure_selection()->measures;
        benchmark::DoNotOptimize(m);
    }
    report(state, m);
    tshost::reset_scene();
}
BENCHMARK(measure_selection_in_host)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
