/*
 * Exercises the knotcube plugin through its loaded library. Each test makes objects by library and
 * class name, sets the block by raw index, and checks mesh counts, ring geometry, face attributes,
 * mouse creation, panels and cloning. The fixture clears assertion reports before every test and
 * fails at teardown if any report was raised. A build that hits assert1 therefore fails even when
 * its own checks pass. Every object made is kept by the fixture's holder.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plugin_fixture.h"
#include "qvsdk/assert.h"
#include "qvsdk/host/core.h"
#include "qvsdk/object.h"

namespace {

struct Params {
    float length = 10, offset = 2, radius = 1;
    int len_segs = 1, sides = 6;
};

class KnotCubeTest : public ::testing::Test {
protected:
    // Sets the five entries by indices 0 to 4, relying on the block's indices following the PB_
    // order of length, offset, radius, segments and sides.
    SimpleObject* make(const Params& p) {
        auto* obj = holder.hold(plugin_test::make<SimpleObject>("knotcube.dlo", "knotcube"));
        EXPECT_NE(obj, nullptr);
        obj->pblock->SetValue(0, 0, p.length);
        obj->pblock->SetValue(1, 0, p.offset);
        obj->pblock->SetValue(2, 0, p.radius);
        obj->pblock->SetValue(3, 0, p.len_segs);
        obj->pblock->SetValue(4, 0, p.sides);
        return obj;
    }
    void SetUp() override { clear_assert_reports(); }
    void TearDown() override { EXPECT_TRUE(assert_reports().empty()); }
    plugin_test::Holder holder;
};

// Rings are stored consecutively, d vertices each, so ring r occupies vertices r·d to r·d + d − 1
// and its average is the tube's centre there.
Point3 centroid(const Mesh& m, int ring, int d) {
    Point3 c;
    for (int k = 0; k < d; ++k) c += m.verts[size_t(ring * d + k)];
    return c / float(d);
}

TEST_F(KnotCubeTest, CountsFollowTheClampedSegmentation) {
    struct Case {
        int len_segs, sides, verts;
    };
    // 1 × 6 gives 18·6·7 = 756. 300 sides clamp to 256 and 3 sides to 4. Segment counts of 0 and
    // −5 clamp to 1, so they give 756 again. 3 segments × 5 sides gives 18·5·8 = 720.
    const Case cases[] = {
        {1, 6, 756}, {1, 300, 18 * 256 * 257}, {1, 3, 18 * 4 * 5}, {0, 6, 756}, {-5, 6, 756}, {3, 5, 18 * 5 * 8},
    };
    for (const Case& c : cases) {
        Params p;
        p.len_segs = c.len_segs;
        p.sides = c.sides;
        Mesh* m = make(p)->GetMesh(0);
        EXPECT_EQ(m->getNumVerts(), c.verts) << c.len_segs << " x " << c.sides;
        EXPECT_EQ(m->getNumFaces(), 2 * c.verts) << c.len_segs << " x " << c.sides;
        EXPECT_EQ(m->getNumTVerts(), 0);
    }
    // 256 sides, one segment: 1 184 256 vertices and 2 368 512 faces.
    EXPECT_EQ(18 * 256 * 257, 1184256);
}

// The first ring by hand: origin (5, 5, 5), the run along -x (F turned
// -90 degrees about y maps local (x, y, z) to (-z, y, x)).
TEST_F(KnotCubeTest, TheFirstRingStartsAtTheCubeCornerGoingAlongMinusX) {
    Mesh* m = make(Params{})->GetMesh(0);
    for (int k = 0; k < 6; ++k) {
        // Vertex k lies at 60k degrees. The section point (cos a, sin a, 0) moved R = 1 along the
        // run is (cos a, sin a, 1). F maps it to (−1, sin a, cos a), and the origin (5, 5, 5) is
        // then added.
        const double a = k * 60.0 * 0.017453292;
        const Point3& v = m->verts[size_t(k)];
        EXPECT_NEAR(v.x, 5.0 - 1.0, 1e-5);
        EXPECT_NEAR(v.y, 5.0 + std::sin(a), 1e-5);
        EXPECT_NEAR(v.z, 5.0 + std::cos(a), 1e-5);
    }
    // The run's end ring (L = 1): one step of Lc - 2R = 8 further along -x.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(m->verts[size_t(6 + k)].x, 5.0 - 9.0, 1e-5);
}

// Every ring is a circle of the tube radius, and the sweep goes on without a
// jump or a twist from each ring to the next, the last ring to the first:
// corresponding points move by at most a run step or a bend step.
TEST_F(KnotCubeTest, TheSweepIsContinuousUntwistedAndCloses) {
    for (const Params& p : {Params{}, Params{20, 3, 2, 4, 8}, Params{10, 2, 1, 1, 256}}) {
        Mesh* m = make(p)->GetMesh(0);
        // The mesh uses the clamped side count, so d must be clamped the same way to split
        // vertices into rings.
        const int d = std::clamp(p.sides, 4, 256), rings = m->getNumVerts() / d;
        // Each of the 18 sections gives len_segs + 1 run rings plus d − 1 bend rings. The defaults
        // give 18·(1 + 1 + 5) = 126.
        ASSERT_EQ(rings, 18 * (d + p.len_segs));
        const double run_step = (p.length - 2 * p.radius) / p.len_segs;
        // The ring centre lies R from the bend axis and turns 360/d/4 degrees per step, so it
        // moves 2R·sin(step/2). With d = 6 the step is 15 degrees, giving about 0.261.
        const double bend = 2.0 * p.radius * std::sin((360.0 / d) * 0.25 * 0.017453292 / 2.0);
        // A ring point can lie up to 2R from the bend axis, twice as far as the centre, so its
        // move is bounded by twice the centre's chord.
        const double most = std::max(run_step, 2.0 * bend) + 1e-3;
        for (int r = 0; r < rings; ++r) {
            const int next = (r + 1) % rings;
            const Point3 c = centroid(*m, r, d);
            const double gap = Length(centroid(*m, next, d) - c);
            EXPECT_LE(gap, std::max(run_step, bend) + 1e-3) << "ring " << r;
            // The shortest centre gap is either a short run's step, (Lc − 2R − O)/L (6 for the
            // defaults), or a bend step.
            EXPECT_GE(gap, std::min(run_step - p.offset / p.len_segs, bend) - 1e-3) << "ring " << r;
            for (int k = 0; k < d; ++k) {
                EXPECT_NEAR(Length(m->verts[size_t(r * d + k)] - c), p.radius, 1e-3 * p.radius);
                // next wraps to ring 0 after the last ring, so this also checks that the tube
                // closes on itself.
                ASSERT_LE(Length(m->verts[size_t(next * d + k)] - m->verts[size_t(r * d + k)]), most)
                    << "ring " << r << " point " << k;
            }
        }
    }
}

TEST_F(KnotCubeTest, FacesFaceOutwardWithFacingIdsAndSmoothingOne) {
    Mesh* m = make(Params{})->GetMesh(0);
    // Expected material id by the normal's dominant axis: +x, +y and +z give 3, 5 and 0; −x, −y
    // and −z give 2, 4 and 1.
    static const USHORT pos[3] = {3, 5, 0}, neg[3] = {2, 4, 1};
    for (int i = 0; i < m->getNumFaces(); ++i) {
        const Face& f = m->faces[size_t(i)];
        EXPECT_EQ(f.smGroup, 1u);
        EXPECT_EQ(f.flags & 7u, 5u);  // forward quads: visible, hidden, visible
        // This corner order yields the normal whose sign the outward check below expects.
        const Point3 n = (m->verts[f.v[0]] - m->verts[f.v[2]]) ^ (m->verts[f.v[1]] - m->verts[f.v[0]]);
        const int axis = DuzComponent(n);
        EXPECT_EQ(f.getMatID(), n[axis] >= 0 ? pos[axis] : neg[axis]) << "face " << i;
        // Outward: away from the centre of the ring of its first corner. The
        // bends turn about the tube's inner side (bend radius = tube
        // radius), so the faces there have no area and no direction.
        if (Length(n) < 1e-3f) continue;
        // Division by 6 because the default object has six sides per ring.
        const Point3 c = centroid(*m, int(f.v[0]) / 6, 6);
        EXPECT_GT(DotProd(n, m->verts[f.v[0]] - c), 0.0f) << "face " << i;
    }
}

TEST_F(KnotCubeTest, MouseCreationSizesTheCubesByTheDrag) {
    SimpleObject* obj = make(Params{});
    CreateMouseCallBack* cb = obj->GetCreateMouseCallBack();
    ViewExp view;
    Matrix3 tm;
    // First click at screen (10, 20). It fixes the origin and suspends snapping.
    EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 0, 0, IPoint2{10, 20}, tm), CREATE_CONTINUE);
    EXPECT_TRUE(obj->suspendSnap);
    EXPECT_EQ(cb->proc(&view, MOUSE_MOVE, 1, 0, IPoint2{13, 24}, tm), CREATE_CONTINUE);
    // The closing click, 30 and 40 from the first, ends creation. The move before it only resized.
    EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 1, 0, IPoint2{40, 60}, tm), CREATE_STOP);
    EXPECT_FALSE(obj->suspendSnap);
    const Point3 at = tm.GetTrans();
    IPoint2 out{};
    // The creation matrix's translation is the snapped first point.
    EXPECT_EQ(at, view.SnapPoint(IPoint2{10, 20}, out, nullptr, SNAP_IN_PLANE));
    const float g = std::sqrt(30.0f * 30.0f + 40.0f * 40.0f + 0.01f * 0.01f);
    const float want[3] = {g, 0.2f * g, 0.1f * g};
    for (int i = 0; i < 3; ++i) {
        float v = 0;
        Interval iv = FOREVER;
        // Indices 0 to 2 read back length, offset and radius.
        obj->pblock->GetValue(param_index(i), 0, v, iv);
        EXPECT_FLOAT_EQ(v, want[i]) << i;
    }
    EXPECT_EQ(cb->proc(&view, MOUSE_ABORT, 0, 0, IPoint2{0, 0}, tm), CREATE_ABORT);
}

TEST_F(KnotCubeTest, PanelGroupsLabelsAndAboutPage) {
    SimpleObject* obj = make(Params{});
    CoreInterface* ip = host_core();
    obj->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Parameters");
    ASSERT_NE(page, nullptr);
    std::vector<std::string> texts;
    for (const auto& c : page->children)
        if (c->kind == DLG_STATIC || c->kind == DLG_GROUP) texts.push_back(c->text);
    // Static and group texts in panel order: each group caption followed by its labels.
    EXPECT_EQ(texts, (std::vector<std::string>{"Cubes", "Length", "Offset", "Radius", "Segmentation", "Length", "Radius"}));
    HWND about = ip->find_page("About");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->flags, 0u);
    std::vector<std::string> lines;
    for (const auto& c : about->children) lines.push_back(c->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"knotcube V2.0", "Nov 15th, 1997"}));
    obj->EndEditParams(ip, 0, nullptr);
    // Ending the edit removes every page that beginning it added.
    EXPECT_TRUE(ip->pages().empty());
}

TEST_F(KnotCubeTest, CloneCopiesTheBlockAndRebuilds) {
    Params p;
    p.sides = 9;
    SimpleObject* obj = make(p);
    RemapDir remap;
    auto* copy = holder.hold(dynamic_cast<SimpleObject*>(obj->Clone(remap)));
    ASSERT_NE(copy, nullptr);
    // The clone starts with an empty validity, so asking for its mesh rebuilds. 9 sides and 1
    // segment give 18·9·10 = 1620 vertices.
    EXPECT_TRUE(copy->ivalid.Empty());
    EXPECT_EQ(copy->GetMesh(0)->getNumVerts(), 18 * 9 * 10);
}

}  // namespace
