// The sphere template: a closed surface whose triangles all face outwards, so
// back-face culling never hides the visible side of a Gelsphere.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "gelvo/field.h"
#include "gelvo/scene.h"
#include "gelvo/ui/sphere_template.h"

using gelvo::ui::sphere_template;

TEST(SphereTemplate, PointsOnTheUnitSphere) {
    const auto& t = sphere_template();
    for (const auto& p : t.points) EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1.0, 1e-6);
    EXPECT_FLOAT_EQ(t.points[0][1], 1.0f);
    EXPECT_FLOAT_EQ(t.points[61][1], -1.0f);
    // Ring 0, point 0 lies at polar angle 30 degrees towards -X.
    EXPECT_NEAR(t.points[1][0], -0.5, 1e-6);
    EXPECT_NEAR(t.points[1][1], 0.8660254, 1e-6);
}

TEST(SphereTemplate, TrianglesFaceOutwardsAndCloseTheSurface) {
    const auto& t = sphere_template();
    std::map<std::pair<int, int>, int> directed_edges;
    for (int i = 0; i < 120; ++i) {
        const auto& tri = t.triangles[i];
        float c[3] = {0, 0, 0};
        for (int v : tri)
            for (int a = 0; a < 3; ++a) c[a] += t.points[v][a] / 3;
        const auto& n = t.face_normals[i];
        EXPECT_GT(n[0] * c[0] + n[1] * c[1] + n[2] * c[2], 0.5) << "triangle " << i;
        for (int e = 0; e < 3; ++e) ++directed_edges[{tri[e], tri[(e + 1) % 3]}];
    }
    // Every directed edge appears once and its reverse once: closed and consistently wound.
    EXPECT_EQ(directed_edges.size(), 360u);
    for (const auto& [edge, count] : directed_edges) {
        EXPECT_EQ(count, 1);
        EXPECT_EQ(directed_edges.count({edge.second, edge.first}), 1u);
    }
    // First triangles of each section, in table order.
    EXPECT_EQ(t.triangles[0], (std::array<uint8_t, 3>{0, 1, 2}));
    EXPECT_EQ(t.triangles[11], (std::array<uint8_t, 3>{0, 12, 1}));
    EXPECT_EQ(t.triangles[12], (std::array<uint8_t, 3>{1, 13, 14}));
    EXPECT_EQ(t.triangles[108], (std::array<uint8_t, 3>{61, 50, 49}));
}

// A Gelsphere's display points are the template scaled and moved; a mirrored
// layout would turn every triangle inside out and light the far side.
TEST(SphereTemplate, GelsphereDisplayPointsFollowTheTemplate) {
    gelvo::GelsphereBody body{};
    body.centre = {10, -20, 30};
    body.radius = 4;
    gelvo::update_gelsphere(body);
    const auto& t = sphere_template();
    for (int i = 0; i < 62; ++i) {
        EXPECT_NEAR(body.surface_points[i].x, 10 + 4 * t.points[i][0], 1e-4) << "point " << i;
        EXPECT_NEAR(body.surface_points[i].y, -20 + 4 * t.points[i][1], 1e-4) << "point " << i;
        EXPECT_NEAR(body.surface_points[i].z, 30 + 4 * t.points[i][2], 1e-4) << "point " << i;
    }
}
