// Geometry values: points, row-vector matrices, quaternions and boxes.
// Matrices act on row vectors: p' = p * M, so M1 * M2 applies M1 first.
#pragma once

#include <cmath>

struct IPoint2 {
    int x = 0, y = 0;
};

struct Point2 {
    float x = 0, y = 0;
};

struct Point3 {
    float x = 0, y = 0, z = 0;
    constexpr Point3() = default;
    constexpr Point3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    constexpr Point3(double ax, double ay, double az)
        : x(float(ax)), y(float(ay)), z(float(az)) {}
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    Point3 operator-() const { return {-x, -y, -z}; }
    Point3 operator+(const Point3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Point3 operator-(const Point3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Point3 operator*(float f) const { return {x * f, y * f, z * f}; }
    Point3 operator/(float f) const { return {x / f, y / f, z / f}; }
    Point3& operator+=(const Point3& o) { return *this = *this + o; }
    Point3& operator-=(const Point3& o) { return *this = *this - o; }
    Point3& operator*=(float f) { return *this = *this * f; }
    Point3& operator/=(float f) { return *this = *this / f; }
    bool operator==(const Point3&) const = default;
    // Cross product.
    Point3 operator^(const Point3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    // Dot product.
    float operator%(const Point3& o) const { return x * o.x + y * o.y + z * o.z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline Point3 operator*(float f, const Point3& p) { return p * f; }
inline Point3 CrossProd(const Point3& a, const Point3& b) { return a ^ b; }
inline float DotProd(const Point3& a, const Point3& b) { return a % b; }
inline float Length(const Point3& p) { return p.Length(); }
// Unit vector of p; the zero vector stays zero.
Point3 Normalize(const Point3& p);
// Index (0, 1, 2) of the component with the largest magnitude; ties go to the
// lower index.
int DuzComponent(const Point3& p);

class Quat;

class Matrix3 {
public:
    Matrix3() { IdentityMatrix(); }
    void IdentityMatrix();
    void Zero();
    Point3 GetRow(int i) const { return m_rows[i]; }
    void SetRow(int i, const Point3& p) { m_rows[i] = p; }
    Point3 GetTrans() const { return m_rows[3]; }
    void SetTrans(const Point3& p) { m_rows[3] = p; }
    void NoTrans() { m_rows[3] = Point3(); }
    // Appends a turn (applied after this matrix) or prepends it (applied first,
    // in the matrix's own axes).
    void RotateX(float a);
    void RotateY(float a);
    void RotateZ(float a);
    void PreRotateX(float a);
    void PreRotateY(float a);
    void PreRotateZ(float a);
    void Translate(const Point3& p) { m_rows[3] += p; }
    void PreTranslate(const Point3& p);
    void Scale(const Point3& s);
    Matrix3 operator*(const Matrix3& o) const;
    Matrix3& operator*=(const Matrix3& o) { return *this = *this * o; }
    bool operator==(const Matrix3&) const = default;
    Matrix3 Inverse() const;

private:
    Point3 m_rows[4];
};

Point3 operator*(const Point3& p, const Matrix3& m);
Point3 VectorTransform(const Matrix3& m, const Point3& v);
Matrix3 RotateXMatrix(float a);
Matrix3 RotateYMatrix(float a);
Matrix3 RotateZMatrix(float a);
Matrix3 TransMatrix(const Point3& p);
Matrix3 ScaleMatrix(const Point3& s);

class Quat {
public:
    float x = 0, y = 0, z = 0, w = 1;
    Quat() = default;
    Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    // The rotation part of a matrix (rows are normalised first).
    explicit Quat(const Matrix3& m);
    void MakeMatrix(Matrix3& m) const;
    bool operator==(const Quat&) const = default;
};

class Box3 {
public:
    Point3 pmin{1e30f, 1e30f, 1e30f};
    Point3 pmax{-1e30f, -1e30f, -1e30f};
    void Init() { *this = Box3(); }
    bool IsEmpty() const { return pmin.x > pmax.x; }
    Box3& operator+=(const Point3& p);
    Point3 Center() const { return (pmin + pmax) * 0.5f; }
    Point3 Width() const { return pmax - pmin; }
};
