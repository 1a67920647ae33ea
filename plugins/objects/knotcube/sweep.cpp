// The knotcube sweep: a cross-section carried along 18 runs and bends by a
// section origin P, a direction frame F (the run goes along its local +z)
// and a cross-section frame C, each section changing them as its row says.
#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/quads.h"
#include "knotcube.h"

namespace knotcube {
namespace {

constexpr float kDeg = 0.017453292f;
constexpr DWORD kSmoothing = 1;

struct Turn {
    char axis;  // 0: none
    float degrees;
};

struct Section {
    bool short_run;    // step B and a move of Lc - O
    int move_axis;     // -1: the last section
    int move_sign;
    bool reset_f;      // F becomes the identity before its turns
    Turn f[2];
    float c_turn;      // degrees about z, 0: none
};

// The emblem's path: every third run is shorter by the offset so that each
// arm passes the next.
constexpr Section kSections[18] = {
    {false, 0, -1, false, {{'z', 90}, {}}, 0},
    {false, 1, -1, false, {{'z', 90}, {'x', 90}}, -90},
    {true, 0, +1, true, {{'z', -90}, {}}, 0},
    {false, 2, +1, false, {{'y', -90}, {}}, 0},
    {false, 0, -1, false, {{'y', -90}, {'z', 90}}, 90},
    {true, 2, -1, false, {{'x', 90}, {}}, 0},
    {false, 1, +1, false, {{'x', 90}, {}}, 0},
    {false, 2, +1, false, {{'x', 90}, {'y', -90}}, -90},
    {true, 1, -1, false, {{'z', 90}, {}}, 0},
    {false, 0, +1, false, {{'z', 90}, {}}, 0},
    {false, 1, +1, false, {{'z', 90}, {'x', 90}}, 90},
    {true, 0, -1, false, {{'y', -90}, {}}, 0},
    {false, 2, -1, false, {{'y', -90}, {}}, 0},
    {false, 0, +1, false, {{'y', -90}, {'z', 90}}, -90},
    {true, 2, +1, false, {{'x', 90}, {}}, 0},
    {false, 1, -1, false, {{'x', 90}, {}}, 0},
    {false, 2, -1, false, {{'x', 90}, {'y', -90}}, 90},
    {true, -1, 0, false, {{}, {}}, 0},
};

void turn(Matrix3& m, const Turn& t) {
    const float a = t.degrees * kDeg;
    if (t.axis == 'x') m.RotateX(a);
    else if (t.axis == 'y') m.RotateY(a);
    else if (t.axis == 'z') m.RotateZ(a);
}

class Sweeper {
public:
    Sweeper(Mesh& mesh, const Shape& s) : m_mesh(mesh), m_s(s) {
        m_section.reserve(size_t(s.sides));
        for (int k = 0; k < s.sides; ++k) {
            const float a = float(k) * (360.0f / float(s.sides)) * kDeg;
            m_section.emplace_back(float(s.radius) * std::cos(a), float(s.radius) * std::sin(a), 0.0f);
        }
        m_P = Point3(float(s.length / 2), float(s.length / 2), float(s.length / 2));
        m_F.RotateY(-90.0f * kDeg);
    }

    void section(const Section& sec) {
        const double Lc = m_s.length, O = m_s.offset, R = m_s.radius;
        const double step = (Lc - 2 * R - (sec.short_run ? O : 0.0)) / m_s.len_segs;
        const float r = float(R);
        // Run.
        for (int i = 0; i <= m_s.len_segs; ++i) {
            const Point3 off(0.0f, 0.0f, float(R + i * step));
            for (const Point3& p : m_section) put(p * m_C + off);
        }
        // Bend about the line at local y = -R, at the run's end.
        const Point3 end(0.0f, 0.0f, float(R + m_s.len_segs * step));
        const float beta = (360.0f / float(m_s.sides)) * 0.25f * kDeg;
        for (int k = 1; k < m_s.sides; ++k) {
            const Matrix3 bend = RotateXMatrix(float(k) * beta);
            for (const Point3& p : m_section) put((p * m_C + Point3(0.0f, r, 0.0f)) * bend + Point3(0.0f, -r, 0.0f) + end);
        }
        // The next section's origin and frames.
        if (sec.move_axis >= 0) m_P[sec.move_axis] += float(sec.move_sign * (sec.short_run ? Lc - O : Lc));
        if (sec.reset_f) m_F.IdentityMatrix();
        for (const Turn& t : sec.f) turn(m_F, t);
        if (sec.c_turn != 0.0f) m_C.RotateZ(sec.c_turn * kDeg);
    }

    int written() const { return m_n; }

private:
    void put(const Point3& local) { m_mesh.setVert(m_n++, local * m_F + m_P); }

    Mesh& m_mesh;
    const Shape& m_s;
    std::vector<Point3> m_section;
    Point3 m_P;
    Matrix3 m_F, m_C;
    int m_n = 0;
};

}  // namespace

Shape clamped(Shape s) {
    s.len_segs = std::clamp(s.len_segs, 1, 1024);
    s.sides = std::clamp(s.sides, 4, 256);
    return s;
}

int64_t vertex_count(const Shape& s) { return int64_t(18) * s.sides * (s.sides + s.len_segs); }
int64_t face_count(const Shape& s) { return 2 * vertex_count(s); }

int sweep(Mesh& mesh, const Shape& s) {
    Sweeper sw(mesh, s);
    for (const Section& sec : kSections) sw.section(sec);
    if (sw.written() != vertex_count(s)) assert1(__LINE__, __FILE__);

    // Ring r joins ring r + 1, the last ring the first.
    const DWORD d = DWORD(s.sides), rings = DWORD(sw.written()) / d;
    int f = 0;
    for (DWORD r = 0; r < rings; ++r) {
        const DWORD here = r * d, next = (r + 1) % rings * d;
        for (DWORD k = 0; k < d; ++k) {
            const DWORD k1 = (k + 1) % d;
            frame::make_quad(mesh, f, here + k, next + k, next + k1, here + k1, frame::QuadWinding::Forward, kSmoothing);
        }
    }
    return f;
}

}  // namespace knotcube
