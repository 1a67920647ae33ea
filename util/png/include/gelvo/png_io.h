// PNG files for pictures the programs write (snapshots, texture renders) and
// read back in tests. A thin, checked wrapper over libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gelvo {

enum class PixelLayout { Rgb, Rgba, Bgr, Bgra };

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

// Writes width x height pixels of the given layout. stride is the distance in
// bytes between rows; when bottom_up is set the first row in memory is the
// lowest row of the picture. Returns an empty string or the error text.
std::string write_png(const std::string& path, int width, int height, const uint8_t* pixels,
                      int stride, PixelLayout layout, bool bottom_up = false);

// Reads any PNG into 8-bit RGBA. Returns an empty string or the error text.
std::string read_png(const std::string& path, PngImage& out);

}  // namespace gelvo
