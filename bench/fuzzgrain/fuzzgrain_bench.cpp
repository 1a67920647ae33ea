// fuzzgrain: texture samples per second at the defaults and at Levels 10
// with Turbulance, and the time of a 512 x 512 render at the defaults.
#include <benchmark/benchmark.h>

#include "plugin_loader.h"
#include "qvsdk/host/core.h"
#include "qvsdk/params.h"
#include "render.h"

namespace {

// Shading context whose only supplied value is the sample point P, which is set before each
// evaluation.
class Probe : public ShadeContext {
public:
    Point3 p;
    Point3 P() override { return p; }
};

// Owns one texture for a benchmark run.
struct Texture : public ReferenceMaker {
    // Filled by SetReference when ReplaceReference installs the created texture. It stays null if
    // the class is not found.
    Texmap* tex = nullptr;
    explicit Texture(bool heavy) {
        // A function-level static, so the plugins load once, on the first Texture built.
        static const qvhost::LoadReport plugins = qvhost::load_plugins(QV_PLUGIN_DIR);
        ClassDesc* d = ClassDirectory::instance().find("fuzzgrain V1.01");
        if (!d) return;
        ReplaceReference(0, dynamic_cast<ReferenceTarget*>(d->Create(FALSE)));
        // The heavy setting writes 10.0 into parameter 4 of the block at reference 1. It then
        // clicks control 1029 while the parameter page is open between BeginEditParams and
        // EndEditParams.
        if (!heavy || !tex) return;
        dynamic_cast<IParamBlock*>(tex->GetReference(1))->SetValue(4, 0, 10.0f);
        CoreInterface* ip = host_core();
        tex->BeginEditParams(ip, 0, nullptr);
        panel_click(ip->find_page("fuzzgrain Parameters"), 1029);  // Turbulance
        tex->EndEditParams(ip, 0, nullptr);
    }
    ~Texture() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return tex; }
    void SetReference(int, ReferenceTarget* r) override { tex = dynamic_cast<Texmap*>(r); }
};

void samples(benchmark::State& state, bool heavy) {
    Texture t(heavy);
    if (!t.tex) {
        state.SkipWithError("fuzzgrain not found");
        return;
    }
    Probe sc;
    float x = 0;
    for (auto _ : state) {
        // The point moves 1.7 units in x each iteration, with y = 0.37x, so successive samples
        // land on different spots.
        sc.p = Point3(x, x * 0.37f, 11.0f);
        x += 1.7f;
        benchmark::DoNotOptimize(t.tex->EvalColor(sc));
    }
    // kIsRate divides the iteration count by the elapsed time, giving samples per second.
    state.counters["samples/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SamplesDefaults(benchmark::State& state) { samples(state, false); }
void BM_SamplesLevels10Turbulance(benchmark::State& state) { samples(state, true); }

void BM_Render512Defaults(benchmark::State& state) {
    Texture t(false);
    if (!t.tex) {
        state.SkipWithError("fuzzgrain not found");
        return;
    }
    qvhost::RenderOptions opt;
    // DoNotOptimize keeps the render result from being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(qvhost::render_texture(*t.tex, opt));
}

BENCHMARK(BM_SamplesDefaults);
BENCHMARK(BM_SamplesLevels10Turbulance);
BENCHMARK(BM_Render512Defaults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
