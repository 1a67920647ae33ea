/*
 * Writes and reads PNG files through libpng: on writing it converts the caller's pixel layouts,
 * and on reading it turns any PNG into 8-bit RGBA. write_png converts one row at a time into a
 * scratch buffer, takes rows from the end when the source is bottom-up, and hands each row to
 * libpng. read_png sets libpng transformations so that every colour type arrives as four bytes per
 * pixel. Both functions turn libpng's error jumps into returned strings, and the FILE is closed by
 * the unique_ptr deleter when the function returns.
 */
#include "gelvo/png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace gelvo {
namespace {

// Closes the file when a File handle is destroyed, on both the normal and the error returns.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Rgb and Bgr have three bytes per pixel; Rgba and Bgra have four.
int channels_of(PixelLayout layout) {
    return (layout == PixelLayout::Rgb || layout == PixelLayout::Bgr) ? 3 : 4;
}

// Converts one row of the caller's layout to RGB or RGBA for libpng.
void convert_row(const uint8_t* src, int width, PixelLayout layout, uint8_t* dst) {
    const int n = channels_of(layout);
    // For the Bgr layouts, bytes 0 and 2 are swapped: BGRA (255,0,0,255) becomes RGBA
    // (0,0,255,255). Alpha is copied unchanged.
    const bool swap = layout == PixelLayout::Bgr || layout == PixelLayout::Bgra;
    for (int x = 0; x < width; ++x, src += n, dst += n) {
        dst[0] = swap ? src[2] : src[0];
        dst[1] = src[1];
        dst[2] = swap ? src[0] : src[2];
        if (n == 4) dst[3] = src[3];
    }
}

}  // namespace

std::string write_png(const std::string& path, int width, int height, const uint8_t* pixels,
                      int stride, PixelLayout layout, bool bottom_up) {
    // A zero or negative size or a null buffer is refused before any file is created.
    if (width <= 0 || height <= 0 || !pixels) return "empty picture";
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return "cannot create " + path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is created only when the write struct was.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory";
    }
    const int n = channels_of(layout);
    std::vector<uint8_t> row(static_cast<size_t>(width) * n);
    // libpng jumps back here on any later error; the structs are freed and a message is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write " + path;
    }
    png_init_io(png, file.get());
    // Bit depth 8, RGBA when the layout carries alpha, otherwise RGB.
    png_set_IHDR(png, info, width, height, 8, n == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // With bottom_up set, the picture's top row is the last row in memory: for height 2,
        // output row 0 reads memory row 1.
        const int src_row = bottom_up ? height - 1 - y : y;
        // stride may be larger than width x channels; the ptrdiff_t cast keeps row x stride from
        // being computed in int.
        convert_row(pixels + static_cast<ptrdiff_t>(src_row) * stride, width, layout, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes are flushed here so that a write failure is reported; the fclose in the
    // deleter returns nothing.
    if (std::fflush(file.get()) != 0) return "cannot write " + path;
    return {};
}

std::string read_png(const std::string& path, PngImage& out) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return "cannot open " + path;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "out of memory";
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "not a readable PNG file: " + path;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Palettes and low bit depths are expanded, 16-bit samples cut to 8, grey made RGB, and opaque
    // alpha added when missing, so every pixel is 4 bytes.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    std::vector<png_bytep> rows(out.height);
    // Row pointers point straight into out.rgba, top row first, so libpng decodes in place.
    for (int y = 0; y < out.height; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * out.width * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
}

}  // namespace gelvo
