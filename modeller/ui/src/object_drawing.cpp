#include "object_drawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gelvo/ui/sphere_template.h"

namespace gelvo::ui {
namespace {

void vertex(const gelvo::Vec3& p) { glVertex3f(p.x, p.y, p.z); }
void normal(const gelvo::Vec3& n) { glNormal3f(n.x, n.y, n.z); }

gelvo::Vec3 sub(const gelvo::Vec3& a, const gelvo::Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
gelvo::Vec3 cross(const gelvo::Vec3& a, const gelvo::Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot3(const gelvo::Vec3& a, const gelvo::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
gelvo::Vec3 unit(const gelvo::Vec3& a) {
    float l = std::sqrt(dot3(a, a));
    return l > 0 ? gelvo::Vec3{a.x / l, a.y / l, a.z / l} : a;
}

// One triangle of a tube: positions and vertex normals.
struct TubeVertex {
    const gelvo::Vec3* p;
    const gelvo::Vec3* n;
};

void emit(TubeVertex a, TubeVertex b, TubeVertex c, bool flat) {
    if (flat) {
        normal(unit(cross(sub(*b.p, *a.p), sub(*c.p, *a.p))));
        vertex(*a.p), vertex(*b.p), vertex(*c.p);
        return;
    }
    normal(*a.n), vertex(*a.p);
    normal(*b.n), vertex(*b.p);
    normal(*c.n), vertex(*c.p);
}

// Whether the triangle (a, b, c) faces along `outward`.
bool faces(const gelvo::Vec3& a, const gelvo::Vec3& b, const gelvo::Vec3& c, const gelvo::Vec3& outward) {
    return dot3(cross(sub(b, a), sub(c, a)), outward) >= 0;
}

// A cap from the centre of sample `tip` to the ring of sample `ring`. The
// winding follows the way the rings turn, so the cap faces outwards.
void draw_cap(const SplineSample& tip, const SplineSample& ring, bool flat) {
    gelvo::Vec3 out = sub(tip.centre, ring.centre);
    bool forward = faces(tip.centre, ring.ring[0], ring.ring[1], out);
    for (int j = 0; j < kRingPoints; ++j) {
        int k = (j + 1) % kRingPoints;
        TubeVertex c{&tip.centre, &tip.normals[0]}, a{&ring.ring[j], &ring.normals[j]},
            b{&ring.ring[k], &ring.normals[k]};
        if (forward)
            emit(c, a, b, flat);
        else
            emit(c, b, a, flat);
    }
}

void sphere_wire(const GelsphereBody& b) {
    const auto& p = b.surface_points;
    glBegin(GL_LINES);
    for (int j = 0; j < 12; ++j) {
        vertex(p[0]), vertex(p[1 + j]);
        for (int k = 0; k < 4; ++k) vertex(p[1 + 12 * k + j]), vertex(p[13 + 12 * k + j]);
        vertex(p[49 + j]), vertex(p[61]);
    }
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 12; ++j) vertex(p[1 + 12 * k + j]), vertex(p[1 + 12 * k + (j + 1) % 12]);
    glEnd();
}

void spline_wire(const GelsplineBody& b, uint32_t n) {
    const auto& s = b.samples;
    glBegin(GL_LINES);
    for (uint32_t k = 1; k + 1 < n; ++k)
        for (int j = 0; j < kRingPoints; ++j) {
            vertex(s[k].ring[j]), vertex(s[k].ring[(j + 1) % kRingPoints]);
            if (k + 2 < n) vertex(s[k].ring[j]), vertex(s[k + 1].ring[j]);
        }
    for (int j = 0; j < kRingPoints; ++j) {
        vertex(s[0].centre), vertex(s[1].ring[j]);
        vertex(s[n - 1].centre), vertex(s[n - 2].ring[j]);
    }
    glEnd();
}

}  // namespace

uint32_t samples_in_use(const GelsplineBody& body) {
    return std::min<uint32_t>(body.sample_count, static_cast<uint32_t>(body.samples.size()));
}

void draw_gelsphere(const GelsphereBody& b, uint32_t mode) {
    if (mode == kWire) return sphere_wire(b);
    const SphereTemplate& t = sphere_template();
    const auto& p = b.surface_points;
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < SphereTemplate::kTriangles; ++i) {
        const auto& tri = t.triangles[i];
        if (mode == kFlat) glNormal3fv(t.face_normals[i].data());
        for (int v : tri) {
            if (mode != kFlat) glNormal3fv(t.points[v].data());
            vertex(p[v]);
        }
    }
    glEnd();
}

void draw_gelspline(const GelsplineBody& b, uint32_t mode) {
    uint32_t n = samples_in_use(b);
    if (n < 4) return;  // not sampled yet
    if (mode == kWire) return spline_wire(b, n);
    bool flat = mode == kFlat;
    const auto& s = b.samples;
    glBegin(GL_TRIANGLES);
    draw_cap(s[0], s[1], flat);
    // Bands between consecutive rings, wound to face along the ring normals.
    bool forward = faces(s[1].ring[0], s[2].ring[1], s[2].ring[0], s[1].normals[0]);
    for (uint32_t k = 1; k + 2 < n; ++k)
        for (int j = 0; j < kRingPoints; ++j) {
            int jn = (j + 1) % kRingPoints;
            TubeVertex a{&s[k].ring[j], &s[k].normals[j]}, b1{&s[k + 1].ring[jn], &s[k + 1].normals[jn]},
                c{&s[k + 1].ring[j], &s[k + 1].normals[j]}, d{&s[k].ring[jn], &s[k].normals[jn]};
            if (forward) {
                emit(a, b1, c, flat);
                emit(a, d, b1, flat);
            } else {
                emit(a, c, b1, flat);
                emit(a, b1, d, flat);
            }
        }
    draw_cap(s[n - 1], s[n - 2], flat);
    glEnd();
}

void draw_object(const SceneObject& o, uint32_t mode) {
    if (o.sphere) {
        glColor3f(o.sphere->colour.r, o.sphere->colour.g, o.sphere->colour.b);
        draw_gelsphere(*o.sphere, mode);
    } else if (o.spline) {
        glColor3f(o.spline->colour.r, o.spline->colour.g, o.spline->colour.b);
        draw_gelspline(*o.spline, mode);
    }
}

}  // namespace gelvo::ui
