// Copies part of a Bgra32 bitmap into the current GL context's colour
// buffer, leaving every piece of GL state as it was.
#pragma once

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace platform {

// area is top-down and must lie inside the bitmap, which has the size of
// the context's buffer.
void upload_to_gl(const Bitmap& bitmap, const Rect& area);

}  // namespace platform
