// Drawobj: edges, projection and integer line drawing.
#include "meshpeek/Drawobj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "meshpeek/Alloc.h"

namespace meshpeek {

Rgb palette_colour(uint8_t index) {
    switch (index) {
    case Grey: return {128, 128, 128};
    case White: return {255, 255, 255};
    default: return {0, 0, 0};
    }
}

// ---- edge structure ----

namespace {

// Per-vertex lists of (larger index) nodes, three per face at most.
struct EdgeLists {
    std::vector<int32_t> head, tail, next, hi;
    std::vector<int32_t> face_node;  // 3 per face, -1 for a hidden edge

    int32_t find_or_add(int32_t lo, int32_t h) {
        for (int32_t n = head[lo]; n >= 0; n = next[n])
            if (hi[n] == h) return n;
        const auto n = static_cast<int32_t>(next.size());
        next.push_back(-1);
        hi.push_back(h);
        (tail[lo] >= 0 ? next[tail[lo]] : head[lo]) = n;
        tail[lo] = n;
        return n;
    }
};

constexpr uint16_t kSlotBits[3] = {EdgeAB, EdgeBC, EdgeCA};

}  // namespace

int build_edges(Model& model, std::vector<Edge>& edges) {
    const std::size_t nv = model.vertices.size(), nf = model.faces.size();
    EdgeLists lists;
    if (!may_allocate(nv * 8 + nf * 20, "Drawobj")) return __LINE__;
    try {
        lists.head.assign(nv, -1);
        lists.tail.assign(nv, -1);
        lists.next.reserve(nf * 3);
        lists.hi.reserve(nf * 3);
        lists.face_node.assign(nf * 3, -1);
    } catch (const std::bad_alloc&) {
        return __LINE__;
    }
    // Share each edge between the faces that show it.
    for (std::size_t f = 0; f < nf; ++f) {
        const Face& face = model.faces[f];
        const int32_t ends[3][2] = {{face.a, face.b}, {face.b, face.c}, {face.c, face.a}};
        for (int k = 0; k < 3; ++k) {
            if (!(face.flags & kSlotBits[k])) continue;
            const int32_t lo = std::min(ends[k][0], ends[k][1]), h = std::max(ends[k][0], ends[k][1]);
            lists.face_node[f * 3 + k] = lists.find_or_add(lo, h);
        }
    }
    // One record per node, in vertex order and list order.
    std::vector<int32_t> edge_of_node;
    if (!may_allocate(lists.next.size() * 16, "Drawobj")) return __LINE__;
    try {
        edge_of_node.assign(lists.next.size(), -1);
        edges.clear();
        edges.reserve(lists.next.size());
    } catch (const std::bad_alloc&) {
        return __LINE__;
    }
    for (std::size_t v = 0; v < nv; ++v) {
        for (int32_t n = lists.head[v]; n >= 0; n = lists.next[n]) {
            edge_of_node[n] = static_cast<int32_t>(edges.size());
            edges.push_back({static_cast<int32_t>(v), lists.hi[n], Grey});
        }
    }
    for (std::size_t f = 0; f < nf; ++f)
        for (int k = 0; k < 3; ++k) {
            const int32_t n = lists.face_node[f * 3 + k];
            model.faces[f].edge[k] = n >= 0 ? edge_of_node[n] : -1;
        }
    return 0;
}

// ---- projection ----

namespace {

// Screen coordinates are kept where integer line arithmetic cannot overflow;
// such points lie far outside any image.
constexpr float kCoordLimit = 536870912.0f;  // 2^29

int32_t screen_coord(float v) {
    if (!(v > -kCoordLimit)) return -static_cast<int32_t>(kCoordLimit);  // NaN too
    if (!(v < kCoordLimit)) return static_cast<int32_t>(kCoordLimit);
    return static_cast<int32_t>(v);
}

}  // namespace

void project(const Model& model, const Camera& cam, int width, int height,
             std::vector<ProjectedPoint>& points) {
    points.resize(model.vertices.size());
    const float cx = static_cast<float>(width / 2), cy = static_cast<float>(height / 2);
    const float(&m)[3][3] = cam.m.m;
    const Vec3 t = cam.t;
    const std::size_t n = model.vertices.size();
    const Vec3* vs = model.vertices.data();
    ProjectedPoint* out = points.data();
    for (std::size_t i = 0; i < n; ++i) {
        const float dx = vs[i].x - t.x, dy = vs[i].y - t.y, dz = vs[i].z - t.z;
        const float depth = cam.z + (m[2][0] * dx + m[2][1] * dy + m[2][2] * dz);
        const float s = kFocalFactor / depth;
        out[i].x = screen_coord(cx + s * (m[0][0] * dx + m[0][1] * dy + m[0][2] * dz));
        out[i].y = screen_coord(cy + s * (m[1][0] * dx + m[1][1] * dy + m[1][2] * dz));
        out[i].depth = depth;
    }
}

// ---- lines ----

namespace {

enum Outcode : unsigned { Left = 1, Right = 2, Below = 4, Above = 8 };

unsigned outcode(const Canvas& c, int64_t x, int64_t y) {
    return (x < 0 ? Left : 0u) | (x > c.width - 1 ? Right : 0u) | (y < 0 ? Below : 0u) |
           (y > c.height - 1 ? Above : 0u);
}

// A line walked along its major axis: after k steps the major coordinate is
// major0 + smaj * k and the minor one minor0 + smin * ((2*k*dmin + dmaj) / (2*dmaj)),
// which is exactly what the running integer error term produces.
struct Span {
    int64_t major0, minor0, dmaj, dmin, smaj, smin;

    int64_t minor_steps(int64_t k) const { return (2 * k * dmin + dmaj) / (2 * dmaj); }

    // Steps k in [0, dmaj] whose major coordinate lies in [0, size - 1].
    void major_range(int64_t size, int64_t& first, int64_t& last) const {
        const int64_t a = smaj > 0 ? -major0 : major0 - (size - 1);
        const int64_t b = smaj > 0 ? size - 1 - major0 : major0;
        first = std::max<int64_t>(first, a);
        last = std::min<int64_t>(last, b);
    }

    // Narrows [first, last] to steps whose minor coordinate lies in [0, size - 1].
    void minor_range(int64_t size, int64_t& first, int64_t& last) const {
        const int64_t lo = smin > 0 ? -minor0 : minor0 - (size - 1);  // minor steps wanted
        const int64_t hi = smin > 0 ? size - 1 - minor0 : minor0;
        if (lo > dmin || hi < 0 || lo > hi) {
            last = first - 1;
            return;
        }
        if (lo > 0) first = std::max(first, ceil_div(2 * dmaj * lo - dmaj, 2 * dmin));
        if (hi < dmin) last = std::min(last, (2 * dmaj * (hi + 1) - dmaj - 1) / (2 * dmin));
    }

    static int64_t ceil_div(int64_t n, int64_t d) { return n > 0 ? (n + d - 1) / d : n / d; }
};

// Plots steps [first, last] of the span; xmajor tells which axis is major.
void plot_span(const Canvas& c, const Span& s, bool xmajor, int64_t first, int64_t last,
               uint8_t colour) {
    const int64_t two_maj = 2 * s.dmaj;
    int64_t num = 2 * first * s.dmin + s.dmaj;
    int64_t minor = s.minor0 + s.smin * (num / two_maj);
    int64_t rem = num % two_maj;
    int64_t major = s.major0 + s.smaj * first;
    for (int64_t k = first; k <= last; ++k) {
        const int64_t x = xmajor ? major : minor, y = xmajor ? minor : major;
        if (x >= 0 && x < c.width && y >= 0 && y < c.height)
            c.at(static_cast<int>(x), static_cast<int>(y)) = colour;
        major += s.smaj;
        rem += 2 * s.dmin;
        if (rem >= two_maj) {
            rem -= two_maj;
            minor += s.smin;
        }
    }
}

// A line wholly inside: pointer steps, no tests.
void plot_inside(const Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const std::ptrdiff_t step_x = x1 >= x0 ? 1 : -1;
    const std::ptrdiff_t step_y = y1 >= y0 ? c.stride : -static_cast<std::ptrdiff_t>(c.stride);
    const bool xmajor = dx >= dy;
    const int n = xmajor ? dx : dy, two_maj = 2 * n, two_min = 2 * (xmajor ? dy : dx);
    const std::ptrdiff_t major = xmajor ? step_x : step_y, minor = xmajor ? step_y : step_x;
    uint8_t* p = &c.at(x0, y0);
    int rem = n;
    for (int k = 0;; ++k) {
        *p = colour;
        if (k == n) break;
        p += major;
        rem += two_min;
        if (rem >= two_maj) {
            rem -= two_maj;
            p += minor;
        }
    }
}

}  // namespace

void draw_line(const Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
    const unsigned o0 = outcode(c, x0, y0), o1 = outcode(c, x1, y1);
    if (o0 & o1) return;
    if (!(o0 | o1)) {
        plot_inside(c, x0, y0, x1, y1, colour);
        return;
    }
    const int64_t dx = std::llabs(int64_t{x1} - x0), dy = std::llabs(int64_t{y1} - y0);
    const bool xmajor = dx >= dy;
    const Span s = xmajor ? Span{x0, y0, dx, dy, x1 >= x0 ? 1 : -1, y1 >= y0 ? 1 : -1}
                          : Span{y0, x0, dy, dx, y1 >= y0 ? 1 : -1, x1 >= x0 ? 1 : -1};
    if (s.dmaj == 0) {
        if (!o0) c.at(x0, y0) = colour;
        return;
    }
    // Only the steps that land inside are walked; the pixels are the same as
    // walking the whole line and testing each one.
    int64_t first = 0, last = s.dmaj;
    s.major_range(xmajor ? c.width : c.height, first, last);
    if (first <= last) s.minor_range(xmajor ? c.height : c.width, first, last);
    if (first <= last) plot_span(c, s, xmajor, first, last, colour);
}

// ---- frames ----

namespace {

bool front_facing(const ProjectedPoint& p0, const ProjectedPoint& p1, const ProjectedPoint& p2) {
    // Wide arithmetic: far-away points would overflow 32 bits.
    const int64_t w = (int64_t{p0.x} - p1.x) * (int64_t{p2.y} - p1.y) -
                      (int64_t{p0.y} - p1.y) * (int64_t{p2.x} - p1.x);
    return w < 0;
}

void draw_edges(const std::vector<Edge>& edges, const std::vector<ProjectedPoint>& points,
                const Canvas& canvas, uint8_t colour) {
    for (const Edge& e : edges) {
        if (e.state != colour) continue;
        const ProjectedPoint& p = points[e.lo];
        const ProjectedPoint& q = points[e.hi];
        if (p.depth > kNearDepth && q.depth > kNearDepth) draw_line(canvas, p.x, p.y, q.x, q.y, colour);
    }
}

}  // namespace

void render_frame(const Model& model, std::vector<Edge>& edges, const Camera& cam,
                  std::vector<ProjectedPoint>& points, const Canvas& canvas) {
    for (int y = 0; y < canvas.height; ++y)
        std::memset(&canvas.at(0, y), Black, static_cast<std::size_t>(canvas.width));
    project(model, cam, canvas.width, canvas.height, points);
    for (Edge& e : edges) e.state = Grey;
    for (const Face& f : model.faces) {
        if (!front_facing(points[f.a], points[f.b], points[f.c])) continue;
        for (int32_t e : f.edge)
            if (e >= 0) edges[e].state = White;
    }
    // White over grey.
    draw_edges(edges, points, canvas, Grey);
    draw_edges(edges, points, canvas, White);
}

}  // namespace meshpeek
