/*
 * Tests curve evaluation on polylines and circles, and the save-load round trip of LineShape,
 * including a damaged point count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "qvsdk/shape.h"

namespace {

// Compares each component within 1e-4, since interpolation works in float.
void expect_near(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Shapes, PolylineInterpolationByParameterType) {
    PolyLine l;
    l.pts = {Point3(0.0f, 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f), Point3(1.0f, 3.0f, 0.0f)};
    struct Case {
        float u;
        int ptype;
        Point3 at;
    };
    // The open line has segments of length 1 and 3. PARAM_SIMPLE gives each segment an equal share
    // of u, so 0.75 lands mid-second-segment. PARAM_NORMALIZED shares by length, so 0.25 of the
    // total 4 lands on the corner. Out-of-range u is clamped to an end, and NaN gives the start.
    const Case open[] = {
        {0.25f, PARAM_SIMPLE, Point3(0.5f, 0.0f, 0.0f)}, {0.75f, PARAM_SIMPLE, Point3(1.0f, 1.5f, 0.0f)},
        {0.25f, PARAM_NORMALIZED, Point3(1.0f, 0.0f, 0.0f)}, {-0.5f, PARAM_SIMPLE, Point3()},
        {1.5f, PARAM_SIMPLE, Point3(1.0f, 3.0f, 0.0f)}, {NAN, PARAM_SIMPLE, Point3()},
    };
    for (const Case& c : open) expect_near(l.InterpCurve3D(c.u, c.ptype), c.at);
    l.closed = true;
    expect_near(l.InterpCurve3D(1.0f), Point3());                           // wraps
    // With three segments each takes a sixth of u, so -1/6 is halfway along the closing segment
    // from (1,3,0) to the origin.
    expect_near(l.InterpCurve3D(-1.0f / 6.0f), Point3(0.5f, 1.5f, 0.0f));  // back along the closing segment
    EXPECT_FLOAT_EQ(l.CurveLength(), 1.0f + 3.0f + std::sqrt(10.0f));
}

TEST(Shapes, CircleIsExactAndClosed) {
    CircleShape c;
    c.radius = 2.0f;
    // u of 0 and 1 lie on +x, a quarter turn reaches +y, and negative u wraps.
    expect_near(c.InterpCurve3D(0, 0, 0.25f), Point3(0.0f, 2.0f, 0.0f));
    expect_near(c.InterpCurve3D(0, 0, 1.0f), Point3(2.0f, 0.0f, 0.0f));
    expect_near(c.InterpCurve3D(0, 0, -0.25f), Point3(0.0f, -2.0f, 0.0f));
    EXPECT_TRUE(c.CurveClosed(0, 0));
    EXPECT_EQ(c.SuperClassID(), SHAPE_CLASS_ID);
}

TEST(Shapes, LineShapeSavesAndRefusesLyingCounts) {
    LineShape s;
    PolyLine l;
    l.closed = true;
    l.pts = {Point3(1.0f, 2.0f, 3.0f), Point3(4.0f, 5.0f, 6.0f)};
    s.shape.lines = {l};
    ChunkWriter w;
    s.Save(&w);
    LineShape back;
    ChunkReader r(w.bytes().data(), w.bytes().size());
    ASSERT_EQ(back.Load(&r), IO_OK);
    ASSERT_EQ(back.NumberOfCurves(), 1);
    EXPECT_TRUE(back.CurveClosed(0, 0));
    EXPECT_EQ(back.shape.lines[0].pts[1], Point3(4.0f, 5.0f, 6.0f));
    std::vector<uint8_t> bad = w.bytes();
    bad[10] = 0xFF;  // point count far beyond the chunk
    LineShape worse;
    ChunkReader r2(bad.data(), bad.size());
    EXPECT_EQ(worse.Load(&r2), IO_ERROR);
}

}  // namespace
