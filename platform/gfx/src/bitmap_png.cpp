// PNG snapshots of bitmaps through the shared PNG writer.
#include "platform/bitmap_png.h"

#include <vector>

#include "gelvo/png_io.h"

namespace platform {

std::string save_png(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.empty()) return "cannot save an empty bitmap";
    // Force alpha to 255 (GL leaves the clear colour's alpha behind) and
    // resolve palettes, writing rows top first.
    const int w = bitmap.width(), h = bitmap.height();
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = bitmap.color_at(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return gelvo::write_png(path, w, h, rgba.data(), w * 4, gelvo::PixelLayout::Rgba);
}

}  // namespace platform
