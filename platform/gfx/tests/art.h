// Test helper: a small bitmap as rows of characters, one per pixel, so that
// expected pictures can be written out in the test itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace platform::test {

// Characters of a legend map to colours; pixels of other colours show '?'.
using Legend = std::map<char, Color>;

inline std::vector<std::string> art(const Bitmap& b, const Legend& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            char ch = '?';
            for (const auto& [k, c] : legend)
                if (b.color_at(x, y).opaque() == c.opaque()) ch = k;
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}

inline Bitmap filled(int w, int h, Color c) {
    Bitmap b;
    b.create(w, h, PixelFormat::Bgra32);
    b.fill(c.to_pixel());
    return b;
}

}  // namespace platform::test
