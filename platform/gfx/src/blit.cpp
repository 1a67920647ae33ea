// Plain and stretched copies between bitmaps.
#include "platform/blit.h"

#include <cstring>
#include <vector>

#include "copy_rows.h"

namespace platform {

bool blit(const Bitmap& src, const Rect& src_rect, Bitmap& dst, Point dst_pos) {
    // There is no format conversion: mismatched formats fail.
    if (src.format() != dst.format()) return false;
    // Clip the source, then the destination, shifting the other to match.
    Rect s = src_rect.intersected(src.rect());
    if (s.empty()) return true;
    // The destination is shifted by as much as clipping moved the source: src_rect.left = -3 gives
    // s.left = 0 and a destination starting at dst_pos.x + 3.
    Rect d = Rect::from_xywh(dst_pos.x + (s.left - src_rect.left),
                             dst_pos.y + (s.top - src_rect.top), s.width(), s.height());
    Rect dc = d.intersected(dst.rect());
    if (dc.empty()) return true;
    // Then the source is shifted by as much as the destination was clipped: dst_pos.x = -2 makes
    // dc.left 0 and sx = s.left + 2.
    int sx = s.left + (dc.left - d.left);
    int sy = s.top + (dc.top - d.top);
    int bpp = src.bytes_per_pixel();
    // Two different bitmaps go through copy_rows, which for a hooked destination reports only the
    // changed pixels.
    if (&src != &dst) {
        copy_rows(src, Rect::from_xywh(sx, sy, dc.width(), dc.height()), dst, {dc.left, dc.top});
        return true;
    }
    // Scrolling within one picture: walk rows away from the overlap.
    dst.prepare_write();
    const size_t row_bytes = size_t(dc.width()) * size_t(bpp);
    // When the destination lies at or above the source, rows are copied top first, otherwise
    // bottom first, so no source row is overwritten before it is read; memmove also copes with
    // overlap inside a row.
    const bool upwards = dc.top <= sy;
    for (int i = 0; i < dc.height(); ++i) {
        const int y = upwards ? i : dc.height() - 1 - i;
        std::memmove(dst.row_top_down(dc.top + y) + dc.left * bpp,
                     src.row_top_down(sy + y) + sx * bpp, row_bytes);
    }
    // The whole destination area is reported, without looking for unchanged pixels.
    dst.note_write(dc);
    return true;
}

bool blit(const Bitmap& src, Bitmap& dst, Point dst_pos) {
    return blit(src, src.rect(), dst, dst_pos);
}

namespace {

// Source coordinate for each destination coordinate of [from, to): the
// centre of destination pixel i maps into the source span.
std::vector<int> nearest_map(int src_start, int src_len, int dst_start, int dst_len, int from,
                             int to) {
    std::vector<int> map(size_t(to - from));
    for (int i = from; i < to; ++i) {
        // The map is computed in long long against the whole dst_rect, so a clipped part samples
        // exactly as it would unclipped. For example, src_len 3 and dst_len 6 give 0,0,1,1,2,2:
        // for i = 2 that is 15 / 12 = 1.
        long long num = (2LL * (i - dst_start) + 1) * src_len;
        map[size_t(i - from)] = src_start + int(num / (2LL * dst_len));
    }
    return map;
}

}  // namespace

bool stretch_blit(const Bitmap& src, const Rect& src_rect, Bitmap& dst, const Rect& dst_rect) {
    // Only a Bgra32 destination is supported; the source may be either format.
    if (dst.format() != PixelFormat::Bgra32 || src.empty()) return false;
    if (src_rect.empty() || dst_rect.empty()) return false;
    // The source rectangle is not clipped: it must lie wholly inside src.
    if (src_rect.intersected(src.rect()) != src_rect) return false;
    Rect d = dst_rect.intersected(dst.rect());
    if (d.empty()) return true;
    std::vector<int> xs =
        nearest_map(src_rect.left, src_rect.width(), dst_rect.left, dst_rect.width(), d.left, d.right);
    std::vector<int> ys =
        nearest_map(src_rect.top, src_rect.height(), dst_rect.top, dst_rect.height(), d.top, d.bottom);
    dst.prepare_write();
    // For an Indexed8 source the palette is turned into opaque pixels once, so each destination
    // pixel costs one lookup.
    std::array<uint32_t, 256> lut{};
    if (src.format() == PixelFormat::Indexed8)
        for (size_t i = 0; i < 256; ++i) lut[i] = src.palette()[i].opaque().to_pixel();
    for (int y = d.top; y < d.bottom; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(dst.row_top_down(y)) + d.left;
        const uint8_t* in = src.row_top_down(ys[size_t(y - d.top)]);
        if (src.format() == PixelFormat::Indexed8) {
            for (size_t i = 0; i < xs.size(); ++i) out[i] = lut[in[xs[i]]];
        } else {
            // Bgra32 source pixels are copied as they are, alpha included.
            for (size_t i = 0; i < xs.size(); ++i) std::memcpy(out + i, in + 4 * xs[i], 4);
        }
    }
    dst.note_write(d);
    return true;
}

bool stretch_blit(const Bitmap& src, Bitmap& dst, const Rect& dst_rect) {
    return stretch_blit(src, src.rect(), dst, dst_rect);
}

}  // namespace platform
