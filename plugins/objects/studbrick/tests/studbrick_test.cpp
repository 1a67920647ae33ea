/*
 * Tests of the Brikko plugin, loaded through the plugin fixture, covering mesh counts, the box
 * faces, stud rings, value carry-over between bricks, mouse creation, loading of older blocks,
 * refusal of oversized bricks, and cloning. make() creates a brick owned by the holder and writes
 * all eight entries, and values() reads them back as floats. Each test starts with the assertion
 * reports cleared and must end with none. Tests that provoke a report therefore clear it
 * themselves before TearDown runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "plugin_fixture.h"
#include "qvsdk/assert.h"
#include "qvsdk/host/core.h"
#include "qvsdk/object.h"

namespace {

// X, Y, size, height, stud height, stud radius, stud segments, mapping.
using Values = std::array<float, 8>;
// Each test writes its values through make(), because the last edited values carry over to new
// bricks. The carry-over test resets these defaults when it finishes.
constexpr Values kDefaults = {5, 2, 10, 10, 2, 2.5f, 6, 1};

class StudBrickTest : public ::testing::Test {
protected:
    // Writes every entry, even where the default would do, so no test depends on values left by an
    // earlier edit.
    SimpleObject* make(const Values& v = kDefaults) {
        auto* obj = holder.hold(plugin_test::make<SimpleObject>("studbrick.dlo", "Brikko"));
        EXPECT_NE(obj, nullptr);
        for (int i = 0; i < 8; ++i) obj->pblock->SetValue(param_index(i), 0, v[size_t(i)]);
        return obj;
    }
    static Values values(SimpleObject* obj) {
        Values v{};
        for (int i = 0; i < 8; ++i) {
            Interval iv = FOREVER;
            obj->pblock->GetValue(param_index(i), 0, v[size_t(i)], iv);
        }
        return v;
    }
    void SetUp() override { clear_assert_reports(); }
    // A test that expects a report must call clear_assert_reports() before it returns, or this
    // check fails.
    void TearDown() override { EXPECT_TRUE(assert_reports().empty()); }
    plugin_test::Holder holder;
};

// Turns a face's corners into an array so that EXPECT_EQ can compare all three at once and print
// them on failure.
std::array<DWORD, 3> verts(const Face& f) { return {f.v[0], f.v[1], f.v[2]}; }
std::array<int, 3> vis(const Face& f) { return {f.getEdgeVis(0), f.getEdgeVis(1), f.getEdgeVis(2)}; }

TEST_F(StudBrickTest, CountsFollowSquaresSegmentsAndMapping) {
    struct Case {
        float x, y, segs, mapping;
        int verts, faces, tverts;
    };
    // The mesh has 8 box vertices plus 2n per stud, and 12 box faces plus 3n-2 per stud. For 5x2
    // squares with 6 segments: 8+10*12=128 vertices and 12+10*16=172 faces. The counts 0 and -3
    // build as 1x1 (16 and 22). An X of 1500 builds as 1000 squares (8+1000*6=6008). Mapping 0
    // gives no texture vertices.
    const Case cases[] = {
        {5, 2, 6, 1, 128, 172, 128},  {1, 1, 3, 1, 14, 19, 14},  {5, 2, 6, 0, 128, 172, 0},
        {0, -3, 4, 1, 16, 22, 16},    {1500, 1, 3, 0, 6008, 7012, 0},
    };
    for (const Case& c : cases) {
        Values v = kDefaults;
        v[0] = c.x, v[1] = c.y, v[6] = c.segs, v[7] = c.mapping;
        Mesh* m = make(v)->GetMesh(0);
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << " x " << c.segs);
        EXPECT_EQ(m->getNumVerts(), c.verts);
        EXPECT_EQ(m->getNumFaces(), c.faces);
        EXPECT_EQ(m->getNumTVerts(), c.tverts);
        // With mapping on, every face has a texture face. With it off, there are none.
        EXPECT_EQ(int(m->tvFace.size()), c.tverts ? c.faces : 0);
    }
}

// The first 12 faces are the box: two bottom faces, eight side faces in smoothing groups 1 to 4
// (two per side), and two top faces in group 0.
TEST_F(StudBrickTest, BoxFacesCarryTheirVisibilitySmoothingAndTextureFaces) {
    Mesh* m = make()->GetMesh(0);
    struct Want {
        std::array<DWORD, 3> v;
        std::array<int, 3> vis;
        DWORD smooth;
        std::array<DWORD, 3> tv;
    };
    const Want want[12] = {
        {{2, 1, 0}, {1, 1, 0}, 0, {2, 1, 0}}, {{0, 3, 2}, {1, 1, 0}, 0, {0, 3, 2}},
        {{0, 5, 4}, {0, 1, 1}, 1, {3, 1, 0}}, {{0, 1, 5}, {1, 1, 0}, 1, {3, 2, 1}},
        {{1, 6, 5}, {0, 1, 1}, 2, {3, 1, 0}}, {{1, 2, 6}, {1, 1, 0}, 2, {3, 2, 1}},
        {{2, 7, 6}, {0, 1, 1}, 3, {3, 1, 0}}, {{2, 3, 7}, {1, 1, 0}, 3, {3, 2, 1}},
        {{3, 4, 7}, {0, 1, 1}, 4, {3, 1, 0}}, {{3, 0, 4}, {1, 1, 0}, 4, {3, 2, 1}},
        {{4, 5, 6}, {1, 1, 0}, 0, {3, 2, 1}}, {{6, 7, 4}, {1, 1, 0}, 0, {1, 0, 3}},
    };
    for (int i = 0; i < 12; ++i) {
        const Face& f = m->faces[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(verts(f), want[i].v);
        EXPECT_EQ(vis(f), want[i].vis);
        EXPECT_EQ(f.smGroup, want[i].smooth);
        EXPECT_EQ(f.getMatID(), 0);
        const TVFace& t = m->tvFace[size_t(i)];
        EXPECT_EQ((std::array<DWORD, 3>{t.t[0], t.t[1], t.t[2]}), want[i].tv);
    }
    // Vertex 6 is the far top corner: 5 squares * 10 = 50, 2 * 10 = 20, height 10.
    EXPECT_EQ(m->verts[6], Point3(50.0f, 20.0f, 10.0f));
    EXPECT_EQ(m->tVerts[0], Point3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m->tVerts[2], Point3(1.0f, 0.0f, 0.0f));
}

// Each stud adds 2n vertices (a bottom ring at the brick height, then a top ring) and 3n-2 faces
// (2n sides, then an n-2 triangle fan on top).
TEST_F(StudBrickTest, StudsAreCappedCylindersOnEverySquare) {
    Mesh* m = make()->GetMesh(0);
    const int n = 6;
    // The second stud (a = 0, b = 1) stands at (5, 15); its top ring is at 12.
    const int q = 8 + 2 * n;
    for (int k = 0; k < n; ++k) {
        // 6.2831855 is a full turn, so k steps the ring in equal sixths.
        const double a = k * (6.2831855 / n);
        const Point3& top = m->verts[size_t(q + n + k)];
        EXPECT_NEAR(top.x, 5 + 2.5 * std::cos(a), 1e-5);
        EXPECT_NEAR(top.y, 15 + 2.5 * std::sin(a), 1e-5);
        // Top ring z is the brick height 10 plus the stud height 2.
        EXPECT_EQ(top.z, 12.0f);
        EXPECT_EQ(m->verts[size_t(q + k)].z, 10.0f);
        // The texture ring is the unit circle scaled by 0.5 and shifted into [0, 1].
        EXPECT_NEAR(m->tVerts[size_t(q + n + k)].x, 0.5 * std::cos(a) + 0.5, 1e-6);
        EXPECT_EQ(m->tVerts[size_t(q + n + k)].z, 1.0f);
    }
    // Its faces: sides in pairs per k, then the top fan.
    const int f0 = 12 + (3 * n - 2);
    EXPECT_EQ(verts(m->faces[size_t(f0)]), (std::array<DWORD, 3>{20, 27, 26}));
    EXPECT_EQ(vis(m->faces[size_t(f0)]), (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ(verts(m->faces[size_t(f0 + 1)]), (std::array<DWORD, 3>{20, 21, 27}));
    EXPECT_EQ(vis(m->faces[size_t(f0 + 1)]), (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(verts(m->faces[size_t(f0 + 11)]), (std::array<DWORD, 3>{25, 20, 26}));  // k = 5 wraps to 0
    // Face f0 + 2n is the first fan triangle, built on the top ring's first three vertices.
    EXPECT_EQ(verts(m->faces[size_t(f0 + 12)]), (std::array<DWORD, 3>{26, 27, 28}));
    EXPECT_EQ(vis(m->faces[size_t(f0 + 12)]), (std::array<int, 3>{0, 1, 0}));
    for (int i = 12; i < m->getNumFaces(); ++i) {
        const Face& f = m->faces[size_t(i)];
        EXPECT_EQ(f.getMatID(), 1);
        // Within each stud's 3n-2 faces, the first 2n (sides) are in smoothing group 1 and the fan
        // is in group 2.
        EXPECT_EQ(f.smGroup, (i - 12) % (3 * n - 2) < 2 * n ? 1u : 2u);
        const TVFace& t = m->tvFace[size_t(i)];
        // Texture faces repeat the vertex indices, so texture vertices are indexed in step with
        // the vertices.
        EXPECT_EQ((std::array<DWORD, 3>{t.t[0], t.t[1], t.t[2]}), verts(f));
    }
}

// End-edit writes the brick's values to the class; the next brick starts
// from them. The page stays unless the end-edit removes the interface.
TEST_F(StudBrickTest, ANewBrickStartsFromTheLastEditedOne) {
    CoreInterface* ip = host_core();
    SimpleObject* first = make();
    first->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Brikko Parameters");
    ASSERT_NE(page, nullptr);
    // Control 1002 is IDC_X_SPIN, so this sets X squares to 7 through the panel.
    ASSERT_TRUE(panel_set_spinner(page, 1002, 7));
    first->pblock->SetValue(param_index(5), 0, 3.5f);
    first->EndEditParams(ip, 0, nullptr);
    EXPECT_EQ(ip->find_page("Brikko Parameters"), page);
    auto* second = holder.hold(plugin_test::make<SimpleObject>("studbrick.dlo", "Brikko"));
    EXPECT_EQ(values(second), (Values{7, 2, 10, 10, 2, 3.5f, 6, 1}));
    second->BeginEditParams(ip, 0, first);
    EXPECT_EQ(ip->find_page("Brikko Parameters"), page);
    // Back to the defaults for the other tests, and the page goes.
    for (int i = 0; i < 8; ++i) second->pblock->SetValue(param_index(i), 0, kDefaults[size_t(i)]);
    // Only END_EDIT_REMOVEUI takes the page down. Every other end-edit here leaves it open.
    second->EndEditParams(ip, END_EDIT_REMOVEUI, nullptr);
    EXPECT_TRUE(ip->pages().empty());
    EXPECT_EQ(values(make()), kDefaults);
}

// The expected counts assume snapped points equal to the pixels and a square size of 10. (35,29)
// from (5,5) is 30 by 24, giving 3 by 2. A drag of 895 stops at 30. (-20,-40) gives -25 by -45,
// truncated to -2 by -4 and built as 1x1. Releasing on the press point aborts.
TEST_F(StudBrickTest, TheDragCountsSquaresUpToThirty) {
    struct Case {
        IPoint2 to;
        int x, y, built_x, built_y;
        int answer;
    };
    const Case cases[] = {
        {{35, 29}, 3, 2, 3, 2, CREATE_STOP},      {{900, 15}, 30, 1, 30, 1, CREATE_STOP},
        {{-20, -40}, -2, -4, 1, 1, CREATE_STOP},  {{5, 5}, 0, 0, 1, 1, CREATE_ABORT},
    };
    for (const Case& c : cases) {
        SimpleObject* obj = make();
        CreateMouseCallBack* cb = obj->GetCreateMouseCallBack();
        ViewExp view;
        Matrix3 tm;
        EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 0, 0, IPoint2{5, 5}, tm), CREATE_CONTINUE);
        // The move writes provisional counts that the final point then overwrites.
        EXPECT_EQ(cb->proc(&view, MOUSE_MOVE, 1, 0, IPoint2{60, 70}, tm), CREATE_CONTINUE);
        EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 1, 0, c.to, tm), c.answer);
        const Values v = values(obj);
        EXPECT_EQ(v[0], float(c.x));
        EXPECT_EQ(v[1], float(c.y));
        Mesh* m = obj->GetMesh(0);
        // With 6 segments each square adds 3*6-2 = 16 faces to the 12 box faces.
        EXPECT_EQ(m->getNumFaces(), c.built_x * c.built_y * 16 + 12);
        IPoint2 out{};
        EXPECT_EQ(tm.GetTrans(), view.SnapPoint(IPoint2{5, 5}, out, nullptr, SNAP_IN_PLANE));
    }
}

// Blocks saved under versions 0 and 1 take version 2's layout: their
// entries carry over by index, the entries they lacked take the defaults.
TEST_F(StudBrickTest, OlderBlocksAreUpgradedOnLoad) {
    // The layout saved by version 1, with the seven entries before mapping. Version 0 saved only
    // the first three.
    const ParamBlockDescID v1[] = {{TYPE_INT, nullptr, TRUE, 0},   {TYPE_INT, nullptr, TRUE, 1},
                                   {TYPE_FLOAT, nullptr, TRUE, 2}, {TYPE_FLOAT, nullptr, TRUE, 3},
                                   {TYPE_FLOAT, nullptr, TRUE, 4}, {TYPE_FLOAT, nullptr, TRUE, 5},
                                   {TYPE_INT, nullptr, TRUE, 6}};
    for (int version : {0, 1}) {
        const int count = version == 0 ? 3 : 7;
        auto* obj = holder.hold(plugin_test::make<SimpleObject>("studbrick.dlo", "Brikko", TRUE));
        IParamBlock* old = CreateParameterBlock(v1, count, DWORD(version));
        ASSERT_EQ(obj->ReplaceReference(0, old), REF_SUCCEED);
        const float saved[7] = {3, 4, 6, 8, 1, 1.5f, 9};
        for (int i = 0; i < count; ++i) old->SetValue(param_index(i), 0, saved[i]);
        ChunkReader r(nullptr, 0);
        ASSERT_EQ(obj->Load(&r), IO_OK);
        // The upgrade happens in these post-load callbacks. The block is only replaced once they
        // have run.
        for (auto& cb : r.take_callbacks()) cb->proc(&r);
        ASSERT_NE(obj->pblock, old);
        EXPECT_EQ(obj->pblock->GetVersion(), 2u);
        ASSERT_EQ(obj->pblock->NumParams(), 8);
        Values want = kDefaults;
        for (int i = 0; i < count; ++i) want[size_t(i)] = saved[i];
        EXPECT_EQ(values(obj), want) << "version " << version;
        // X 3 by Y 4 studs of 2n vertices each: n stays at the default 6 for version 0, which
        // saved no segment count, and is the saved 9 for version 1.
        EXPECT_EQ(obj->GetMesh(0)->getNumVerts(), 2 * 3 * 4 * (version == 0 ? 6 : 9) + 8);
    }
}

TEST_F(StudBrickTest, ABrickTooLargeToBuildIsReportedAndTheLastMeshStays) {
    SimpleObject* obj = make();
    ASSERT_EQ(obj->GetMesh(0)->getNumVerts(), 128);
    Values v = kDefaults;
    // A million squares with 1000-segment studs is too large to build, so the object reports once
    // and keeps its 128-vertex mesh.
    v[0] = 1000, v[1] = 1000, v[6] = 1000;
    for (int i = 0; i < 8; ++i) obj->pblock->SetValue(param_index(i), 0, v[size_t(i)]);
    EXPECT_EQ(obj->GetMesh(0)->getNumVerts(), 128);
    EXPECT_EQ(assert_reports().size(), 1u);
    clear_assert_reports();
}

TEST_F(StudBrickTest, CloneCopiesTheBlockAndRebuilds) {
    Values v = kDefaults;
    v[0] = 2;
    SimpleObject* obj = make(v);
    RemapDir remap;
    auto* copy = holder.hold(dynamic_cast<SimpleObject*>(obj->Clone(remap)));
    ASSERT_NE(copy, nullptr);
    // An empty validity interval forces the copy to rebuild on its first mesh request.
    EXPECT_TRUE(copy->ivalid.Empty());
    EXPECT_EQ(values(copy), v);
}

}  // namespace
