// Painter basics: origin, clipping, pixels, lines and rectangles.
#include "platform/painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Only 32-bit bitmaps can be painted: an 8-bit target clips everything.
Rect paintable(const Bitmap& b) {
    return b.format() == PixelFormat::Bgra32 ? b.rect() : Rect{};
}

}  // namespace

// The clip starts as the whole paintable area, so on an Indexed8 target it is empty and every
// drawing call becomes a no-op.
Painter::Painter(Bitmap& target) : m_target(target), m_clip(paintable(target)) {}

void Painter::set_origin(Point origin) { m_origin = origin; }

void Painter::set_clip(const Rect& clip) {
    // clip comes in caller coordinates and is shifted by the origin current at this call, then
    // limited to the bitmap. A later set_origin does not move it. E.g. origin (10,5) and clip
    // {0,0,4,4} give device {10,5,14,9}.
    m_clip = clip.translated(m_origin.x, m_origin.y).intersected(paintable(m_target));
}

void Painter::reset_clip() { m_clip = paintable(m_target); }

// Undoes the origin, so this equals what was passed to set_clip only when that rectangle lay
// wholly inside the bitmap.
Rect Painter::clip() const { return m_clip.translated(-m_origin.x, -m_origin.y); }

// No bounds check: callers test x and y against m_clip and call prepare_write before the first
// plot.
void Painter::plot(int x, int y, uint32_t value) {
    auto* row = reinterpret_cast<uint32_t*>(m_target.row_top_down(y));
    row[x] = value;
}

// r is in device coordinates. prepare_write comes before the first changed pixel and note_write
// gets exactly the clipped area. An empty intersection returns before either call, so a write hook
// hears nothing.
void Painter::fill_device(Rect r, uint32_t value) {
    r = r.intersected(m_clip);
    if (r.empty()) return;
    m_target.prepare_write();
    for (int y = r.top; y < r.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(m_target.row_top_down(y));
        std::fill(row + r.left, row + r.right, value);
    }
    m_target.note_write(r);
}

void Painter::set_pixel(Point p, Color c) {
    // Colours are forced opaque, so these fills always store alpha 255.
    fill_device(Rect::from_xywh(p.x + m_origin.x, p.y + m_origin.y, 1, 1), c.opaque().to_pixel());
}

void Painter::fill_rect(const Rect& r, Color c) {
    fill_device(r.translated(m_origin.x, m_origin.y), c.opaque().to_pixel());
}

// Mid-point Bresenham written per step (minor = round(k * minor / major))
// so that only the steps inside the clip rectangle are visited: a line with
// far-away end points costs no more than one across the clip.
void Painter::trace_line(Point a, Point b, const Pen& pen, LineEnd end, int& phase) {
    const uint32_t value = pen.color.opaque().to_pixel();
    // 64-bit coordinates keep origin shifts and differences between far-apart int points from
    // overflowing.
    const int64_t x0 = int64_t(a.x) + m_origin.x, y0 = int64_t(a.y) + m_origin.y;
    const int64_t x1 = int64_t(b.x) + m_origin.x, y1 = int64_t(b.y) + m_origin.y;
    const bool x_major = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    const int64_t maj0 = x_major ? x0 : y0, min0 = x_major ? y0 : x0;
    const int64_t dmaj = x_major ? x1 - x0 : y1 - y0, dmin = x_major ? y1 - y0 : x1 - x0;
    const int64_t steps = std::llabs(dmaj), amin = std::llabs(dmin);
    const int64_t smaj = dmaj < 0 ? -1 : 1, smin = dmin < 0 ? -1 : 1;
    // Included plots the end point as one extra step. Excluded lets joined segments share an end
    // without plotting it twice.
    const int64_t count = steps + (end == LineEnd::Included ? 1 : 0);
    const int start_phase = phase;
    // phase advances by the full count, including steps outside the clip, so a dotted pattern
    // keeps its place in the next call.
    phase += int(count);
    // Steps whose major coordinate lies inside the clip.
    const int64_t lo = x_major ? m_clip.left : m_clip.top;
    const int64_t hi = x_major ? m_clip.right : m_clip.bottom;
    // k0..k1 are the step indices whose major coordinate lies in [lo,hi). E.g. going left from
    // maj0 = 10 with lo = 0 and hi = 5: k0 = 6 and k1 = 11, so steps 6..10 land on 4..0.
    int64_t k0 = smaj > 0 ? lo - maj0 : maj0 - hi + 1;
    int64_t k1 = smaj > 0 ? hi - maj0 : maj0 - lo + 1;
    k0 = std::max<int64_t>(k0, 0);
    k1 = std::min(k1, count);
    Rect touched{};
    if (k0 < k1) m_target.prepare_write();
    for (int64_t k = k0; k < k1; ++k) {
        if (pen.style == PenStyle::Dotted && ((start_phase + k) & 1) != 0) continue;
        const int64_t m =
            steps == 0 ? 0 : int64_t((__int128(2) * k * amin + steps) / (2 * steps));
        const int64_t maj = maj0 + smaj * k, mn = min0 + smin * m;
        const int64_t x = x_major ? maj : mn, y = x_major ? mn : maj;
        // The minor coordinate can still be outside the clip. Clamping before the int conversion
        // keeps a huge value from wrapping into range.
        if (!m_clip.contains({int(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                              int(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))}))
            continue;
        plot(int(x), int(y), value);
        touched = touched.united(Rect::from_xywh(int(x), int(y), 1, 1));
    }
    // touched is the bounding box of the pixels actually plotted, not of the whole line.
    m_target.note_write(touched);
}

void Painter::draw_line(Point from, Point to, const Pen& pen, LineEnd end) {
    int phase = 0;
    trace_line(from, to, pen, end, phase);
}

void Painter::draw_rect(const Rect& r, const Pen& pen) {
    if (r.empty()) return;
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    int phase = 0;
    // A rectangle one pixel wide or high is drawn as a single line that includes both ends.
    if (l == rr || t == b) {
        trace_line({l, t}, {rr, b}, pen, LineEnd::Included, phase);
        return;
    }
    // One closed path so that a dotted outline keeps its rhythm round corners.
    trace_line({l, t}, {rr, t}, pen, LineEnd::Excluded, phase);
    trace_line({rr, t}, {rr, b}, pen, LineEnd::Excluded, phase);
    trace_line({rr, b}, {l, b}, pen, LineEnd::Excluded, phase);
    trace_line({l, b}, {l, t}, pen, LineEnd::Excluded, phase);
}

// With phase starting at 0, even steps are drawn, beginning with the top-left corner.
void Painter::draw_focus_rect(const Rect& r) { draw_rect(r, {colors::black, PenStyle::Dotted}); }

}  // namespace platform
