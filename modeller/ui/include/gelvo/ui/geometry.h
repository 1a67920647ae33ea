// Small double-precision geometry for the panes: pixel rectangles, vectors and
// the column-major 4x4 matrices handed to OpenGL and used for unprojection.
#pragma once

#include <array>

namespace gelvo::ui {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    Rect inset(int d) const { return {left + d, top + d, right - d, bottom - d}; }
    bool operator==(const Rect&) const = default;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, double s);
double dot(Vec3 a, Vec3 b);
Vec3 normalised(Vec3 a);

// Column-major, as glLoadMatrixd expects: element (row r, column c) at m[c * 4 + r].
struct Mat4 {
    std::array<double, 16> m{};
    static Mat4 identity();
    double at(int r, int c) const { return m[c * 4 + r]; }
    double& at(int r, int c) { return m[c * 4 + r]; }
};
Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 ortho(double l, double r, double b, double t, double n, double f);
Mat4 rotation(double degrees, Vec3 axis);
Mat4 translation(Vec3 t);
// Applies the matrix to a point (w = 1) and divides by the resulting w.
Vec3 transform(const Mat4& a, Vec3 p);
// False when the matrix is singular.
bool invert(const Mat4& a, Mat4& out);

}  // namespace gelvo::ui
