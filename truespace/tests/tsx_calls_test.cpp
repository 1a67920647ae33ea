// The tsx calls over the host's scene: selection and types, face normal
// corners, transforms, uniform scaling, and stale or null handles.
#include <gtest/gtest.h>

#include <cmath>

#include "tsx/host.h"

namespace tshost {
namespace {

class TsxCalls : public ::testing::Test {
protected:
    void SetUp() override { reset_scene(); }
    void TearDown() override { reset_scene(); }
};

// An L-shaped face: its first corners form a reflex angle, so the normal
// must come from other corners to point the right way (+z).
TEST_F(TsxCalls, NormalCornersGiveTheOutwardNormalOfNonConvexFaces) {
    PolyMesh m;
    m.vxs = {{1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    m.faces = {{0, 1, 2, 3, 4, 5}};
    tsxGNODE* n = add_polyhedron("l", m, {});
    ASSERT_NE(n, nullptr);
    const tsxFACE& f = tsxPolyhGetFaceptrArray(n)[0];
    const CtsxVector3f* v = tsxPolyhGetVxArray(n);
    CtsxVector3f ab, cb, normal;
    tsxSubVec3f(&ab, &v[f.vxs[f.normCorners[0]]], &v[f.vxs[f.normCorners[1]]]);
    tsxSubVec3f(&cb, &v[f.vxs[f.normCorners[2]]], &v[f.vxs[f.normCorners[1]]]);
    tsxGetNormalized3f(tsxXProdVec3f(&normal, &ab, &cb));
    EXPECT_FLOAT_EQ(normal.z, 1);
}

TEST_F(TsxCalls, SelectionTypesAndRefusedMeshes) {
    PolyMesh tri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}};
    EXPECT_EQ(tsxGetCurrentSelection(), nullptr);
    tsxGNODE* lamp = add_object("lamp", tsxSOBJTYPE_LIGHT);
    tsxGNODE* group = add_object("g", tsxSOBJTYPE_GROUP);
    select(lamp);
    EXPECT_EQ(tsxGetCurrentSelection(), lamp);
    EXPECT_EQ(tsxSobjGetType(lamp), tsxSOBJTYPE_LIGHT);
    EXPECT_FALSE(tsxIsSobj(group));
    EXPECT_EQ(tsxPolyhGetNbrFaces(lamp), 0);
    EXPECT_EQ(tsxPolyhGetVxArray(lamp), nullptr);

    EXPECT_EQ(add_polyhedron("bad", {tri.vxs, {{0, 1, 3}}}, {}), nullptr);
    EXPECT_EQ(add_polyhedron("bad", {tri.vxs, {{0, 1}}}, {}), nullptr);
    Placement flat;
    flat.scale = 0;
    EXPECT_EQ(add_polyhedron("bad", tri, flat), nullptr);

    tsxGNODE* stale = lamp;
    reset_scene();
    EXPECT_EQ(tsxSobjGetType(stale), 0);
    EXPECT_FALSE(tsxIsSobj(stale));
    tsxGNodeScaleUniform(stale, 2, 1);
    tsxGNodeDraw(nullptr);
    EXPECT_EQ(redraw_count(), 0);
}

TEST_F(TsxCalls, PlacementAndUniformScaling) {
    PolyMesh tri{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}}};
    Placement where;
    where.scale = 2;
    where.rotate_deg = {0, 0, 90};
    where.translate = {10, 0, 0};
    tsxGNODE* a = add_polyhedron("a", tri, where);
    tsxGNODE* b = add_polyhedron("b", tri, where);
    EXPECT_NEAR(world_mesh(a).vxs[0].x, 10, 1e-5); // (1,0,0) -> (0,2,0) + (10,0,0)
    EXPECT_NEAR(world_mesh(a).vxs[0].y, 2, 1e-5);

    tsxGNodeScaleUniform(a, 3, 1); // about its own origin: stays at x = 10
    tsxGNodeScaleUniform(b, 3, 0); // about the world origin: moves to x = 30
    EXPECT_NEAR(world_mesh(a).vxs[0].y, 6, 1e-5);
    EXPECT_NEAR(world_mesh(a).vxs[0].x, 10, 1e-5);
    EXPECT_NEAR(world_mesh(b).vxs[0].x, 30, 1e-5);
    for (float bad : {0.f, -1.f, NAN, INFINITY})
        tsxGNodeScaleUniform(a, bad, 1);
    EXPECT_NEAR(world_mesh(a).vxs[0].y, 6, 1e-5);

    int seen = 0;
    on_redraw([&](tsxGNODE* n) { seen += n == a; });
    tsxGNodeDraw(a);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(redraw_count(), 1);

    CtsxVector3f zero{0, 0, 0};
    tsxGetNormalized3f(&zero);
    EXPECT_EQ(zero.x, 0);
    int major = 0, minor = 0, sub = 0;
    tsxGetTsVersionNbrs(&major, &minor, &sub);
    EXPECT_GE(major * 10 + minor, 31);
}

} // namespace
} // namespace tshost
