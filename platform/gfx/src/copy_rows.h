// Row copies between two different bitmaps of one format.
#pragma once

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace platform {

// Copies src_rect of src (inside src) to dst at dst_pos (the whole
// rectangle inside dst) and reports the change to dst. For a bitmap that
// reports to GL only the pixels that really differ are reported, so putting
// back a saved picture costs GL no more than what moved since.
void copy_rows(const Bitmap& src, const Rect& src_rect, Bitmap& dst, Point dst_pos);

}  // namespace platform
