/*
 * Turns scene bodies into immediate-mode OpenGL geometry, and builds index lists for drawing
 * generated meshes. Gelspheres are drawn by applying a shared sphere template to the body's
 * surface points. Gelsplines are drawn as a tube with one ring per sample, closed by a fan cap at
 * each end; the triangle winding is chosen by testing one triangle against an outward direction.
 * For meshes, find_edge_twins pairs half-edges once per face table. mark_front_faces projects
 * every vertex with the mvp and culls faces on the CPU into a WireScratch, which front_faces and
 * front_face_edges then read to build GL index lists.
 */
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
// A zero-length vector comes back unchanged instead of being divided by zero, so a degenerate
// triangle in flat mode sends a zero normal.
gelvo::Vec3 unit(const gelvo::Vec3& a) {
    float l = std::sqrt(dot3(a, a));
    return l > 0 ? gelvo::Vec3{a.x / l, a.y / l, a.z / l} : a;
}

// One triangle of a tube: positions and vertex normals.
struct TubeVertex {
    // Both point into a sample's arrays; the samples must outlive the emit call that reads them.
    const gelvo::Vec3* p;
    const gelvo::Vec3* n;
};

// Flat mode ignores the vertex normals and sends one normal, the unit cross product of the edges
// leaving a, so its direction depends on the order a, b, c. Smooth mode sends each vertex's own
// normal before it. Must run between glBegin(GL_TRIANGLES) and glEnd.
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
    // The cross product points towards the side from which a, b, c turn counter-clockwise. A dot
    // product of exactly zero counts as facing.
    return dot3(cross(sub(b, a), sub(c, a)), outward) >= 0;
}

// A cap from the centre of sample `tip` to the ring of sample `ring`. The
// winding follows the way the rings turn, so the cap faces outwards.
void draw_cap(const SplineSample& tip, const SplineSample& ring, bool flat) {
    // Points from the neighbouring ring towards the tip, which serves as the cap's outward
    // direction.
    gelvo::Vec3 out = sub(tip.centre, ring.centre);
    // Only the first two ring points are tested, and the result sets the winding of every triangle
    // in the fan.
    bool forward = faces(tip.centre, ring.ring[0], ring.ring[1], out);
    for (int j = 0; j < kRingPoints; ++j) {
        // Wraps so that the last triangle joins the final ring point back to point 0.
        int k = (j + 1) % kRingPoints;
        // In smooth mode the tip vertex uses the tip sample's first normal.
        TubeVertex c{&tip.centre, &tip.normals[0]}, a{&ring.ring[j], &ring.normals[j]},
            b{&ring.ring[k], &ring.normals[k]};
        if (forward)
            emit(c, a, b, flat);
        else
            emit(c, b, a, flat);
    }
}

// Reads the points as index 0, five rings of 12 at indices 1 to 60, and index 61.
void sphere_wire(const GelsphereBody& b) {
    const auto& p = b.surface_points;
    glBegin(GL_LINES);
    // Lengthwise lines: for column j, index 0 to ring 0, then each ring to the next in the same
    // column, then ring 4 to index 61.
    for (int j = 0; j < 12; ++j) {
        vertex(p[0]), vertex(p[1 + j]);
        for (int k = 0; k < 4; ++k) vertex(p[1 + 12 * k + j]), vertex(p[13 + 12 * k + j]);
        vertex(p[49 + j]), vertex(p[61]);
    }
    // Closes each of the five rings by wrapping column 11 back to column 0.
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 12; ++j) vertex(p[1 + 12 * k + j]), vertex(p[1 + 12 * k + (j + 1) % 12]);
    glEnd();
}

// Rings of samples 1 to n-2 are drawn as closed loops and joined point to point along the tube.
// Samples 0 and n-1 add only their centres, each joined to every point of the adjacent ring, as
// the caps are.
void spline_wire(const GelsplineBody& b, uint32_t n) {
    const auto& s = b.samples;
    glBegin(GL_LINES);
    for (uint32_t k = 1; k + 1 < n; ++k)
        for (int j = 0; j < kRingPoints; ++j) {
            vertex(s[k].ring[j]), vertex(s[k].ring[(j + 1) % kRingPoints]);
            // Stops the lengthwise lines at the last drawn ring. For n = 5, rings 1 to 3 are
            // drawn, with links 1-2 and 2-3.
            if (k + 2 < n) vertex(s[k].ring[j]), vertex(s[k + 1].ring[j]);
        }
    for (int j = 0; j < kRingPoints; ++j) {
        vertex(s[0].centre), vertex(s[1].ring[j]);
        vertex(s[n - 1].centre), vertex(s[n - 2].ring[j]);
    }
    glEnd();
}

}  // namespace

void find_edge_twins(const GeneratedMesh& mesh, std::vector<int32_t>& twins) {
    const size_t nf = mesh.faces.size(), nv = mesh.vertices.size();
    // Half-edge h is edge h % 3 of face h / 3. Every entry starts at -1, which borders, edges with
    // an out-of-range vertex and edges shared by more than two faces keep.
    twins.assign(nf * 3, -1);
    // Half-edges bucketed by their lower vertex (counting sort), then matched
    // within each small bucket.
    std::vector<uint32_t> start(nv + 1, 0), order(nf * 3);
    // Both directions of a shared edge sort to the same key (lower, upper), so they land in the
    // same bucket.
    auto lower = [&](size_t h) {
        const auto& v = mesh.faces[h / 3].vertex;
        return std::min(v[h % 3], v[(h + 1) % 3]);
    };
    auto upper = [&](size_t h) {
        const auto& v = mesh.faces[h / 3].vertex;
        return std::max(v[h % 3], v[(h + 1) % 3]);
    };
    // Half-edges with an endpoint at or past nv are skipped in both passes, so start is never
    // indexed out of range.
    for (size_t h = 0; h < nf * 3; ++h)
        if (upper(h) < nv) ++start[lower(h) + 1];
    // Prefix sum: start[v] becomes the first slot of bucket v. Bucket sizes 2, 0, 3 give start 0,
    // 2, 2, 5.
    for (size_t v = 0; v < nv; ++v) start[v + 1] += start[v];
    // Write cursors, one per bucket, starting at each bucket's first slot.
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t h = 0; h < nf * 3; ++h)
        if (upper(h) < nv) order[fill[lower(h)]++] = uint32_t(h);
    for (size_t v = 0; v < nv; ++v)
        for (uint32_t i = start[v]; i < start[v + 1]; ++i) {
            // Each half-edge is compared with every other half-edge in its bucket, so the work is
            // quadratic in the bucket size.
            uint32_t h = order[i], match = 0, count = 0;
            for (uint32_t j = start[v]; j < start[v + 1]; ++j)
                if (j != i && upper(order[j]) == upper(h)) match = order[j], ++count;
            // A twin is set only when exactly one other half-edge has the same endpoint pair,
            // whichever way it runs. The stored value is that half-edge's face, not the half-edge
            // itself.
            if (count == 1) twins[h] = int32_t(match / 3);
        }
}

bool mark_front_faces(const GeneratedMesh& mesh, const Mat4& mvp, WireScratch& scratch) {
    float m[16];
    // GL's column-major layout: m[3], m[7], m[11] and m[15] form the row that gives clip w.
    for (int i = 0; i < 16; ++i) m[i] = float(mvp.m[i]);
    const size_t nv = mesh.vertices.size(), nf = mesh.faces.size();
    auto& win = scratch.window;
    win.resize(nv * 2);
    for (size_t i = 0; i < nv; ++i) {
        const float* p = mesh.vertices[i].position;
        float w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
        // A w at or below zero, or a NaN (because the test is negated), ends the pass. The scratch
        // is then only partly filled and must not be read.
        if (!(w > 0)) return false;
        win[i * 2] = (m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]) / w;
        win[i * 2 + 1] = (m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]) / w;
    }
    // Signed area in normalised device coordinates: the viewport only
    // scales it by a positive factor. A face wholly beyond one side of the
    // view is left out as well.
    auto& front = scratch.front;
    front.resize(nf);
    for (size_t f = 0; f < nf; ++f) {
        const uint32_t* v = mesh.faces[f].vertex;
        // A face with an out-of-range vertex is never marked front.
        if (v[0] >= nv || v[1] >= nv || v[2] >= nv) {
            front[f] = 0;
            continue;
        }
        const float *a = &win[v[0] * 2], *b = &win[v[1] * 2], *c = &win[v[2] * 2];
        // Twice the signed area, computed in double. It is positive for counter-clockwise order
        // with y up: a = (0,0), b = (1,0), c = (0,1) gives 0 - (-1) = 1.
        double area = (double(a[0]) - c[0]) * (double(b[1]) - c[1]) - (double(a[1]) - c[1]) * (double(b[0]) - c[0]);
        // Culls a face only when all three corners lie beyond the same edge of the [-1, 1] square.
        const bool outside = (a[0] < -1 && b[0] < -1 && c[0] < -1) || (a[0] > 1 && b[0] > 1 && c[0] > 1) ||
                             (a[1] < -1 && b[1] < -1 && c[1] < -1) || (a[1] > 1 && b[1] > 1 && c[1] > 1);
        // Zero area means edge-on, and such a face is culled as well.
        front[f] = area > 0 && !outside;
    }
    return true;
}

bool front_faces(const GeneratedMesh& mesh, const Mat4& mvp, const std::vector<GLuint>& corners,
                 std::vector<GLuint>& out, WireScratch& scratch) {
    // A corner list that does not hold three entries per face is rejected before any culling.
    if (corners.size() != mesh.faces.size() * 3 || !mark_front_faces(mesh, mvp, scratch)) return false;
    // Sized for the case where every face is kept, then trimmed to the entries written.
    out.resize(corners.size());
    GLuint* o = out.data();
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        if (!scratch.front[f]) continue;
        *o++ = corners[f * 3], *o++ = corners[f * 3 + 1], *o++ = corners[f * 3 + 2];
    }
    out.resize(size_t(o - out.data()));
    return true;
}

bool front_face_edges(const GeneratedMesh& mesh, const Mat4& mvp, const std::vector<int32_t>& twins,
                      std::vector<GLuint>& edges, WireScratch& scratch) {
    if (!mark_front_faces(mesh, mvp, scratch)) return false;
    const size_t nf = mesh.faces.size();
    const auto& front = scratch.front;
    // An edge between two front faces is drawn once, by the face that runs
    // it upwards. (Drawn both ways, as polygon mode does, a line may light
    // one more pixel of its staircase; the cost is twice the lines.)
    const bool paired = twins.size() == nf * 3;
    // At most six indices per face; the vector is trimmed afterwards.
    edges.resize(nf * 6);
    GLuint* out = edges.data();
    for (size_t f = 0; f < nf; ++f) {
        if (!front[f]) continue;
        const uint32_t* v = mesh.faces[f].vertex;
        for (int k = 0; k < 3; ++k) {
            uint32_t a = v[k], b = v[k == 2 ? 0 : k + 1];
            // A downward edge (a > b) is skipped only when its twin is also front, because the
            // twin lists it going upward. For an edge between vertices 4 and 9, the face running
            // 9→4 skips it and the face running 4→9 draws it.
            if (paired && a > b && twins[f * 3 + k] >= 0 && front[size_t(twins[f * 3 + k])]) continue;
            *out++ = a;
            *out++ = b;
        }
    }
    edges.resize(size_t(out - edges.data()));
    return true;
}

uint32_t samples_in_use(const GelsplineBody& body) {
    return std::min<uint32_t>(body.sample_count, static_cast<uint32_t>(body.samples.size()));
}

void draw_gelsphere(const GelsphereBody& b, uint32_t mode) {
    if (mode == kWire) return sphere_wire(b);
    // Template triangles index the body's surface points. Smooth mode sends the template point
    // with the same index as the normal, and flat mode the template's per-triangle normal; neither
    // is derived from the body's positions.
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
    // Needs two caps and at least one band. With n = 4, the caps use samples 0-1 and 3-2, and one
    // band joins rings 1 and 2.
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
            // The quad (k, j), (k, jn), (k+1, jn), (k+1, j) is split into two triangles along the
            // diagonal from a to b1.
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
    // The last sample is the tip and its inner neighbour the ring, so this cap's outward direction
    // is the reverse of the first cap's.
    draw_cap(s[n - 1], s[n - 2], flat);
    glEnd();
}

void draw_object(const SceneObject& o, uint32_t mode) {
    // The sphere is drawn when both bodies are set. An object with neither draws nothing, and its
    // colour is left unset.
    if (o.sphere) {
        glColor3f(o.sphere->colour.r, o.sphere->colour.g, o.sphere->colour.b);
        draw_gelsphere(*o.sphere, mode);
    } else if (o.spline) {
        glColor3f(o.spline->colour.r, o.spline->colour.g, o.spline->colour.b);
        draw_gelspline(*o.spline, mode);
    }
}

}  // namespace gelvo::ui
