// Break, Lift and Non-selfintersecting over a polyline's self-crossings.
#include "crossings.h"

#include <algorithm>
#include <cmath>

namespace runway {
namespace {

// Threshold used for three checks: a near-zero segment length, a near-parallel determinant, and
// how close to an end a crossing parameter may lie.
constexpr float kEps = 1e-6f;

// Parameter along (a, b) where it meets the line through (c, d).
bool along(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float& s) {
    const Point3 p = b - a, q = d - c;
    if (Length(p) < kEps || Length(q) < kEps) return false;
    // Only x and y are used; z plays no part. s comes from Cramer's rule: for a=(0,0), b=(2,0),
    // c=(1,-1) and d=(1,1), det is 4 and s is 0.5.
    const float det = p.x * q.y - p.y * q.x;
    if (std::fabs(det) < kEps) return false;
    s = ((c.x - a.x) * q.y - (c.y - a.y) * q.x) / det;
    // Crossings within kEps of either end are refused, so neighbouring segments meeting at a
    // shared point never count as crossing.
    return s >= kEps && s <= 1 - kEps;
}

int segment_count(const PolyLine& l) {
    const int n = int(l.pts.size());
    if (n < 2) return 0;
    // A closed line has one extra segment, from the last point back to the first, which seg_end
    // reaches through its modulo.
    return l.closed ? n : n - 1;
}

Point3 seg_start(const PolyLine& l, int i) { return l.pts[size_t(i)]; }
Point3 seg_end(const PolyLine& l, int i) { return l.pts[size_t((i + 1) % int(l.pts.size()))]; }

// Segments of a line bucketed by their x-y boxes in a uniform grid, so a
// segment is tested only against those sharing a cell with it.
class SegmentGrid {
public:
    // For each segment, m_seen holds the last query index that reached it. A segment listed in
    // several cells is therefore tested once per query, and asking for the same i twice returns
    // nothing the second time.
    explicit SegmentGrid(const PolyLine& l) : m_line(l), m_segs(segment_count(l)), m_seen(size_t(m_segs), -1) {
        float x1 = 0, y1 = 0;
        for (size_t i = 0; i < l.pts.size(); ++i) {
            const Point3& p = l.pts[i];
            m_x0 = i ? std::min(m_x0, p.x) : p.x, m_y0 = i ? std::min(m_y0, p.y) : p.y;
            x1 = i ? std::max(x1, p.x) : p.x, y1 = i ? std::max(y1, p.y) : p.y;
        }
        const float w = x1 - m_x0, h = y1 - m_y0;
        // Non-finite points: one cell, every pair tested.
        if (std::isfinite(w) && std::isfinite(h) && m_segs > 0)
            m_n = std::clamp(int(std::sqrt(double(m_segs))), 1, 1024);
        // A flat extent keeps a cell size of 1, so cell() never divides by zero. For example, 100
        // segments give m_n 10, and if every point lies on y=0, every segment falls in row 0.
        m_cw = w > 0 ? w / float(m_n) : 1.0f, m_ch = h > 0 ? h / float(m_n) : 1.0f;
        m_cells.resize(size_t(m_n) * size_t(m_n));
        for (int j = 0; j < m_segs; ++j) each_cell(j, [&](std::vector<int>& c) { c.push_back(j); });
    }
    // Sorted parameters along segment i of its crossings with the others.
    std::vector<float> crossings_of(int i) {
        std::vector<float> out;
        const Point3 a = seg_start(m_line, i), b = seg_end(m_line, i);
        each_cell(i, [&](std::vector<int>& cell) {
            for (int j : cell) {
                if (j == i || m_seen[size_t(j)] == i) continue;
                m_seen[size_t(j)] = i;
                float sa = 0, sb = 0;
                // Only sa is kept, the parameter along segment i. Each crossing is thus reported
                // once from each of its two segments.
                if (segments_cross(a, b, seg_start(m_line, j), seg_end(m_line, j), sa, sb)) out.push_back(sa);
            }
        });
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    int cell(float v, float v0, float size) const {
        const float c = (v - v0) / size;
        return c >= float(m_n) ? m_n - 1 : c > 0 ? int(c) : 0;  // NaN lands in 0
    }
    template <class F> void each_cell(int j, F&& f) {
        const Point3 a = seg_start(m_line, j), b = seg_end(m_line, j);
        const int cx0 = cell(std::min(a.x, b.x), m_x0, m_cw), cx1 = cell(std::max(a.x, b.x), m_x0, m_cw);
        const int cy0 = cell(std::min(a.y, b.y), m_y0, m_ch), cy1 = cell(std::max(a.y, b.y), m_y0, m_ch);
        // An inverted cell range falls back to cell 0. Insertion and queries take the same route,
        // so such a segment is still stored and searched consistently.
        if (m_n == 1 || cx1 < cx0 || cy1 < cy0) return f(m_cells[0]);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) f(m_cells[size_t(y) * size_t(m_n) + size_t(x)]);
    }

    const PolyLine& m_line;
    int m_segs;
    int m_n = 1;
    float m_x0 = 0, m_y0 = 0, m_cw = 1, m_ch = 1;
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_seen;
};

bool break_or_lift(const PolyLine& in, const Settings& k, std::vector<PolyLine>& out) {
    const int segs = segment_count(in);
    const size_t first = out.size();
    // b flips at every crossing along the whole walk. This alternates which crossings are cut, and
    // whether a lifted crossing goes up or down.
    float b = 1;
    bool crossed = false, broken = false;
    PolyLine cur;
    SegmentGrid grid(in);
    for (int i = 0; i < segs; ++i) {
        const Point3 c = seg_start(in, i), D = seg_end(in, i) - c;
        const float L = Length(D);
        cur.pts.push_back(c);
        for (float s : grid.crossings_of(i)) {
            crossed = true;
            if (k.mode == MODE_BREAK) {
                // Unless the setting is symmetric, only crossings where b has the sign of amount
                // are cut; the others pass unchanged.
                if (k.symmetric || b * k.amount >= 0) {
                    // g is half the gap, given as a parameter. With L 10, amount 0.5 and s 0.4,
                    // the piece ends at 0.35 and the next starts at 0.45, a 1-unit gap. L is never
                    // zero here, because along() refuses degenerate segments.
                    const float g = std::fabs(k.amount) / L;
                    cur.pts.push_back(c + D * (s - g));
                    cur.closed = false;
                    out.push_back(cur);
                    cur.pts.assign(1, c + D * (s + g));
                    broken = true;
                }
            } else {
                Point3 u = c + D * s;
                if (k.symmetric || b * k.amount >= 0) u.z += b * k.amount;
                cur.pts.push_back(u);
            }
            b = -b;
        }
    }
    if (!crossed) {
        // Nothing is pushed without a crossing, so out stays as the caller passed it, and false
        // tells rebuild nothing changed.
        out.resize(first);
        return false;
    }
    // An open line's last point ends no segment start: keep it.
    if (!in.closed) cur.pts.push_back(in.pts.back());
    // On a closed line, the leftover tail runs across the wrap point into the first piece. It is
    // therefore joined onto that piece's front rather than kept as a separate line.
    if (in.closed && k.mode == MODE_BREAK && broken) {
        PolyLine& head = out[first];
        head.pts.insert(head.pts.begin(), cur.pts.begin(), cur.pts.end());
        return true;
    }
    cur.closed = in.closed;
    out.push_back(cur);
    return true;
}

Point3 at(const Point3& a, const Point3& b, float s) { return a + (b - a) * s; }

struct Cut {
    float sa, sb;
    int h;
};

// The first crossing (smallest parameter) of segment i with a later one.
bool first_cut(const PolyLine& l, int i, Cut& cut) {
    bool found = false;
    const int segs = segment_count(l);
    // Only later segments are checked, so each pair is tried once per step of i.
    for (int h = i + 1; h < segs; ++h) {
        float sa = 0, sb = 0;
        if (segments_cross(seg_start(l, i), seg_end(l, i), seg_start(l, h), seg_end(l, h), sa, sb) &&
            (!found || sa < cut.sa)) {
            cut = {sa, sb, h};
            found = true;
        }
    }
    return found;
}

// Reconnects the strands at segment i's cut so that they no longer cross.
void uncross(PolyLine& l, int i, const Cut& cut, const Settings& k) {
    const Point3 a = seg_start(l, i), b = seg_end(l, i), c = seg_start(l, cut.h), d = seg_end(l, cut.h);
    const float g = std::fabs(k.amount), L = Length(b - a), M = Length(d - c);
    // Gap ends are clamped to the segment, so a gap wider than the segment stops at the segment's
    // ends.
    const float a1 = std::max(cut.sa - g / L, 0.0f), a2 = std::min(cut.sa + g / L, 1.0f);
    const float b1 = std::max(cut.sb - g / M, 0.0f), b2 = std::min(cut.sb + g / M, 1.0f);
    Point3 P1 = at(a, b, a1), P2 = at(a, b, a2), Q1 = at(c, d, b1), Q2 = at(c, d, b2);
    // An asymmetric positive amount moves the after-crossing points onto the crossing itself; a
    // negative amount does the same for the before-crossing points.
    if (!k.symmetric && k.amount > 0) P2 = at(a, b, cut.sa), Q2 = at(c, d, cut.sb);
    if (!k.symmetric && k.amount < 0) P1 = at(a, b, cut.sa), Q1 = at(c, d, cut.sb);
    // New order: the head up to point i, across to segment h, the strand from i+1 to h walked
    // backwards, across again, then the rest. Reversing that strand removes the crossing.
    std::vector<Point3> next(l.pts.begin(), l.pts.begin() + i + 1);
    next.push_back(P1);
    next.push_back(Q1);
    for (int j = cut.h; j > i; --j) next.push_back(l.pts[size_t(j)]);
    next.push_back(P2);
    next.push_back(Q2);
    next.insert(next.end(), l.pts.begin() + cut.h + 1, l.pts.end());
    l.pts.swap(next);
}

bool untangle(const PolyLine& in, const Settings& k, std::vector<PolyLine>& out) {
    PolyLine l = in;
    // Each cut adds four points; the bound stops lines whose cuts keep
    // making new crossings.
    const size_t max_cuts = 4 * in.pts.size() + 16;
    size_t cuts = 0;
    for (int i = 0; i < segment_count(l) && cuts < max_cuts;) {
        Cut cut{};
        if (!first_cut(l, i, cut)) {
            ++i;
            continue;
        }
        uncross(l, i, cut, k);
        ++cuts;
        // The two new segments i and i+1 run into the reversed strand, so the search resumes after
        // them.
        i += 2;
    }
    if (cuts == 0) return false;
    out.push_back(std::move(l));
    return true;
}

}  // namespace

bool segments_cross(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float& sa, float& sb) {
    // Both parameters must lie strictly inside their own segments.
    return along(a, b, c, d, sa) && along(c, d, a, b, sb);
}

bool rebuild(const PolyLine& in, const Settings& k, std::vector<PolyLine>& out) {
    Settings s = k;
    s.amount = std::clamp(k.amount, -1e6f, 1e6f);
    if (s.mode == MODE_UNTANGLE) return untangle(in, s, out);
    if (s.mode == MODE_BREAK || s.mode == MODE_LIFT) return break_or_lift(in, s, out);
    // Any other mode leaves out untouched and returns false.
    return false;
}

}  // namespace runway
