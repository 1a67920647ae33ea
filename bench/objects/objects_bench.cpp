// Mesh rebuilds of knotcube, Brikko and Vovede at their defaults (a spinner
// step should rebuild well under a millisecond) and at the largest counts
// (knotcube 256 sides x 1024 segments, Brikko 1000 x 1000 studs), with the
// mesh's memory as a counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "plugin_loader.h"
#include "qvsdk/object.h"
#include "qvsdk/params.h"

namespace {

struct Setting {
    int index;
    float value;
};

// Owns one object for a benchmark run.
struct Holder : public ReferenceMaker {
    SimpleObject* obj = nullptr;
    explicit Holder(const char* cls) {
        static const qvhost::LoadReport plugins = qvhost::load_plugins(QV_PLUGIN_DIR);
        if (ClassDesc* d = ClassDirectory::instance().find(cls))
            ReplaceReference(0, dynamic_cast<ReferenceTarget*>(d->Create(FALSE)));
    }
    ~Holder() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return obj; }
    void SetReference(int, ReferenceTarget* r) override { obj = dynamic_cast<SimpleObject*>(r); }
};

double mesh_bytes(const Mesh& m) {
    return double(m.verts.size() * sizeof(Point3) + m.faces.size() * sizeof(Face) +
                  m.tVerts.size() * sizeof(Point3) + m.tvFace.size() * sizeof(TVFace));
}

// A web of 12 anchors round the centre at uneven distances.
void click_web(SimpleObject* obj) {
    CreateMouseCallBack* cb = obj->GetCreateMouseCallBack();
    ViewExp view;
    Matrix3 tm;
    cb->proc(&view, MOUSE_POINT, 0, 0, IPoint2{0, 0}, tm);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 0.5236, r = 100 + 40 * (i % 3);
        cb->proc(&view, MOUSE_POINT, i + 1, 0, IPoint2{int(r * std::cos(a)), int(r * std::sin(a))}, tm);
    }
    cb->proc(&view, MOUSE_ABORT, 13, 0, IPoint2{}, tm);
}

// Each iteration writes the first setting again (as a spinner step does),
// which empties the mesh's validity, and asks for the mesh.
void rebuild(benchmark::State& state, const char* cls, std::vector<Setting> settings) {
    Holder h(cls);
    if (!h.obj) {
        state.SkipWithError("class not found");
        return;
    }
    if (std::string(cls) == "Vovede") click_web(h.obj);
    for (const Setting& s : settings) h.obj->pblock->SetValue(param_index(s.index), 0, s.value);
    const Setting& first = settings.front();
    for (auto _ : state) {
        h.obj->pblock->SetValue(param_index(first.index), 0, first.value);
        benchmark::DoNotOptimize(h.obj->GetMesh(0));
    }
    const Mesh& m = *h.obj->GetMesh(0);
    state.counters["verts"] = double(m.verts.size());
    state.counters["faces"] = double(m.faces.size());
    state.counters["MB"] = mesh_bytes(m) / 1e6;
}

}  // namespace

BENCHMARK_CAPTURE(rebuild, knotcube_defaults, "knotcube", {{4, 6}})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rebuild, knotcube_256x1024, "knotcube", {{4, 256}, {3, 1024}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rebuild, brikko_defaults, "Brikko", {{0, 5}})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rebuild, brikko_1000x1000, "Brikko", {{0, 1000}, {1, 1000}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rebuild, vovede_defaults, "Vovede", {{3, 4}})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rebuild, vovede_100_segments, "Vovede", {{3, 100}})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
