// Saving bitmaps as PNG files (screenshots in tests and tools).
#pragma once

#include <string>

#include "platform/bitmap.h"

namespace platform {

// Writes the bitmap top row first, opaque (alpha is ignored; Indexed8 goes
// through its palette). Returns an empty string or the error text.
std::string save_png(const Bitmap& bitmap, const std::string& path);

}  // namespace platform
