/*
 * Tests of the twistloop plugin, loaded through the plugin fixture. They check vertices against an
 * independent copy of the ring formula, face order, visibility bits, smoothing and facing ids, how
 * the band closes for odd and even loop counts, the angle turn, clamping and refusal of segment
 * counts, mouse creation, track names and the panel, and cloning. make() writes block entries by
 * index, and the fixture's SetUp and TearDown require that no assertion report is left over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plugin_fixture.h"
#include "qvsdk/assert.h"
#include "qvsdk/host/core.h"
#include "qvsdk/object.h"

namespace {

// Equal to the plugin's conversion factor, so the expected points agree with the mesh to within
// 1e-4.
constexpr double kDeg = 0.017453289;

// These defaults match the table's row defaults.
struct Params {
    int loops = 1, lsegs = 24, wsegs = 2;
    float angle = 0, length = 10, width = 1;
};

class TwistLoopTest : public ::testing::Test {
protected:
    // The block indexes are 4 loops, 5 angle, 0 length, 1 width, 2 length segments and 3 width
    // segments.
    SimpleObject* make(const Params& p) {
        auto* obj = holder.hold(plugin_test::make<SimpleObject>("twistloop.dlo", "twistloop"));
        EXPECT_NE(obj, nullptr);
        obj->pblock->SetValue(4, 0, p.loops);
        obj->pblock->SetValue(5, 0, p.angle);
        obj->pblock->SetValue(0, 0, p.length);
        obj->pblock->SetValue(1, 0, p.width);
        obj->pblock->SetValue(2, 0, p.lsegs);
        obj->pblock->SetValue(3, 0, p.wsegs);
        return obj;
    }
    void SetUp() override { clear_assert_reports(); }
    void TearDown() override { EXPECT_TRUE(assert_reports().empty()); }
    plugin_test::Holder holder;
};

// Vertex (row i, column j) by the ring formula.
Point3 expected(const Params& p, int i, int j) {
    // This mirrors the build term by term, including the 180 subtracted from A. With the defaults,
    // dT is 7.5 degrees per column and dA is 15 degrees.
    const double dT = (p.loops * 180.0 / p.lsegs) * kDeg, dA = (360.0 / p.lsegs) * kDeg;
    const double v = i * (double(p.width) / p.wsegs) - p.width / 2.0;
    const double T = j * dT + p.angle * kDeg, A = j * dA - 180.0;
    return Point3(p.length * std::cos(A) + p.length, v * std::cos(T), v * std::sin(T) + p.length * std::sin(A));
}

void expect_near(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TwistLoopTest, DefaultsFollowTheRingFormulaOnBothSides) {
    Mesh* m = make(Params{})->GetMesh(0);
    // Three rows of 25 columns, on two sides, give 150 vertices. Four triangles per length
    // segment, over 2 width rows plus 1 edge, give 4*24*3 = 288 faces.
    ASSERT_EQ(m->getNumVerts(), 150);
    ASSERT_EQ(m->getNumFaces(), 288);
    EXPECT_EQ(m->getNumTVerts(), 0);
    const Params p;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 24; ++j) {
            expect_near(m->verts[size_t(i * 25 + j)], expected(p, i, j));
            // The back side repeats the front positions 75 indices later.
            expect_near(m->verts[size_t(75 + i * 25 + j)], expected(p, i, j));
        }
}

TEST_F(TwistLoopTest, FacesCarryOrderVisibilitySmoothingAndFacingIds) {
    Mesh* m = make(Params{})->GetMesh(0);
    // First front quad (a=0, b=25, c=26, d=1), forward.
    const Face& f0 = m->faces[0];
    const Face& f1 = m->faces[1];
    EXPECT_EQ((std::array<DWORD, 3>{f0.v[0], f0.v[1], f0.v[2]}), (std::array<DWORD, 3>{25, 0, 26}));
    EXPECT_EQ((std::array<DWORD, 3>{f1.v[0], f1.v[1], f1.v[2]}), (std::array<DWORD, 3>{1, 26, 0}));
    // The low three flag bits are 5 for forward triangles and 3 for reverse ones.
    EXPECT_EQ(f0.flags & 7u, 5u);
    // First back quad, reverse, indices moved by N = 75.
    const Face& b0 = m->faces[96];
    EXPECT_EQ((std::array<DWORD, 3>{b0.v[0], b0.v[1], b0.v[2]}), (std::array<DWORD, 3>{75, 100, 101}));
    EXPECT_EQ(b0.flags & 7u, 3u);
    // Edge at row 0 (reverse) and at row w (forward).
    const Face& e0 = m->faces[192];
    EXPECT_EQ((std::array<DWORD, 3>{e0.v[0], e0.v[1], e0.v[2]}), (std::array<DWORD, 3>{0, 75, 76}));
    const Face& ew = m->faces[240];
    EXPECT_EQ((std::array<DWORD, 3>{ew.v[0], ew.v[1], ew.v[2]}), (std::array<DWORD, 3>{125, 50, 126}));
    // Material ids follow the sign of the normal along the axis that DuzComponent returns, with
    // one id per signed axis.
    static const USHORT pos[3] = {3, 5, 0}, neg[3] = {2, 4, 1};
    for (int i = 0; i < m->getNumFaces(); ++i) {
        const Face& f = m->faces[size_t(i)];
        EXPECT_EQ(f.smGroup, 2u);
        const Point3 n = (m->verts[f.v[0]] - m->verts[f.v[2]]) ^ (m->verts[f.v[1]] - m->verts[f.v[0]]);
        const int axis = DuzComponent(n);
        EXPECT_EQ(f.getMatID(), n[axis] >= 0 ? pos[axis] : neg[axis]) << "face " << i;
    }
}

// For odd loops, column 24 of row i lands on column 0 of row 3-i. For even loops it lands on the
// same row.
TEST_F(TwistLoopTest, LoopsDecideHowTheEndColumnMeetsTheStart) {
    // Odd loops: rows meet reversed (one-sided band); even: in order.
    for (int loops : {1, 2, 3}) {
        Params p;
        p.loops = loops;
        p.wsegs = 3;
        Mesh* m = make(p)->GetMesh(0);
        for (int i = 0; i <= 3; ++i) {
            const int meets = loops % 2 ? 3 - i : i;
            expect_near(m->verts[size_t(i * 25 + 24)], m->verts[size_t(meets * 25)]);
        }
    }
}

TEST_F(TwistLoopTest, OneWidthSegmentGivesSingleQuadsAcross) {
    Params p;
    p.wsegs = 1;
    p.lsegs = 10;
    Mesh* m = make(p)->GetMesh(0);
    // One width segment and 10 length segments give 2 rows of 11 vertices on each of 2 sides (44),
    // and 80 faces.
    EXPECT_EQ(m->getNumVerts(), 2 * 2 * 11);
    EXPECT_EQ(m->getNumFaces(), 8 * 10);  // 4s on the faces, 4s on the edges
}

TEST_F(TwistLoopTest, AngleTurnsEveryCrossSectionByTheSameAmount) {
    Params p;
    Mesh* flat = make(p)->GetMesh(0);
    p.angle = 30;
    Mesh* turned = make(p)->GetMesh(0);
    const float c = std::cos(float(30 * kDeg)), s = std::sin(float(30 * kDeg));
    for (int j = 0; j <= 24; ++j) {
        const Point3 centre = (flat->verts[size_t(j)] + flat->verts[size_t(50 + j)]) * 0.5f;
        const Point3 a = flat->verts[size_t(j)] - centre, b = turned->verts[size_t(j)] - centre;
        EXPECT_NEAR(b.y, a.y * c - a.z * s, 1e-4);
        EXPECT_NEAR(b.z, a.y * s + a.z * c, 1e-4);
    }
}

TEST_F(TwistLoopTest, SegmentCountsOutsideTheUsableRangeAreSafe) {
    Params p;
    p.lsegs = 0;
    p.wsegs = -3;
    // A length segment count of 0 and a width count of -3 become 1 each, giving 4*1*(1+1) = 8
    // faces.
    EXPECT_EQ(make(p)->GetMesh(0)->getNumFaces(), 4 * 1 * 2);  // taken as 1 and 1
}

// The panel allows counts whose mesh cannot be built (here 2e10 vertices):
// a report, and the last mesh stays until the counts come back in reach.
TEST_F(TwistLoopTest, AMeshOutOfReachIsReportedAndTheLastMeshStays) {
    SimpleObject* obj = make(Params{});
    ASSERT_EQ(obj->GetMesh(0)->getNumVerts(), 150);
    // 100001 by 100001 vertices on two sides is about 2e10, far above the 2^23 vertex cap.
    obj->pblock->SetValue(2, 0, 100000);
    obj->pblock->SetValue(3, 0, 100000);
    EXPECT_EQ(obj->GetMesh(0)->getNumVerts(), 150);
    EXPECT_EQ(obj->GetMesh(0)->getNumFaces(), 288);
    EXPECT_EQ(assert_reports().size(), 1u);
    clear_assert_reports();
    obj->pblock->SetValue(2, 0, 30);
    obj->pblock->SetValue(3, 0, 1);
    // 31 columns by 2 rows by 2 sides gives 124 vertices, within reach, so the build resumes.
    EXPECT_EQ(obj->GetMesh(0)->getNumVerts(), 2 * 2 * 31);
}

TEST_F(TwistLoopTest, MouseCreationTakesTheSmallerCornerInEveryDirection) {
    struct Case {
        IPoint2 a, b;
        Point3 trans;
    };
    // For every drag direction the corner is (2,3) and the size is 10 by 5. Only the first drag,
    // toward +x and +y, keeps z at 0.
    const Case cases[] = {
        {{2, 3}, {12, 8}, Point3(2.0f, 3.0f, 0.0f)},
        {{12, 8}, {2, 3}, Point3(2.0f, 3.0f, 0.01f)},
        {{12, 3}, {2, 8}, Point3(2.0f, 3.0f, 0.01f)},
        {{2, 8}, {12, 3}, Point3(2.0f, 3.0f, 0.01f)},
    };
    for (const Case& c : cases) {
        SimpleObject* obj = make(Params{});
        CreateMouseCallBack* cb = obj->GetCreateMouseCallBack();
        ViewExp view;
        Matrix3 tm;
        EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 0, 0, c.a, tm), CREATE_CONTINUE);
        EXPECT_TRUE(obj->suspendSnap);
        EXPECT_EQ(cb->proc(&view, MOUSE_MOVE, 1, 0, IPoint2{40, 40}, tm), CREATE_CONTINUE);
        EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 1, 0, c.b, tm), CREATE_STOP);
        EXPECT_FALSE(obj->suspendSnap);
        expect_near(tm.GetTrans(), c.trans);
        float len = 0, wid = 0;
        Interval iv = FOREVER;
        obj->pblock->GetValue(0, 0, len, iv);
        obj->pblock->GetValue(1, 0, wid, iv);
        EXPECT_FLOAT_EQ(len, 10.0f);
        EXPECT_FLOAT_EQ(wid, 5.0f);
        EXPECT_EQ(cb->proc(&view, MOUSE_ABORT, 0, 0, c.a, tm), CREATE_ABORT);
    }
}

TEST_F(TwistLoopTest, TrackNamesDimensionsAndPanel) {
    SimpleObject* obj = make(Params{});
    const char* names[6] = {"Length", "Width", "Lsegs", "Wsegs", "Loops", "Angle"};
    // Loops and Angle report the world dimension, as their rows declare.
    ParamDimension* dims[6] = {stdWorldDim, stdWorldDim, stdSegmentsDim, stdSegmentsDim, stdWorldDim, stdWorldDim};
    for (int id = 0; id < 6; ++id) {
        EXPECT_EQ(obj->GetParameterName(id), names[id]);
        EXPECT_EQ(obj->GetParameterDim(id), dims[id]);
    }
    // An id past the last row gives an empty name and defaultDim.
    EXPECT_EQ(obj->GetParameterName(6), "");
    EXPECT_EQ(obj->GetParameterDim(6), defaultDim);

    CoreInterface* ip = host_core();
    obj->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Parameters");
    ASSERT_NE(page, nullptr);
    std::vector<std::string> labels;
    for (const auto& c : page->children)
        if (c->kind == DLG_STATIC) labels.push_back(c->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Loops", "Angle", "Length", "Width", "LenSegs", "WidSegs"}));
    ASSERT_NE(ip->find_page("About"), nullptr);
    EXPECT_EQ(ip->find_page("About")->flags, 1u);
    // Switching to a second object of the class keeps the same page.
    SimpleObject* other = make(Params{});
    other->BeginEditParams(ip, 0, obj);
    EXPECT_EQ(ip->find_page("Parameters"), page);
    // The panel writes the block through the spinner.
    EXPECT_TRUE(panel_set_spinner(page, 1002, 4));
    int loops = 0;
    Interval iv = FOREVER;
    other->pblock->GetValue(4, 0, loops, iv);
    EXPECT_EQ(loops, 4);
    // The automatic step follows the value: about a hundredth of it, as a
    // power of ten (Length 10 steps by 0.1, 2500 by 10; counts by 1).
    struct Step {
        int spin;
        float value, step;
    };
    for (const Step& c : {Step{1006, 10.0f, 0.1f}, Step{1006, 2500.0f, 10.0f}, Step{1006, 0.5f, 0.01f},
                          Step{1004, 0.0f, 0.01f}, Step{1010, 5000.0f, 1.0f}}) {
        ASSERT_TRUE(panel_set_spinner(page, c.spin, c.value));
        EXPECT_FLOAT_EQ(GetDlgItem(page, c.spin)->scale, c.step) << c.spin << " at " << c.value;
    }
    // This reloads the page from obj's block (Length 10), so the Length step returns to 0.1.
    obj->BeginEditParams(ip, 0, other);  // reloads the page from obj's block (Length 10)
    EXPECT_FLOAT_EQ(GetDlgItem(page, 1006)->scale, 0.1f);
    other->EndEditParams(ip, 0, nullptr);
    // Ending the edit with flags 0 still removes the pages here, unlike the studbrick case.
    EXPECT_TRUE(ip->pages().empty());
}

TEST_F(TwistLoopTest, CloneCopiesTheBlockAndRebuilds) {
    Params p;
    p.loops = 3;
    SimpleObject* obj = make(p);
    obj->GetMesh(0);
    RemapDir remap;
    auto* copy = holder.hold(dynamic_cast<SimpleObject*>(obj->Clone(remap)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pblock, obj->pblock);
    // The copy gets its own block and an empty validity interval, so its mesh is rebuilt on first
    // use.
    EXPECT_TRUE(copy->ivalid.Empty());
    int loops = 0;
    Interval iv = FOREVER;
    copy->pblock->GetValue(4, 0, loops, iv);
    EXPECT_EQ(loops, 3);
}

}  // namespace
