// Row-major 3x3 float matrices for the viewer's orientation and increments.
#pragma once

#include "meshpeek/Model.h"

namespace meshpeek {

struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // identity
};

bool operator==(const Mat3& a, const Mat3& b);

// The standard product a * b.
Mat3 operator*(const Mat3& a, const Mat3& b);

// Row i of m dotted with v.
inline float row_dot(const Mat3& m, int i, const Vec3& v) {
    return m.m[i][0] * v.x + m.m[i][1] * v.y + m.m[i][2] * v.z;
}

// transpose(m) * v.
Vec3 transpose_times(const Mat3& m, const Vec3& v);

// The viewer's rotation from three angles in radians.
Mat3 rotation_from_angles(float a, float b, float c);

}  // namespace meshpeek
