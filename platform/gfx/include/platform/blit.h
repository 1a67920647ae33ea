// Copies between bitmaps. Rectangles and points are top-down; everything is
// clipped to both bitmaps, so callers may pass rectangles that stick out.
#pragma once

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace platform {

// Copies src_rect of src to dst with its top-left corner at dst_pos. Both
// bitmaps must have the same format (returns false otherwise); the copy is
// one memcpy per row. src and dst may be the same bitmap, with overlapping
// rectangles too (scrolling).
bool blit(const Bitmap& src, const Rect& src_rect, Bitmap& dst, Point dst_pos);
// The whole of src at dst_pos.
bool blit(const Bitmap& src, Bitmap& dst, Point dst_pos);

// Nearest-neighbour stretch of src_rect of src onto dst_rect of a Bgra32
// dst. src may be Bgra32 or Indexed8 (looked up through its palette, alpha
// forced to 255). Pixel centres are mapped, so an exact 2x stretch doubles
// every pixel. dst_rect is clipped to dst, but src_rect must lie inside src
// (clipping it would change the scale). Returns false when dst is not
// Bgra32, a rectangle is empty or src_rect sticks out of src.
bool stretch_blit(const Bitmap& src, const Rect& src_rect, Bitmap& dst, const Rect& dst_rect);
// The whole of src onto dst_rect (the viewer's image onto a client area).
bool stretch_blit(const Bitmap& src, Bitmap& dst, const Rect& dst_rect);

}  // namespace platform
