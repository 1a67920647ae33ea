/*
 * Rasterises wire edges straight into a bitmap. draw_wire_lines maps each edge's NDC endpoints
 * through the GL viewport and turns the clip rectangle into bottom-up rows. line walks the major
 * axis one pixel per crossed centre, and put writes the 4-byte pixel within bounds.
 */
#include "wire_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gelvo::ui {
namespace {

// The rows and columns (GL window coordinates) a line may light.
struct Bounds {
    // Inclusive bounds, in bottom-up rows.
    int x0, x1, y0, y1;
};

// Window coordinates far outside the bitmap stay far outside, without overflow.
int whole(double v) { return int(std::clamp(v, -1.0e9, 1.0e9)); }

void put(platform::Bitmap& t, const Bounds& b, int x, int y, uint32_t pixel) {
    if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1) return;
    std::memcpy(t.row_bottom_up(y) + size_t(x) * 4, &pixel, 4);
}

// One line from (ax, ay) to (bx, by) in window coordinates.
void line(platform::Bitmap& t, const Bounds& b, double ax, double ay, double bx, double by, uint32_t pixel) {
    // A tie between dx and dy steps along x. A zero-length segment draws nothing.
    const double dx = bx - ax, dy = by - ay;
    if (std::fabs(dx) >= std::fabs(dy)) {
        if (dx == 0) return;
        const double slope = dy / dx;
        // Columns whose centres lie in [ax, bx) going from a to b.
        const double lo = std::min(ax, bx), hi = std::max(ax, bx);
        // For dx > 0 the centres c + 0.5 fall in [ax, bx). For example, ax 1.2 and bx 4.5 give
        // columns 1 to 3. For dx < 0 they fall in (bx, ax], so the start is kept and the end is
        // dropped either way.
        int c0 = whole(std::ceil(lo - 0.5)), c1 = whole(std::ceil(hi - 0.5)) - 1;
        if (dx < 0) c0 = whole(std::floor(lo - 0.5)) + 1, c1 = whole(std::floor(hi - 0.5));
        // Clamping to the bounds keeps long off-screen segments cheap.
        c0 = std::max(c0, b.x0), c1 = std::min(c1, b.x1);
        for (int c = c0; c <= c1; ++c) put(t, b, c, whole(std::floor(ay + (c + 0.5 - ax) * slope)), pixel);
    } else {
        const double slope = dx / dy;
        const double lo = std::min(ay, by), hi = std::max(ay, by);
        int r0 = whole(std::ceil(lo - 0.5)), r1 = whole(std::ceil(hi - 0.5)) - 1;
        if (dy < 0) r0 = whole(std::floor(lo - 0.5)) + 1, r1 = whole(std::floor(hi - 0.5));
        r0 = std::max(r0, b.y0), r1 = std::min(r1, b.y1);
        for (int r = r0; r <= r1; ++r) put(t, b, whole(std::floor(ax + (r + 0.5 - ay) * slope)), r, pixel);
    }
}

}  // namespace

void draw_wire_lines(platform::Bitmap& target, const std::vector<float>& window, const std::vector<GLuint>& edges,
                     const int (&viewport)[4], const Rect& clip, uint32_t pixel) {
    // A top-down row r becomes bottom-up row h - 1 - r. For example, with h 402, clip rows 2 to
    // 199 become rows 202 to 399.
    const int h = target.height();
    const Bounds b{std::max(clip.left, 0), std::min(clip.right, target.width() - 1), std::max(h - 1 - clip.bottom, 0),
                   std::min(h - 1 - clip.top, h - 1)};
    const double sx = viewport[2] / 2.0, sy = viewport[3] / 2.0;
    const size_t nv = window.size() / 2;
    // A trailing unpaired index is ignored, and an edge with an index past the vertex count is
    // skipped.
    for (size_t e = 0; e + 1 < edges.size(); e += 2) {
        const GLuint p = edges[e], q = edges[e + 1];
        if (p >= nv || q >= nv) continue;
        line(target, b, viewport[0] + (window[p * 2] + 1) * sx, viewport[1] + (window[p * 2 + 1] + 1) * sy,
             viewport[0] + (window[q * 2] + 1) * sx, viewport[1] + (window[q * 2 + 1] + 1) * sy, pixel);
    }
}

}  // namespace gelvo::ui
