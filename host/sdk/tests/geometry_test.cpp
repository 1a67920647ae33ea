/*
 * Checks the geometry conventions: points are row vectors multiplied on the left, quarter turns
 * follow the right-hand rule, pre-operations act before a matrix's own transform, Quat keeps a
 * rotation, DuzComponent picks the axis of largest magnitude with ties going to the lower index,
 * and intervals intersect and empty out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "qvsdk/geometry.h"
#include "qvsdk/time.h"

namespace {

void expect_near(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(Geometry, TurnsActOnRowVectorsInTheirOrder) {
    const float q = float(M_PI / 2);
    expect_near(Point3(0.0f, 1.0f, 0.0f) * RotateXMatrix(q), Point3(0.0f, 0.0f, 1.0f));
    expect_near(Point3(0.0f, 0.0f, 1.0f) * RotateYMatrix(q), Point3(1.0f, 0.0f, 0.0f));
    expect_near(Point3(1.0f, 0.0f, 0.0f) * RotateZMatrix(q), Point3(0.0f, 1.0f, 0.0f));
    // Pre-turns act first, in the matrix's own axes.
    Matrix3 m = RotateZMatrix(q);
    m.PreRotateX(q);
    expect_near(Point3(0.0f, 1.0f, 0.0f) * m, Point3(0.0f, 0.0f, 1.0f) * RotateZMatrix(q));
    Matrix3 n = RotateZMatrix(q);
    n.RotateX(q);
    expect_near(Point3(1.0f, 0.0f, 0.0f) * n, Point3(0.0f, 0.0f, 1.0f));
    Matrix3 t = TransMatrix(Point3(1.0f, 2.0f, 3.0f)) * RotateZMatrix(q);
    // Inverse undoes the matrix from either side of the product.
    expect_near(Point3() * t.Inverse() * t, Point3());
    expect_near(Point3(4.0f, 5.0f, 6.0f) * t * t.Inverse(), Point3(4.0f, 5.0f, 6.0f));
}

TEST(Geometry, QuatKeepsTheRotationOfAMatrix) {
    Matrix3 m = RotateXMatrix(0.3f) * RotateYMatrix(-1.1f) * RotateZMatrix(2.9f);
    Matrix3 back;
    Quat(m).MakeMatrix(back);
    for (int i = 0; i < 3; ++i) expect_near(back.GetRow(i), m.GetRow(i));
}

TEST(Geometry, DuzComponentNamesTheLargestAxisFirstOnTies) {
    const std::pair<Point3, int> cases[] = {
        {Point3(1.0f, 0.0f, 0.0f), 0}, {Point3(0.0f, -2.0f, 1.0f), 1}, {Point3(0.0f, 1.0f, -3.0f), 2},
        {Point3(1.0f, -1.0f, 0.0f), 0}, {Point3(0.0f, 2.0f, 2.0f), 1}, {Point3(), 0},
    };
    for (const auto& [p, axis] : cases) EXPECT_EQ(DuzComponent(p), axis);
}

TEST(Geometry, IntervalsIntersectAndEmptyOut) {
    Interval a(0, 100);
    a &= Interval(50, 200);
    EXPECT_EQ(a, Interval(50, 100));
    // 101..300 does not overlap 50..100, so the result is empty and contains no time.
    a &= Interval(101, 300);
    EXPECT_TRUE(a.Empty());
    EXPECT_FALSE(a.InInterval(0));
    EXPECT_TRUE(FOREVER.InInterval(TIME_PosInfinity));
}

}  // namespace
