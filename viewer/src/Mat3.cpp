/*
 * Small 3 x 3 float matrix helpers for the viewer's camera: exact equality, the matrix product, a
 * vector times a matrix's transpose, and a rotation built from three angles. The view code turns
 * the camera by left-multiplying its matrix with such rotations.
 */
#include "meshpeek/Mat3.h"

#include <cmath>

namespace meshpeek {

bool operator==(const Mat3& a, const Mat3& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return true;
}

Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

Vec3 transpose_times(const Mat3& m, const Vec3& v) {
    return {m.m[0][0] * v.x + m.m[1][0] * v.y + m.m[2][0] * v.z,
            m.m[0][1] * v.x + m.m[1][1] * v.y + m.m[2][1] * v.z,
            m.m[0][2] * v.x + m.m[1][2] * v.y + m.m[2][2] * v.z};
}

Mat3 rotation_from_angles(float a, float b, float c) {
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    Mat3 r;
    // With all three angles zero every sine is 0 and every cosine 1, so the result is the
    // identity.
    r.m[0][0] = cb * cc - sc * (sa * sb);
    r.m[0][1] = sc * cb + cc * (sa * sb);
    r.m[0][2] = -(sb * ca);
    r.m[1][0] = -(sc * ca);
    r.m[1][1] = ca * cc;
    r.m[1][2] = sa;
    r.m[2][0] = cb * (sa * sc) + sb * cc;
    r.m[2][1] = sb * sc - cc * (sa * cb);
    r.m[2][2] = ca * cb;
    return r;
}

}  // namespace meshpeek
