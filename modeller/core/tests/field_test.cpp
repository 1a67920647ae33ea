// Field of Gelspheres and Gelsplines, groups meeting by maximum, and the
// Gelspline curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gelvo/mirror.h"

#include "scene_fixtures.h"

namespace gelvo {
namespace {

using test::add_sphere;
using test::add_spline;

struct KernelCase {
    uint32_t fusion;
    uint32_t sign;
    float distance;
    double field;
};

TEST(Field, LoneGelsphere) {
    const KernelCase cases[] = {
        {kFusionBlanda, kSignPositive, 0, 1.0},       {kFusionBlanda, kSignPositive, 10, 0.5},
        {kFusionBlanda, kSignPositive, 20, 0.0},      {kFusionBlanda, kSignPositive, 25, 0.0},
        {kFusionDura, kSignPositive, 0, 4.0},         {kFusionDura, kSignPositive, 12.5f, 0.0},
        {kFusionMenosDura, kSignNegative, 0, -2.0},   {kFusionMenosBlanda, kSignPositive, 8.75f, 1.3f * 0.5},
    };
    for (const auto& c : cases) {
        Scene scene;
        add_sphere(scene, {1, 2, 3}, 10, c.fusion, c.sign);
        EXPECT_NEAR(evaluate_field(scene, {1 + c.distance, 2, 3}), c.field, 1e-8)
            << c.fusion << " " << c.sign << " at " << c.distance;
    }
}

TEST(Field, ReachNeedsKnownFusionCode) {
    GelsphereBody body;
    body.radius = 10;
    body.fusion = kFusionBlanda;
    prepare_reach(body);
    EXPECT_EQ(body.reach2, 400.0f);
    EXPECT_EQ(body.reach4, 160000.0f);
    body.fusion = 999;
    body.radius = 1;
    prepare_reach(body);
    EXPECT_EQ(body.reach2, 400.0f);  // kept
}

TEST(Field, GroupsMeetByMaximumFreeObjectsAdd) {
    Scene scene;
    SceneObject& a = add_sphere(scene, {0, 0, 0}, 10);
    SceneObject& b = add_sphere(scene, {5, 0, 0}, 10);
    SceneObject& c = add_sphere(scene, {-5, 0, 0}, 10);
    Group& g1 = *create_group(scene);
    Group& g2 = *create_group(scene);
    add_to_group(scene, g1, a);
    add_to_group(scene, g2, b);
    const Vec3 p{2.5f, 0, 0};
    const double fa = gelsphere_contribution(*a.sphere, p.x, p.y, p.z);
    const double fb = gelsphere_contribution(*b.sphere, p.x, p.y, p.z);
    const double fc = gelsphere_contribution(*c.sphere, p.x, p.y, p.z);
    EXPECT_DOUBLE_EQ(evaluate_field(scene, p), std::max(fa, fb) + fc);
    // An object in two groups counts in both.
    add_to_group(scene, g2, a);
    EXPECT_DOUBLE_EQ(evaluate_field(scene, p), std::max(fa, fb + fa) + fc);
}

TEST(Field, NegativeOnlyScenesStayAtOrBelowZero) {
    Scene scene;
    add_sphere(scene, {0, 0, 0}, 10, kFusionBlanda, kSignNegative);
    Group& g = *create_group(scene);
    SceneObject& grouped = add_sphere(scene, {3, 0, 0}, 10, kFusionDura, kSignNegative);
    add_to_group(scene, g, grouped);
    for (float x : {-15.0f, 0.0f, 3.0f, 10.0f}) EXPECT_LE(evaluate_field(scene, {x, 0, 0}), 0.0) << x;
    // A group whose sum is negative never lowers the maximum below zero.
    EXPECT_DOUBLE_EQ(evaluate_field(scene, {30, 0, 0}), 0.0);
}

TEST(Field, InertMemberIsNeverFollowed) {
    Scene scene;
    SceneObject& a = add_sphere(scene, {0, 0, 0}, 10);
    Group& g = *create_group(scene);
    add_to_group(scene, g, a);
    g.members.push_back({&g, 77, nullptr, 0});
    EXPECT_DOUBLE_EQ(evaluate_field(scene, {0, 0, 0}), 1.0);
}

TEST(Field, NotANumberContributesNothing) {
    Scene scene;
    add_sphere(scene, {0, 0, 0}, 5);
    SceneObject& broken_centre = add_sphere(scene, {0, 0, 0}, 5);
    broken_centre.sphere->centre.x = std::nanf("");
    SceneObject& broken_radius = add_sphere(scene, {0, 0, 0}, 5);
    broken_radius.sphere->radius = std::nanf("");
    prepare_reach(scene);
    EXPECT_DOUBLE_EQ(evaluate_field(scene, {0, 0, 0}), 1.0);
}

TEST(Spline, ThreePointsMakeEighteenSamples) {
    Scene scene;
    SceneObject& o = add_spline(scene, {{0, 0, 0}, {10, 0, 0}, {20, 10, 0}}, {2, 3, 4});
    const GelsplineBody& b = *o.spline;
    EXPECT_EQ(b.knots, (std::vector<uint32_t>{0, 0, 0, 1, 1, 1}));
    ASSERT_EQ(b.sample_count, 18u);
    EXPECT_EQ(b.complete, 1u);
    // Real samples 3..14 run from the first control point to the last.
    EXPECT_EQ(b.samples[3].centre, (Vec3{0, 0, 0}));
    EXPECT_EQ(b.samples[14].centre, (Vec3{20, 10, 0}));
    EXPECT_EQ(b.samples[3].radius, 2.0f);
    EXPECT_EQ(b.samples[9].radius, 3.0f);
    EXPECT_EQ(b.samples[14].radius, 4.0f);
    // End caps: outermost radius 0 one radius beyond the end.
    EXPECT_EQ(b.samples[0].radius, 0.0f);
    EXPECT_FLOAT_EQ(b.samples[1].radius, 1.0f);
    EXPECT_FLOAT_EQ(b.samples[2].radius, 1.75f);
    EXPECT_FLOAT_EQ(b.samples[17].radius, 0.0f);
    EXPECT_FLOAT_EQ(b.samples[16].radius, 2.0f);
    const Vec3 cap = b.samples[0].centre;
    EXPECT_NEAR(cap.x, -2.0f, 0.1f);
}

TEST(Spline, SharpBendInterpolatesLinearly) {
    Scene scene;
    // A right angle at the middle control point: linear radii on the first span.
    const GelsplineBody& b = *add_spline(scene, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {2, 8, 8}).spline;
    for (int k = 0; k <= 6; ++k) EXPECT_NEAR(b.samples[3 + k].radius, 2 + k, 1e-5) << k;
}

TEST(Spline, LowRadiusAfterTheFirstTakesThePrevious) {
    Scene scene;
    const GelsplineBody& b = *add_spline(scene, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {1, 1.4f, 5}).spline;
    EXPECT_EQ(b.samples[3].radius, 1.0f);
    EXPECT_EQ(b.samples[9].radius, 1.0f);
}

TEST(Spline, FieldOnTheTubeAndBoxBoundary) {
    Scene scene;
    SceneObject& o = add_spline(scene, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {10, 10, 10});
    const GelsplineBody& b = *o.spline;
    // On the axis the field is the full strength; at the radius it is 0.5.
    EXPECT_NEAR(evaluate_field(scene, {50, 0, 0}), 1.0, 1e-6);
    EXPECT_NEAR(evaluate_field(scene, {50, 10, 0}), 0.5, 1e-6);
    // Inside the field box at its edge (inclusive) the field is evaluated; just beyond it, not.
    const float edge = b.field_box.y_max;
    EXPECT_GT(gelspline_contribution(b, 50, edge, 0), 0.0);
    EXPECT_EQ(gelspline_contribution(b, 50, std::nextafter(edge, 1e9f), 0), 0.0);
}

double angle_between(Vec3 a, Vec3 b) {
    const double la = std::hypot(a.x, a.y, a.z), lb = std::hypot(b.x, b.y, b.z);
    const double c = (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0));
}
Vec3 minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Each ring starts where the one before it started, carried along the curve:
// from ring to ring the start turns no more than the curve does, so the tube
// never twists (also in a mirrored copy, whose rings are built anew).
TEST(Spline, RingsAreCarriedAlongTheCurveWithoutTwist) {
    const std::vector<std::vector<Vec3>> curves = {
        {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}},                                     // turns through x = 0.9
        {{0, 0, 0}, {100, 10, 0}, {100, 100, 20}, {0, 120, 100}, {-50, 0, 100}},  // winds in space
        {{0, 0, 0}, {0, 0, 100}, {0, 0, 100}, {100, 0, 100}},                       // repeated point
    };
    for (const auto& points : curves) {
        Scene scene;
        RecordingReporter reporter;
        SceneObject& o = add_spline(scene, points, std::vector<float>(points.size(), 10));
        for (int pass = 0; pass < 2; ++pass) {
            const GelsplineBody& b = pass == 0 ? *o.spline : *scene.object(1).spline;
            for (uint32_t i = 0; i + 2 < b.sample_count; ++i) {
                const SplineSample &s = b.samples[i], &n = b.samples[i + 1], &nn = b.samples[i + 2];
                const Vec3 along = minus(n.centre, s.centre), next = minus(nn.centre, n.centre);
                if (s.radius <= 0 || n.radius <= 0 || along == Vec3{} || next == Vec3{}) continue;
                const double curve_turn = angle_between(along, next);
                const double ring_turn = angle_between(minus(s.ring[0], s.centre), minus(n.ring[0], n.centre));
                EXPECT_LE(ring_turn, curve_turn + 1e-3)
                    << "curve of " << points.size() << " points, copy " << pass << ", sample " << i;
                // Still a circle about the curve.
                EXPECT_NEAR(std::hypot(n.ring[3].x - n.centre.x, n.ring[3].y - n.centre.y, n.ring[3].z - n.centre.z),
                            n.radius, 1e-3);
            }
            if (pass == 0) {
                ASSERT_NE(mirror_object(scene, o, MirrorSide::Right, {true, true, true}, reporter), nullptr);
            }
        }
    }
}

}  // namespace
}  // namespace gelvo
