// In-memory pictures: 32-bit BGRA and 8-bit palettised, laid out like the
// classic bottom-up device-independent bitmaps.
//
// Memory layout: the first row in memory is the BOTTOM row of the picture
// (the same order OpenGL uses), rows are stride() bytes apart and stride is
// the row size rounded up to 4 bytes (so 4 * width for BGRA). Pixel
// accessors take top-down coordinates (y = 0 is the top row) like windows and
// painters; row_bottom_up() is there for code that thinks in OpenGL rows.
//
// A Bitmap owns its pixels. It is move-only so that a 2 MB copy never
// happens by accident; copy_from() and cropped() copy on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/color.h"
#include "platform/geometry.h"

namespace platform {

enum class PixelFormat { Bgra32, Indexed8 };

// Told about pixels changed on a bitmap (see Bitmap::note_write). The GL
// render target uses it to keep OpenGL's own copy of the picture in step.
class BitmapWriteHook {
public:
    // Called before pixels are written (GL finishes its pending work).
    virtual void before_write() = 0;
    virtual void pixels_written(const Rect& area) = 0;

protected:
    ~BitmapWriteHook() = default;
};

class Bitmap {
public:
    // Largest accepted width or height; bigger requests fail cleanly.
    static constexpr int max_side = 16384;

    Bitmap() = default;
    // Moving never takes the memory of a pinned bitmap (see set_write_hook):
    // moving from one gives an empty bitmap, assigning to one does nothing.
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // (Re)allocates a zero-filled picture (black, index 0). Returns false and
    // leaves the bitmap empty when the size is out of range or memory runs
    // out (or unchanged when it is pinned, see set_write_hook). The palette
    // of an Indexed8 bitmap starts all black.
    bool create(int width, int height, PixelFormat format);
    // Same as create() but keeps the memory when size and format are
    // unchanged (pixels are then left as they are).
    bool ensure(int width, int height, PixelFormat format);
    void clear_to_empty();  // does nothing while pinned

    bool empty() const { return m_pixels == nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return {m_width, m_height}; }
    Rect rect() const { return {0, 0, m_width, m_height}; }
    PixelFormat format() const { return m_format; }
    int bytes_per_pixel() const { return m_format == PixelFormat::Bgra32 ? 4 : 1; }
    int stride() const { return m_stride; }
    // Bytes of padding at the end of each row (stride - width * bytes per pixel).
    int row_padding() const { return m_stride - m_width * bytes_per_pixel(); }
    size_t byte_size() const { return size_t(m_stride) * size_t(m_height); }

    // Start of the pixel memory: the bottom row.
    uint8_t* data() { return m_pixels.get(); }
    const uint8_t* data() const { return m_pixels.get(); }
    // Row r counted from the bottom (r = 0 is the bottom row, as in OpenGL).
    uint8_t* row_bottom_up(int r) { return data() + size_t(r) * size_t(m_stride); }
    const uint8_t* row_bottom_up(int r) const { return data() + size_t(r) * size_t(m_stride); }
    // Row y counted from the top (y = 0 is the top row, as on screen).
    uint8_t* row_top_down(int y) { return row_bottom_up(m_height - 1 - y); }
    const uint8_t* row_top_down(int y) const { return row_bottom_up(m_height - 1 - y); }

    // Top-down pixel access; out-of-range reads give 0 and writes are
    // ignored. For Bgra32 the value is Color::to_pixel(); for Indexed8 it is
    // the palette index.
    uint32_t pixel(int x, int y) const;
    void set_pixel(int x, int y, uint32_t value);
    // The colour at (x, y), through the palette for Indexed8.
    Color color_at(int x, int y) const;

    // Fills the whole picture with one pixel value (see pixel()).
    void fill(uint32_t value);

    // 256 entries, meaningful for Indexed8 only.
    std::array<Color, 256>& palette() { return m_palette; }
    const std::array<Color, 256>& palette() const { return m_palette; }

    // Makes this a copy of src (pixels and palette), reallocating only when
    // size or format differ: a plain memcpy in the steady state.
    bool copy_from(const Bitmap& src);
    // A new bitmap holding the part of this one inside r (clipped to the
    // picture); empty when nothing is left or memory runs out.
    Bitmap cropped(const Rect& r) const;

    // Copies the picture into a caller's top-down buffer of the same
    // format (for display back-ends that want rows top first).
    void copy_to_top_down(uint8_t* dst, int dst_stride) const;

    // Change reports. The drawing functions of this library (Painter,
    // blits, set_pixel, fill, copy_from) report what they change. Code that
    // writes through raw pointers (data(), row_*()) into the bitmap of a
    // GlRenderTarget must call prepare_write() before and note_write() with
    // the area it wrote after; otherwise OpenGL does not see those pixels
    // and its next flush paints over them. For other bitmaps both cost
    // nothing and do nothing.
    void prepare_write() {
        if (m_hook) m_hook->before_write();
    }
    void note_write(const Rect& area);
    bool reports_writes() const { return m_hook != nullptr; }
    // Attaches the hook (null detaches). While attached the memory is
    // pinned: create(), ensure() and copy_from() that would reallocate fail.
    void set_write_hook(BitmapWriteHook* hook) { m_hook = hook; }

private:
    BitmapWriteHook* m_hook = nullptr;
    std::unique_ptr<uint8_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    PixelFormat m_format = PixelFormat::Bgra32;
    std::array<Color, 256> m_palette{};
};

}  // namespace platform
