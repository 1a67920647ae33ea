/*
 * Builds a unit-sphere mesh once: two poles and five rings of twelve points, with triangles
 * joining them and one unit normal per triangle. sphere_template returns a function-local static,
 * so the build runs on the first call only.
 */
#include "gelvo/ui/sphere_template.h"

#include <cmath>
#include <numbers>

namespace gelvo::ui {
namespace {

SphereTemplate build() {
    SphereTemplate t{};
    const double deg = std::numbers::pi / 180.0;
    t.points[0] = {0, 1, 0};
    for (int k = 0; k < 5; ++k) {
        double p = 30.0 * (k + 1) * deg;
        for (int j = 0; j < 12; ++j) {
            double a = 30.0 * j * deg;
            // Ring k sits at a polar angle of 30(k+1)° with y = cos p, so k = 2 lies on the
            // equator, and point j of ring k is at index 1 + 12k + j.
            t.points[1 + 12 * k + j] = {float(-std::sin(p) * std::cos(a)), float(std::cos(p)),
                                        float(std::sin(p) * std::sin(a))};
        }
    }
    t.points[61] = {0, -1, 0};

    int n = 0;
    auto tri = [&](int a, int b, int c) { t.triangles[n++] = {uint8_t(a), uint8_t(b), uint8_t(c)}; };
    // Top fan.
    for (int j = 1; j <= 11; ++j) tri(0, j, j + 1);
    // Closes the fan from the last point of the first ring back to its first.
    tri(0, 12, 1);
    // Bands between consecutive rings.
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j <= 10; ++j) {
            int a = 1 + 12 * k + j, b = a + 12;
            tri(a, b, b + 1);
            tri(a, b + 1, a + 1);
        }
        // The last quad of each band wraps from the ring's twelfth point back to its first.
        tri(12 + 12 * k, 24 + 12 * k, 13 + 12 * k);
        tri(12 + 12 * k, 13 + 12 * k, 1 + 12 * k);
    }
    // Bottom fan.
    for (int a = 49; a <= 59; ++a) tri(61, a + 1, a);
    tri(61, 49, 60);

    for (int i = 0; i < SphereTemplate::kTriangles; ++i) {
        const auto& p0 = t.points[t.triangles[i][0]];
        const auto& p1 = t.points[t.triangles[i][1]];
        const auto& p2 = t.points[t.triangles[i][2]];
        double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        // The cross product of the two edges from the first corner follows the triangle's corner
        // order and is divided by its length.
        t.face_normals[i] = {float(c[0] / len), float(c[1] / len), float(c[2] / len)};
    }
    return t;
}

}  // namespace

const SphereTemplate& sphere_template() {
    static const SphereTemplate t = build();
    return t;
}

}  // namespace gelvo::ui
