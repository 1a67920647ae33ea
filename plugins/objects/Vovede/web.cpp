// The web's mesh. Vertex 0 is the centre; then per anchor j its radial
// points, the anchor, and the points of the mid line towards anchor j + 1.
// Faces make one sheet: per anchor, the half-sector between radial j and
// its mid line, then the one between the mid line and radial j + 1.
//
// Pairing when the two lines of a half-sector have different counts (only
// with "calculated" = 1): point k of one line is joined to point k of the
// other up to the shorter line's last point; the longer line's remaining
// points are joined in a fan to that last point. Every face then runs in
// the same turning sense (out along the first line, across, back along the
// second), so the sheet has no gaps or overlaps and faces one side; a
// half-sector of p and q points takes p + q faces, the web 2 x the sum of
// all counts (4 x anchors x segments when the counts are equal).
#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/quads.h"
#include "qvsdk/platform_rand.h"
#include "vovede.h"

namespace vovede {
namespace {

constexpr uint32_t kSeed = 17334;
// Webs with more vertices are refused (a click very near the centre can ask
// for millions of points in the calculated mode).
constexpr int64_t kMaxVerts = int64_t(1) << 22;

struct Line {
    DWORD first;
    int count;
    DWORD at(int k) const { return first + DWORD(k); }
    DWORD last() const { return first + DWORD(count - 1); }
};

// Point counts per radial and per mid line (the one after each radial).
struct Counts {
    std::vector<int> radial, mid;
};

// With "calculated" = 1 each radial gets points by its length; then each
// mid line takes the smaller count of its two radials, and each radial the
// larger count of its two mid lines.
Counts calculated_counts(const std::vector<double>& length, double ratio, double step, int segments) {
    const size_t n = length.size();
    Counts c{std::vector<int>(n), std::vector<int>(n)};
    for (size_t j = 0; j < n; ++j) {
        const double v = std::fabs(ratio * length[j] / step + 0.0001);
        c.radial[j] = std::isfinite(v) ? int(std::min(v, double(kMaxVerts))) : segments;
        c.radial[j] = std::max(c.radial[j], 1);
    }
    for (size_t j = 0; j < n; ++j) c.mid[j] = std::min(c.radial[j], c.radial[(j + 1) % n]);
    for (size_t j = 0; j < n; ++j) c.radial[j] = std::max(c.mid[(j + n - 1) % n], c.mid[j]);
    return c;
}

class Faces {
public:
    explicit Faces(Mesh& mesh) : m_mesh(mesh) {}
    void tri(DWORD a, DWORD b, DWORD c, int va, int vb, int vc) {
        if (m_f >= m_mesh.getNumFaces()) {
            ++m_f;
            return;
        }
        Face& f = m_mesh.faces[size_t(m_f++)];
        f.setVerts(a, b, c);
        f.setEdgeVisFlags(va, vb, vc);
        f.setSmGroup(1);
    }
    // Lines p and q of one half-sector; the first half-sector's quads are
    // forward, the second's reverse.
    void half_sector(const Line& p, const Line& q, bool first, DWORD anchor) {
        tri(0, p.at(0), q.at(0), 0, 1, 1);
        const int both = std::min(p.count, q.count);
        for (int k = 0; k + 1 < both; ++k) {
            if (first) frame::make_quad(m_mesh, m_f, p.at(k), q.at(k), q.at(k + 1), p.at(k + 1), frame::QuadWinding::Forward, 1);
            else frame::make_quad(m_mesh, m_f, p.at(k), p.at(k + 1), q.at(k + 1), q.at(k), frame::QuadWinding::Reverse, 1);
        }
        for (int k = both - 1; k + 1 < p.count; ++k) tri(p.at(k), p.at(k + 1), q.last(), 1, 1, 0);
        for (int k = both - 1; k + 1 < q.count; ++k) tri(p.last(), q.at(k + 1), q.at(k), 1, 1, 0);
        if (first) tri(p.last(), anchor, q.last(), 1, 0, 1);
        else tri(anchor, q.last(), p.last(), 1, 1, 0);
    }
    int count() const { return m_f; }

private:
    Mesh& m_mesh;
    int m_f = 0;
};

void degenerate(Mesh& mesh, const Point3& c) {
    mesh.setNumVerts(3);
    mesh.setNumFaces(1);
    for (int i = 0; i < 3; ++i) mesh.setVert(i, c);
    mesh.faces[0].setVerts(0, 1, 2);
}

}  // namespace

bool build_web(Mesh& mesh, const Anchors& web, WebParams p) {
    mesh.setNumTVerts(0);
    mesh.setNumTVFaces(0);
    if (!web.centre_set || web.count < 2) {
        degenerate(mesh, web.centre);
        return true;
    }
    p.calculated = std::clamp(p.calculated, 0, 1);
    p.segments = std::clamp(p.segments, 2, 100);
    p.random = std::clamp(p.random, 0.0f, 1.0f);
    const int n = web.count;
    const size_t N = size_t(n);
    const Point3 c = web.centre;

    // Radials, their lengths and the shortest.
    std::vector<Point3> dir(N);
    std::vector<double> length(N);
    for (int j = 0; j < n; ++j) {
        const Point3 r = web.points[j] - c;
        length[size_t(j)] = Length(r);
        dir[size_t(j)] = Normalize(r);
    }
    const double r_min = *std::min_element(length.begin(), length.end());
    const double step = r_min * p.axis_ratio / p.segments;
    int segments = p.segments;
    if (std::fabs(p.axis_ratio - 1.0f) < 0.00001f) --segments;

    Counts k = p.calculated == 1 ? calculated_counts(length, p.axis_ratio, step, segments)
                                 : Counts{std::vector<int>(N, segments), std::vector<int>(N, segments)};
    int64_t points = 0;
    for (int j = 0; j < n; ++j) points += k.radial[size_t(j)] + k.mid[size_t(j)];
    const int64_t nv = 1 + n + points, nf = 2 * points;
    if (nv > kMaxVerts || !mesh.setNumVerts(int(nv)) || !mesh.setNumFaces(int(nf))) return false;

    // Vertices.
    PlatformRand rnd(kSeed);
    auto u = [&] { return double(rnd.rand()) / 32767.0; };
    std::vector<Line> radial(N), mid(N);
    std::vector<DWORD> anchor(N);
    int v = 0;
    mesh.setVert(v++, c);
    for (int j = 0; j < n; ++j) {
        const int jn = (j + 1) % n, nr = k.radial[size_t(j)], nm = k.mid[size_t(j)];
        radial[size_t(j)] = Line{DWORD(v), nr};
        for (int i = 0; i < nr; ++i) {
            const double f = (i + 1 - 2.0 * i / nr * u() * p.random) * step;
            mesh.setVert(v++, c + dir[size_t(j)] * float(f));
        }
        anchor[size_t(j)] = DWORD(v);
        mesh.setVert(v++, web.points[j]);
        double h = std::cos(double(web.angles[jn]) - double(web.angles[j]));
        const bool straight = h > p.mid_ratio;
        if (h < p.mid_ratio) h = p.mid_ratio;
        const double L = h * step;
        const Point3 middle = (dir[size_t(j)] + dir[size_t(jn)]) / 2.0f;
        mid[size_t(j)] = Line{DWORD(v), nm};
        for (int i = 0; i < nm; ++i) {
            const double r = u();
            const double z = straight ? 1.0 : 1.0 - 2.0 * i / nm * r * p.random;
            mesh.setVert(v++, c + middle * float((i + z) * L));
        }
    }
    if (v != nv) assert1(__LINE__, __FILE__);

    // Faces.
    Faces faces(mesh);
    for (int j = 0; j < n; ++j) {
        const int jn = (j + 1) % n;
        faces.half_sector(radial[size_t(j)], mid[size_t(j)], true, anchor[size_t(j)]);
        faces.half_sector(mid[size_t(j)], radial[size_t(jn)], false, anchor[size_t(jn)]);
    }
    if (faces.count() != nf) assert1(__LINE__, __FILE__);
    return true;
}

}  // namespace vovede
