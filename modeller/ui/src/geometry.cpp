/*
 * Supplies the small 3D math the views use: vector arithmetic, 4x4 matrices built by `ortho`,
 * `rotation` and `translation`, their product, point transformation with a perspective divide, and
 * inversion. Matrices are read through `at(row, col)`, and translations sit in column 3, so a
 * point is a column vector multiplied on the right. Because of this, `transform(a * b, p)` applies
 * `b` first and then `a`.
 */
#include "gelvo/ui/geometry.h"

#include <cmath>
#include <numbers>

namespace gelvo::ui {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The zero vector has length 0 and is returned unchanged rather than divided by zero.
Vec3 normalised(Vec3 a) {
    double len = std::sqrt(dot(a, a));
    return len > 0 ? a * (1.0 / len) : a;
}

Mat4 Mat4::identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1.0;
    return r;
}

// Plain row-by-column product; for points, the right operand acts first.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

// Maps l..r, b..t and n..f onto -1..1, with z flipped. Example: l=0, r=4 gives a scale of 0.5 and
// an offset of -1, so x=0 maps to -1 and x=4 maps to 1.
Mat4 ortho(double l, double r, double b, double t, double n, double f) {
    Mat4 o = Mat4::identity();
    o.at(0, 0) = 2.0 / (r - l);
    o.at(1, 1) = 2.0 / (t - b);
    o.at(2, 2) = -2.0 / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

// The same matrix glRotated builds.
Mat4 rotation(double degrees, Vec3 axis) {
    Vec3 u = normalised(axis);
    // Example: 90 degrees about +z gives c=0 and s=1, so entry (0,1) is -1 and entry (1,0) is 1,
    // which sends (1,0,0) to (0,1,0).
    double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat4 r = Mat4::identity();
    r.at(0, 0) = u.x * u.x * t + c;
    r.at(0, 1) = u.x * u.y * t - u.z * s;
    r.at(0, 2) = u.x * u.z * t + u.y * s;
    r.at(1, 0) = u.y * u.x * t + u.z * s;
    r.at(1, 1) = u.y * u.y * t + c;
    r.at(1, 2) = u.y * u.z * t - u.x * s;
    r.at(2, 0) = u.z * u.x * t - u.y * s;
    r.at(2, 1) = u.z * u.y * t + u.x * s;
    r.at(2, 2) = u.z * u.z * t + c;
    return r;
}

Mat4 translation(Vec3 t) {
    Mat4 r = Mat4::identity();
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Vec3 transform(const Mat4& a, Vec3 p) {
    double v[4] = {p.x, p.y, p.z, 1.0}, o[4];
    for (int i = 0; i < 4; ++i) o[i] = a.at(i, 0) * v[0] + a.at(i, 1) * v[1] + a.at(i, 2) * v[2] + a.at(i, 3) * v[3];
    // When w is 0 the divide is skipped and x, y, z are returned as computed.
    double w = o[3] != 0 ? o[3] : 1.0;
    return {o[0] / w, o[1] / w, o[2] / w};
}

// Gauss-Jordan elimination with partial pivoting.
bool invert(const Mat4& a, Mat4& out) {
    // Each row holds the matrix on the left and the identity on the right; once the left half
    // becomes the identity, the right half is the inverse.
    double w[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) w[r][c] = c < 4 ? a.at(r, c) : (c - 4 == r ? 1.0 : 0.0);
    for (int col = 0; col < 4; ++col) {
        int piv = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(w[r][col]) > std::fabs(w[piv][col])) piv = r;
        // A pivot this close to zero treats the matrix as singular, and `out` is left untouched.
        if (std::fabs(w[piv][col]) < 1e-300) return false;
        if (piv != col)
            for (int c = 0; c < 8; ++c) std::swap(w[piv][c], w[col][c]);
        double d = w[col][col];
        for (int c = 0; c < 8; ++c) w[col][c] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            double f = w[r][col];
            for (int c = 0; c < 8; ++c) w[r][c] -= f * w[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = w[r][c + 4];
    return true;
}

}  // namespace gelvo::ui
