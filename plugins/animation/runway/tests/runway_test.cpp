/*
 * Loads the runway modifier from its library and checks it only through its public calls. Settings
 * go in as saved chunks through Load, and a SplineShape of corner knots goes through ModifyObject;
 * results are read back as spline counts and knot positions. run() reloads every setting before
 * each evaluation, and looped cases clear the shape with NewShape, so each case starts afresh.
 * count_crossings solves crossings itself in double precision, apart from segments_cross. The
 * panel test drives the Parameters page through the host's click and spinner helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plugin_fixture.h"
#include "qvsdk/bezier.h"
#include "qvsdk/host/core.h"
#include "qvsdk/io.h"
#include "qvsdk/modifier.h"

namespace {

using Pts = std::vector<Point3>;

// Writes the four settings as the modifier saves them.
std::vector<uint8_t> settings(int32_t mode, int32_t symmetric, float amount, int32_t segments = 1) {
    // Writes mode, symmetric and segments before amount, unlike Save's order; Load picks chunks by
    // id, so the order does not matter. symmetric is passed as int32_t, so true becomes 1.
    ChunkWriter w;
    const std::pair<USHORT, int32_t> ints[] = {{0x1001, mode}, {0x1002, symmetric}, {0x1004, segments}};
    for (const auto& [id, v] : ints) {
        w.BeginChunk(id);
        save_value(&w, v);
        w.EndChunk();
    }
    w.BeginChunk(0x1003);
    save_value(&w, amount);
    w.EndChunk();
    return w.bytes();
}

IOResult load(Modifier* m, const std::vector<uint8_t>& b) {
    ChunkReader r(b.data(), b.size());
    return m->Load(&r);
}

std::vector<uint8_t> save(Modifier* m) {
    ChunkWriter w;
    EXPECT_EQ(m->Save(&w), IO_OK);
    return w.bytes();
}

void add_line(SplineShape& s, const Pts& pts, bool closed) {
    Spline3D* sp = s.shape.NewSpline();
    for (const Point3& p : pts) sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
    sp->SetClosed(closed);
}

Pts knots(const Spline3D& sp) {
    Pts out;
    for (int i = 0; i < sp.KnotCount(); ++i) out.push_back(sp.GetKnotPoint(i));
    return out;
}

// Crossings of a polyline strictly inside both segments (solved in double,
// clear of the ends by 1e-4, so touching strands do not count).
int count_crossings(const Pts& p, bool closed) {
    // A closed line has one segment per point, the last one wrapping back to point 0 through % n;
    // an open line has n - 1. Since j > i, each pair is tested once.
    const int n = int(p.size()), segs = closed ? n : n - 1;
    int count = 0;
    for (int i = 0; i < segs; ++i)
        for (int j = i + 1; j < segs; ++j) {
            const Point3 &a = p[size_t(i)], &b = p[size_t((i + 1) % n)], &c = p[size_t(j)], &d = p[size_t((j + 1) % n)];
            const double rx = double(b.x) - a.x, ry = double(b.y) - a.y, sx = double(d.x) - c.x, sy = double(d.y) - c.y;
            // Solves a + t r = c + u s; den is the cross product of r and s, near zero for
            // parallel strands, which are skipped.
            const double den = rx * sy - ry * sx;
            if (std::fabs(den) < 1e-12) continue;
            const double qx = double(c.x) - a.x, qy = double(c.y) - a.y;
            // For kEight's first and third segments: r = (10,10), s = (-10,10), den = 200, q =
            // (10,0), so t = u = 100 / 200 = 0.5, the crossing at (5,5).
            const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
            // Neighbouring segments meet at a shared end where t or u is 0 or 1, so the 1e-4
            // margins keep them from counting.
            if (t > 1e-4 && t < 1 - 1e-4 && u > 1e-4 && u < 1 - 1e-4) ++count;
        }
    return count;
}

// A closed figure eight: (0,0)-(10,10) and (10,0)-(0,10) cross once at (5,5), the midpoint of
// both.
const Pts kEight = {Point3(0.0f, 0.0f, 0.0f), Point3(10.0f, 10.0f, 0.0f), Point3(10.0f, 0.0f, 0.0f),
                    Point3(0.0f, 10.0f, 0.0f)};
// Five points taken in star order; as a closed line each strand crosses two others.
const Pts kStar = {Point3(0.0f, 10.0f, 0.0f), Point3(6.0f, -8.0f, 0.0f), Point3(-9.5f, 3.0f, 0.0f),
                   Point3(9.5f, 3.0f, 0.0f), Point3(-6.0f, -8.0f, 0.0f)};

class RunwayTest : public ::testing::Test {
protected:
    void SetUp() override {
        mod = holder.hold(plugin_test::make<Modifier>("runway.dlm", "runway"));
        ASSERT_NE(mod, nullptr);
        obj = holder.hold(NewSplineShape());
    }
    // Loads all four settings (segments 1), then evaluates at time 0 with no node; the result
    // replaces obj's shape.
    void run(int mode, bool symmetric, float amount) {
        ASSERT_EQ(load(mod, settings(mode, symmetric, amount)), IO_OK);
        ObjectState os{obj};
        ModContext mc;
        mod->ModifyObject(0, mc, &os, nullptr);
    }
    plugin_test::Holder holder;
    Modifier* mod = nullptr;
    SplineShape* obj = nullptr;
};

TEST_F(RunwayTest, LiftBridgesTheFirstPassOverTheCrossing) {
    add_line(*obj, kEight, true);
    run(2, false, 3.0f);
    ASSERT_EQ(obj->shape.SplineCount(), 1);
    const Spline3D& sp = obj->shape.splines[0];
    EXPECT_TRUE(sp.Closed());
    // The crossing goes in twice: raised to z = 3 (the amount) on the first pass along the first
    // diagonal, left at z 0 on the second pass; the four corners keep their order.
    EXPECT_EQ(knots(sp), (Pts{kEight[0], Point3(5.0f, 5.0f, 3.0f), kEight[1], kEight[2], Point3(5.0f, 5.0f, 0.0f),
                              kEight[3]}));
    // Inserted knots too must be corner line knots with both handles on the knot.
    for (int i = 0; i < sp.KnotCount(); ++i) {
        const SplineKnot& k = sp.GetKnot(i);
        EXPECT_EQ(k.Ktype(), KTYPE_CORNER);
        EXPECT_EQ(k.Ltype(), LTYPE_LINE);
        EXPECT_EQ(k.InVec(), k.Knot());
        EXPECT_EQ(k.OutVec(), k.Knot());
    }
}

TEST_F(RunwayTest, LiftFindsEveryCrossingOfALongLine) {
    // Out along y = 0 and back as a wave crossing the way out 100 times.
    Pts pts;
    // 1000 points along y = 0 from x 0 to 100, then 1000 back from x 99.5 to 0.5. sin(100πu + 0.3)
    // is zero where 100πu + 0.3 = kπ for k = 1 to 100, so the way back crosses the way out 100
    // times.
    for (int i = 0; i < 1000; ++i) pts.push_back(Point3(100.0f * float(i) / 999.0f, 0.0f, 0.0f));
    for (int i = 0; i < 1000; ++i) {
        const float u = float(i) / 999.0f;
        pts.push_back(Point3(99.5f - 99.0f * u, 5.0f * std::sin(100.0f * 3.14159265f * u + 0.3f), 0.0f));
    }
    add_line(*obj, pts, false);
    run(2, false, 1.0f);
    ASSERT_EQ(obj->shape.SplineCount(), 1);
    const Pts k = knots(obj->shape.splines[0]);
    // Each crossing adds one knot on each pass: 2000 + 2 × 100.
    ASSERT_EQ(k.size(), pts.size() + 200);
    // Every input point has z 0, so z == 1 counts only raised knots: one per crossing.
    EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const Point3& p) { return p.z == 1.0f; }), 100)
        << "every other crossing met along the line is raised";
}

TEST_F(RunwayTest, LiftSymmetricTreatsEveryCrossingAlike) {
    add_line(*obj, kEight, true);
    run(2, true, 3.0f);
    const Pts k = knots(obj->shape.splines[0]);
    ASSERT_EQ(k.size(), 6u);
    EXPECT_EQ(k[1], Point3(5.0f, 5.0f, 3.0f));
    // With symmetric on, the second pass goes to -amount, so (5,5) appears once at z 3 and once at
    // z -3.
    EXPECT_EQ(k[4], Point3(5.0f, 5.0f, -3.0f)) << "the second pass goes down as far";
}

TEST_F(RunwayTest, BreakAtZeroSplitsExactlyAtTheCrossing) {
    add_line(*obj, kEight, true);
    run(1, false, 0.0f);
    ASSERT_EQ(obj->shape.SplineCount(), 2);
    const Point3 x(5.0f, 5.0f, 0.0f);
    // At amount 0 both passes are cut at (5,5), so the closed loop becomes two open pieces, each
    // starting and ending at the crossing; the first runs through point 3 and wraps to point 0.
    EXPECT_EQ(knots(obj->shape.splines[0]), (Pts{x, kEight[3], kEight[0], x})) << "the piece across the start";
    EXPECT_EQ(knots(obj->shape.splines[1]), (Pts{x, kEight[1], kEight[2], x}));
    for (const Spline3D& sp : obj->shape.splines) EXPECT_FALSE(sp.Closed());
}

TEST_F(RunwayTest, BreakWithAGapAndNegativeAmount) {
    add_line(*obj, kEight, true);
    // Negative amount, symmetric off: only the second pass is broken.
    run(1, false, -1.0f);
    ASSERT_EQ(obj->shape.SplineCount(), 1);
    const Pts k = knots(obj->shape.splines[0]);
    ASSERT_EQ(k.size(), 6u);
    // The line starts and ends 1 = |amount| from (5,5) along the 45° strand from (10,0) to (0,10),
    // an x offset of g = 1/√2; the 6 knots are the four corners and the two gap ends.
    const float g = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(k.front().x, 5.0f - g, 1e-5f);
    EXPECT_NEAR(k.back().x, 5.0f + g, 1e-5f);
    EXPECT_EQ(count_crossings(k, false), 0);
}

TEST_F(RunwayTest, NonSelfintersectingLeavesNoCrossing) {
    struct Case {
        const Pts* pts;
        float amount;
        bool symmetric;
    };
    // The eight and the star at zero, positive and negative amounts, with symmetric on once; each
    // run must give one closed line with no crossing by count_crossings.
    for (const Case& c : {Case{&kEight, 0.0f, false}, Case{&kEight, 1.0f, false}, Case{&kStar, 0.0f, false},
                          Case{&kStar, 0.5f, false}, Case{&kStar, -0.5f, false}, Case{&kStar, 0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << c.pts->size() << " points, amount " << c.amount << " sym " << c.symmetric);
        obj->shape.NewShape();
        add_line(*obj, *c.pts, true);
        // Makes sure each input really crosses, so a zero count after the run is meaningful.
        ASSERT_GT(count_crossings(*c.pts, true), 0);
        run(4, c.symmetric, c.amount);
        ASSERT_EQ(obj->shape.SplineCount(), 1);
        EXPECT_TRUE(obj->shape.splines[0].Closed());
        EXPECT_EQ(count_crossings(knots(obj->shape.splines[0]), true), 0);
    }
}

TEST_F(RunwayTest, LinesWithoutCrossingsPassUnchanged) {
    // A square, a curved spline (its handles must stay) and a line whose end
    // touches an earlier segment exactly (not a crossing).
    const Pts square = {Point3(0.0f, 0.0f, 0.0f), Point3(10.0f, 0.0f, 0.0f), Point3(10.0f, 10.0f, 0.0f),
                        Point3(0.0f, 10.0f, 0.0f)};
    // touch ends at (5,5), the midpoint of its first segment: there t = 0.5, but the parameter on
    // its own last segment is exactly 1, so the end does not count as a crossing.
    const Pts touch = {Point3(0.0f, 0.0f, 0.0f), Point3(10.0f, 10.0f, 0.0f), Point3(10.0f, 0.0f, 0.0f),
                       Point3(5.0f, 5.0f, 0.0f)};
    // Every closed state, mode and symmetric setting: 2 × 3 × 2 = 12 runs.
    for (bool closed : {false, true})
        for (int mode : {1, 2, 4})
            for (bool sym : {false, true}) {
                SCOPED_TRACE(testing::Message() << "closed " << closed << " mode " << mode << " sym " << sym);
                obj->shape.NewShape();
                add_line(*obj, square, closed);
                add_line(*obj, touch, false);
                Spline3D* curve = obj->shape.NewSpline();
                curve->AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, Point3(20.0f, 0.0f, 0.0f),
                                          Point3(19.0f, -1.0f, 0.0f), Point3(21.0f, 2.0f, 0.0f)));
                curve->AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, Point3(30.0f, 0.0f, 0.0f),
                                          Point3(29.0f, 3.0f, 0.0f), Point3(31.0f, 0.0f, 0.0f)));
                curve->SetClosed(closed);
                // A copy taken before the run; each spline is compared with its copy by index, so
                // the count and order must stay too.
                const BezierShape before = obj->shape;
                run(mode, sym, 2.0f);
                ASSERT_EQ(obj->shape.SplineCount(), before.SplineCount());
                for (int i = 0; i < before.SplineCount(); ++i)
                    EXPECT_TRUE(obj->shape.splines[size_t(i)] == before.splines[size_t(i)]) << "spline " << i;
            }
}

TEST_F(RunwayTest, SettingsRoundTripAndDamagedChunksFail) {
    // segments 300 is above the clamp on load, so the saved value is 256; a second load and save
    // must give the same bytes.
    ASSERT_EQ(load(mod, settings(4, 1, -2.5f, 300)), IO_OK);
    const std::vector<uint8_t> saved = save(mod);
    auto* copy = holder.hold(plugin_test::make<Modifier>("runway.dlm", "runway"));
    ASSERT_EQ(load(copy, saved), IO_OK);
    EXPECT_EQ(save(copy), saved);
    // Chunk ids in order and their four-byte values; segments are clamped
    // to 256 when read.
    ChunkReader r(saved.data(), saved.size());
    const USHORT ids[] = {0x1001, 0x1002, 0x1003, 0x1004};
    const int32_t ints[] = {4, 1, 0, 256};
    // Save's order is mode, symmetric, amount, segments, each four bytes: 4, 1, -2.5 and 256.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(r.OpenChunk(), IO_OK);
        EXPECT_EQ(r.CurChunkID(), ids[i]);
        ASSERT_EQ(r.CurChunkLength(), 4u);
        int32_t v = 0;
        float f = 0;
        if (ids[i] == 0x1003) {
            load_value(&r, f);
            EXPECT_EQ(f, -2.5f);
        } else {
            load_value(&r, v);
            EXPECT_EQ(v, ints[i]);
        }
        r.CloseChunk();
    }
    // Unknown chunks are skipped; a short one fails the load.
    ChunkWriter w;
    w.BeginChunk(0x2000);
    save_value(&w, int64_t(9));
    w.EndChunk();
    w.BeginChunk(0x1003);
    save_value(&w, int16_t(1));
    w.EndChunk();
    auto* bad = holder.hold(plugin_test::make<Modifier>("runway.dlm", "runway"));
    EXPECT_EQ(load(bad, w.bytes()), IO_ERROR);
    // A clone keeps the settings.
    RemapDir remap;
    // The clone's saved bytes must equal the original's.
    auto* clone = holder.hold(dynamic_cast<Modifier*>(mod->Clone(remap)));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(save(clone), saved);
}

TEST_F(RunwayTest, PanelSetsModeSymmetricAndAmount) {
    add_line(*obj, kEight, true);
    CoreInterface* ip = host_core();
    mod->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Parameters");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(mod->LocalValidity(0), NEVER) << "empty while edited";
    // Ids follow panel.cpp's enum: 1001 Break, 1004 symmetric, 1006 amount spinner, 1008 segments
    // spinner.
    EXPECT_TRUE(panel_click(page, 1001));               // Break
    EXPECT_TRUE(panel_click(page, 1004));               // symmetric
    EXPECT_TRUE(panel_set_spinner(page, 1006, 0.5f));   // Amount
    EXPECT_FALSE(panel_set_spinner(page, 1008, 3.0f)) << "Segments is shown disabled";
    mod->EndEditParams(ip, 0, nullptr);
    // EndEditParams removes both rollup pages.
    EXPECT_TRUE(ip->pages().empty());
    // Outside editing, LocalValidity is just the instant asked for.
    EXPECT_EQ(mod->LocalValidity(0), Interval(0, 0));
    ObjectState os{obj};
    ModContext mc;
    mod->ModifyObject(0, mc, &os, nullptr);
    // Break, symmetric, 0.5: both passes of the eight's one crossing are cut, leaving two pieces.
    EXPECT_EQ(obj->shape.SplineCount(), 2) << "both passes broken with a gap";
}

}  // namespace
