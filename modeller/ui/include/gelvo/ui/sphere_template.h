// The unit sphere every Gelsphere is drawn from: 62 points (pole, five rings
// of 12, pole), 120 triangles and their face normals. A Gelsphere body holds
// its 62 points already placed, so drawing needs only indices and normals.
#pragma once

#include <array>
#include <cstdint>

namespace gelvo::ui {

struct SphereTemplate {
    static constexpr int kPoints = 62;
    static constexpr int kTriangles = 120;
    std::array<std::array<float, 3>, kPoints> points;  // also the vertex normals
    std::array<std::array<uint8_t, 3>, kTriangles> triangles;
    std::array<std::array<float, 3>, kTriangles> face_normals;
};

// Built once on first use.
const SphereTemplate& sphere_template();

}  // namespace gelvo::ui
