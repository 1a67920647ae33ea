// runway: a Lift over an open spline of N points with 100 self-crossings
// (N from 500 to 8000); lag: one frame of a 100 000-vertex mesh on a moving
// node.
#include <benchmark/benchmark.h>

#include <cmath>

#include "plugin_loader.h"
#include "qvsdk/bezier.h"
#include "qvsdk/host/core.h"
#include "qvsdk/modifier.h"
#include "qvsdk/node.h"

namespace {

// Holds one instance for a benchmark run.
struct Held : public ReferenceMaker {
    // Filled by SetReference when the constructor's ReplaceReference installs r.
    ReferenceTarget* t = nullptr;
    explicit Held(ReferenceTarget* r) { ReplaceReference(0, r); }
    ~Held() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return t; }
    void SetReference(int, ReferenceTarget* r) override { t = r; }
};

// Loads the plugins once per process, then creates the class by name. It returns null if the class
// is not found or is not a Modifier.
Modifier* make(const char* name) {
    static const qvhost::LoadReport plugins = qvhost::load_plugins(QV_PLUGIN_DIR);
    ClassDesc* d = ClassDirectory::instance().find(name);
    return d ? dynamic_cast<Modifier*>(d->Create(FALSE)) : nullptr;
}

// Out along y = 0, back as a wave crossing the way out 100 times.
BezierShape crossing_line(int n) {
    BezierShape s;
    Spline3D* sp = s.NewSpline();
    // The first half of the knots runs along y = 0 from x = 0 to 100; the other n - half form the
    // way back.
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        // Dividing by half - 1 makes the last outgoing knot land exactly on x = 100; for example,
        // with n = 500, i = 249 gives 249/249.
        const Point3 p(100.0f * float(i) / float(half - 1), 0.0f, 0.0f);
        sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
    }
    for (int i = 0; i < n - half; ++i) {
        // u runs from 0 to 1. x goes from 99.5 back to 0.5, and y = 5 sin(100πu + 0.3) makes 50
        // periods, so it crosses y = 0 100 times, all inside the outgoing line's x range.
        const float u = float(i) / float(n - half - 1);
        const Point3 p(99.5f - 99.0f * u, 5.0f * std::sin(50.0f * 2.0f * 3.14159265f * u + 0.3f), 0.0f);
        sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
    }
    return s;
}

void BM_RunwayLift(benchmark::State& state) {
    Held mod(make("runway"));
    Held shape(NewSplineShape());
    auto* m = dynamic_cast<Modifier*>(mod.t);
    auto* obj = dynamic_cast<SplineShape*>(shape.t);
    if (!m || !obj) {
        state.SkipWithError("runway not found");
        return;
    }
    const BezierShape input = crossing_line(int(state.range(0)));
    size_t knots = 0;
    for (auto _ : state) {
        // ModifyObject leaves its result in obj->shape, so the input is restored before each run.
        obj->shape = input;
        ObjectState os{obj};
        ModContext mc;
        m->ModifyObject(0, mc, &os, nullptr);
        knots = size_t(obj->shape.splines[0].KnotCount());
    }
    // Counts two added knots per crossing; for example, 500 input knots growing to 700 report 100
    // crossings.
    state.counters["crossings"] = double(knots - size_t(state.range(0))) / 2.0;
}
BENCHMARK(BM_RunwayLift)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

class MovingNode : public INode {
public:
    const char* GetName() override { return "mover"; }
    // Translates x by t/16. With t advancing 160 per frame, the node moves 10 units each frame.
    Matrix3 GetObjectTM(TimeValue t, Interval*) override {
        Matrix3 m;
        m.SetTrans(Point3(float(t) / 16.0f, 0.0f, 0.0f));
        return m;
    }
    ObjectState EvalWorldState(TimeValue) override { return {}; }
    Object* GetObjectRef() override { return nullptr; }
    void DeleteThis() override {}
};

class OneNodeCore : public CoreInterface {
public:
    // Every query gets the single node.
    void GetModifierNodes(Modifier*, std::vector<INode*>& nodes) override { nodes.assign(1, node); }
    INode* node = nullptr;
};

void BM_LagFrame100k(benchmark::State& state) {
    MovingNode node;
    OneNodeCore core;
    core.node = &node;
    // Installed before the modifier is created, and cleared again on both the early-return path
    // and the normal exit.
    install_core_interface(&core);
    Held mod(make("Lag Mod"));
    Held tri(CreateNewTriObject());
    auto* m = dynamic_cast<Modifier*>(mod.t);
    auto* obj = dynamic_cast<TriObject*>(tri.t);
    if (!m || !obj) {
        state.SkipWithError("lag not found");
        install_core_interface(nullptr);
        return;
    }
    obj->mesh.setNumVerts(100000);
    std::vector<Point3> base(100000);
    // Lays the vertices on a grid 317 wide; vertex i sits at (i % 317, i / 317), so 100000
    // vertices fill rows 0 to 315.
    for (size_t i = 0; i < base.size(); ++i) base[i] = Point3(float(i % 317), float(i / 317), 0.0f);
    TimeValue t = 0;
    for (auto _ : state) {
        // Resets the positions so every frame starts from the same base.
        obj->mesh.verts = base;
        ObjectState os{obj};
        ModContext mc;
        m->ModifyObject(t, mc, &os, &node);
        t += 160;
    }
    install_core_interface(nullptr);
}
BENCHMARK(BM_LagFrame100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
