// Plain and change-finding row copies (see copy_rows.h).
#include "copy_rows.h"

#include <cstring>

namespace platform {

namespace {

// Copies one row and returns the changed pixel span [first, last + 1) or
// an empty span when the row was already equal.
std::pair<int, int> copy_changed(uint8_t* to, const uint8_t* from, int pixels, int bpp) {
    const size_t bytes = size_t(pixels) * size_t(bpp);
    // The whole row is compared first, so an unchanged row costs one memcmp.
    if (std::memcmp(to, from, bytes) == 0) return {0, 0};
    // The row is known to differ, so both scans stop inside it: first at the leftmost differing
    // pixel, last at the rightmost.
    int first = 0, last = pixels - 1;
    while (std::memcmp(to + first * bpp, from + first * bpp, size_t(bpp)) == 0) ++first;
    while (std::memcmp(to + last * bpp, from + last * bpp, size_t(bpp)) == 0) --last;
    // Equal pixels lying between first and last are rewritten with the same value, which is
    // harmless.
    std::memcpy(to + first * bpp, from + first * bpp, size_t(last - first + 1) * size_t(bpp));
    return {first, last + 1};
}

}  // namespace

void copy_rows(const Bitmap& src, const Rect& src_rect, Bitmap& dst, Point dst_pos) {
    const int bpp = src.bytes_per_pixel(), w = src_rect.width();
    const size_t row_bytes = size_t(w) * size_t(bpp);
    // Without a hook nothing is reported, so plain copies are enough.
    if (!dst.reports_writes()) {
        for (int y = 0; y < src_rect.height(); ++y)
            std::memcpy(dst.row_top_down(dst_pos.y + y) + dst_pos.x * bpp,
                        src.row_top_down(src_rect.top + y) + src_rect.left * bpp, row_bytes);
        return;
    }
    dst.prepare_write();
    // This starts empty, and united() ignores empty sides, so the first changed span sets it. It
    // grows to the bounding box of all spans: changes on rows 2 and 5 report rows 2 to 5,
    // including the unchanged rows between them.
    Rect changed;
    for (int y = 0; y < src_rect.height(); ++y) {
        auto [first, end] = copy_changed(dst.row_top_down(dst_pos.y + y) + dst_pos.x * bpp,
                                         src.row_top_down(src_rect.top + y) + src_rect.left * bpp, w, bpp);
        if (first < end)
            changed = changed.united({dst_pos.x + first, dst_pos.y + y, dst_pos.x + end, dst_pos.y + y + 1});
    }
    // When nothing changed, the rect stays empty and note_write reports nothing.
    dst.note_write(changed);
}

}  // namespace platform
