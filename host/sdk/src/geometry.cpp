/*
 * Matrix3 holds three basis rows plus a translation row, and points are row vectors multiplied on
 * the left (p * M). In a product A * B, A acts first, so the Pre* methods put the new transform
 * before the existing one and the plain methods put it after. Inverse undoes the 3x3 part and then
 * the translation. Quat converts between a matrix's 3x3 part and a quaternion.
 */
#include "qvsdk/geometry.h"

#include <cmath>

Point3 Normalize(const Point3& p) {
    const float len = p.Length();
    // A zero vector is returned unchanged rather than divided by zero.
    return len == 0.0f ? p : p / len;
}

int DuzComponent(const Point3& p) {
    const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
    // Ties go to the lower index; for example, (1,-3,3) gives 1.
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

void Matrix3::IdentityMatrix() {
    m_rows[0] = {1.0f, 0.0f, 0.0f};
    m_rows[1] = {0.0f, 1.0f, 0.0f};
    m_rows[2] = {0.0f, 0.0f, 1.0f};
    // The translation row is zeroed too.
    m_rows[3] = {};
}

void Matrix3::Zero() {
    for (auto& r : m_rows) r = {};
}

Matrix3 RotateXMatrix(float a) {
    Matrix3 m;
    const float c = std::cos(a), s = std::sin(a);
    m.SetRow(1, {0.0f, c, s});
    m.SetRow(2, {0.0f, -s, c});
    return m;
}

Matrix3 RotateYMatrix(float a) {
    Matrix3 m;
    const float c = std::cos(a), s = std::sin(a);
    m.SetRow(0, {c, 0.0f, -s});
    m.SetRow(2, {s, 0.0f, c});
    return m;
}

Matrix3 RotateZMatrix(float a) {
    Matrix3 m;
    const float c = std::cos(a), s = std::sin(a);
    m.SetRow(0, {c, s, 0.0f});
    m.SetRow(1, {-s, c, 0.0f});
    return m;
}

Matrix3 TransMatrix(const Point3& p) {
    Matrix3 m;
    m.SetTrans(p);
    return m;
}

Matrix3 ScaleMatrix(const Point3& s) {
    Matrix3 m;
    m.SetRow(0, {s.x, 0.0f, 0.0f});
    m.SetRow(1, {0.0f, s.y, 0.0f});
    m.SetRow(2, {0.0f, 0.0f, s.z});
    return m;
}

void Matrix3::RotateX(float a) { *this = *this * RotateXMatrix(a); }
void Matrix3::RotateY(float a) { *this = *this * RotateYMatrix(a); }
void Matrix3::RotateZ(float a) { *this = *this * RotateZMatrix(a); }
void Matrix3::PreRotateX(float a) { *this = RotateXMatrix(a) * *this; }
void Matrix3::PreRotateY(float a) { *this = RotateYMatrix(a) * *this; }
void Matrix3::PreRotateZ(float a) { *this = RotateZMatrix(a) * *this; }
// The translation happens before the existing transform, so a point moves by p first.
void Matrix3::PreTranslate(const Point3& p) { *this = TransMatrix(p) * *this; }
void Matrix3::Scale(const Point3& s) { *this = *this * ScaleMatrix(s); }

Matrix3 Matrix3::operator*(const Matrix3& o) const {
    Matrix3 r;
    // The basis rows go through o's 3x3 part only, while the translation row goes through o fully,
    // translation included.
    for (int i = 0; i < 3; ++i) r.m_rows[i] = VectorTransform(o, m_rows[i]);
    r.m_rows[3] = m_rows[3] * o;
    return r;
}

Point3 VectorTransform(const Matrix3& m, const Point3& v) {
    // A direction transform: translation is ignored.
    return m.GetRow(0) * v.x + m.GetRow(1) * v.y + m.GetRow(2) * v.z;
}

Point3 operator*(const Point3& p, const Matrix3& m) { return VectorTransform(m, p) + m.GetTrans(); }

Matrix3 Matrix3::Inverse() const {
    // Inverse of the 3x3 part by cofactors, then of the translation.
    const Point3 a = m_rows[0], b = m_rows[1], c = m_rows[2];
    const Point3 r0 = b ^ c, r1 = c ^ a, r2 = a ^ b;
    const float det = a % r0;
    Matrix3 inv;
    // A singular matrix returns inv just as it was constructed, not an inverse.
    if (det == 0.0f) return inv;
    const float k = 1.0f / det;
    inv.m_rows[0] = {r0.x * k, r1.x * k, r2.x * k};
    inv.m_rows[1] = {r0.y * k, r1.y * k, r2.y * k};
    inv.m_rows[2] = {r0.z * k, r1.z * k, r2.z * k};
    // For an identity 3x3 part with translation (5,0,0), the result's translation is (-5,0,0).
    inv.m_rows[3] = -VectorTransform(inv, m_rows[3]);
    return inv;
}

Quat::Quat(const Matrix3& in) {
    // Rows normalised so scaled or sheared frames still give a rotation.
    const Point3 r0 = Normalize(in.GetRow(0)), r1 = Normalize(in.GetRow(1)), r2 = Normalize(in.GetRow(2));
    const float m[3][3] = {{r0.x, r0.y, r0.z}, {r1.x, r1.y, r1.z}, {r2.x, r2.y, r2.z}};
    const float tr = m[0][0] + m[1][1] + m[2][2];
    // Each branch divides by the largest of the trace and the diagonal terms, which keeps s away
    // from zero; for identity, tr is 3, s is 4 and w is 1, with x, y and z at 0.
    if (tr > 0.0f) {
        const float s = std::sqrt(tr + 1.0f) * 2.0f;
        w = 0.25f * s;
        x = (m[1][2] - m[2][1]) / s;
        y = (m[2][0] - m[0][2]) / s;
        z = (m[0][1] - m[1][0]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        w = (m[1][2] - m[2][1]) / s;
        x = 0.25f * s;
        y = (m[1][0] + m[0][1]) / s;
        z = (m[2][0] + m[0][2]) / s;
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        w = (m[2][0] - m[0][2]) / s;
        x = (m[1][0] + m[0][1]) / s;
        y = 0.25f * s;
        z = (m[2][1] + m[1][2]) / s;
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        w = (m[0][1] - m[1][0]) / s;
        x = (m[2][0] + m[0][2]) / s;
        y = (m[2][1] + m[1][2]) / s;
        z = 0.25f * s;
    }
}

void Quat::MakeMatrix(Matrix3& m) const {
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    // The result is a pure rotation only for a unit quaternion; the translation row is cleared.
    m.SetRow(0, {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)});
    m.SetRow(1, {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)});
    m.SetRow(2, {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)});
    m.SetTrans({});
}

Box3& Box3::operator+=(const Point3& p) {
    // Each axis is widened on its own to include p.
    for (int i = 0; i < 3; ++i) {
        if (p[i] < pmin[i]) pmin[i] = p[i];
        if (p[i] > pmax[i]) pmax[i] = p[i];
    }
    return *this;
}
