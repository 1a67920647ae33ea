// Bitmap storage: allocation, pixel access and whole-picture copies.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "copy_rows.h"

namespace platform {

namespace {

// Rows are padded to a multiple of 4 bytes: an Indexed8 row of width 5 takes 5 bytes and gets
// stride 8, while a Bgra32 row is already a multiple of 4 and is never padded.
int stride_for(int width, PixelFormat format) {
    int bytes = width * (format == PixelFormat::Bgra32 ? 4 : 1);
    return (bytes + 3) & ~3;
}

}  // namespace

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // If either side is pinned by a write hook, the move does nothing and the source keeps its
    // pixels, so moving out of a pinned bitmap does not hand over its picture.
    if (this == &other || m_hook || other.m_hook) return *this;
    m_pixels = std::move(other.m_pixels);
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_stride = std::exchange(other.m_stride, 0);
    // Only the size fields of the source are zeroed; it keeps its format and palette values.
    m_format = other.m_format;
    m_palette = other.m_palette;
    return *this;
}

bool Bitmap::create(int width, int height, PixelFormat format) {
    if (m_hook) return false;  // pinned: someone else points into our memory
    clear_to_empty();
    // The old pixels are dropped before the size check, so a failed create leaves the bitmap empty
    // rather than holding the old picture.
    if (width <= 0 || height <= 0 || width > max_side || height > max_side) return false;
    int stride = stride_for(width, format);
    // The byte count is computed in size_t so that stride times height cannot overflow int.
    size_t bytes = size_t(stride) * size_t(height);
    m_pixels.reset(new (std::nothrow) uint8_t[bytes]);
    if (!m_pixels) return false;
    // A new bitmap is all zero: Bgra32 pixels are black with alpha 0, Indexed8 pixels are index 0,
    // and the palette is reset as well.
    std::memset(m_pixels.get(), 0, bytes);
    m_width = width;
    m_height = height;
    m_stride = stride;
    m_format = format;
    m_palette.fill(Color{});
    return true;
}

bool Bitmap::ensure(int width, int height, PixelFormat format) {
    // With the same size and format the existing pixels are kept untouched; any other request goes
    // through create(), which clears them.
    if (!empty() && width == m_width && height == m_height && format == m_format) return true;
    return create(width, height, format);
}

void Bitmap::clear_to_empty() {
    // A pinned bitmap keeps its memory, because the hook's owner still points into it.
    if (m_hook) return;
    m_pixels.reset();
    m_width = m_height = m_stride = 0;
}

uint32_t Bitmap::pixel(int x, int y) const {
    // Reads outside the bitmap give 0 instead of failing.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const uint8_t* row = row_top_down(y);
    if (m_format == PixelFormat::Indexed8) return row[x];
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
}

void Bitmap::set_pixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    // prepare_write() comes before the store so that the hook's owner can finish its own pending
    // work, and note_write() follows with the one-pixel area.
    prepare_write();
    uint8_t* row = row_top_down(y);
    if (m_format == PixelFormat::Indexed8)
        row[x] = uint8_t(value);
    else
        std::memcpy(row + 4 * x, &value, 4);
    note_write({x, y, x + 1, y + 1});
}

Color Bitmap::color_at(int x, int y) const {
    uint32_t v = pixel(x, y);
    // Indexed8 values go through the palette, using only their low byte.
    return m_format == PixelFormat::Indexed8 ? m_palette[v & 0xFF] : Color::from_pixel(v);
}

void Bitmap::fill(uint32_t value) {
    if (empty()) return;
    prepare_write();
    if (m_format == PixelFormat::Indexed8) {
        // The memset also covers the row padding, which is harmless.
        std::memset(data(), int(value & 0xFF), byte_size());
    } else {
        // Fill one row, then copy it: rows have no padding in Bgra32.
        auto* first = reinterpret_cast<uint32_t*>(row_bottom_up(0));
        // Row 0 is filled pixel by pixel, then copied whole into every other row.
        std::fill(first, first + m_width, value);
        for (int r = 1; r < m_height; ++r) std::memcpy(row_bottom_up(r), first, size_t(m_stride));
    }
    note_write(rect());
}

void Bitmap::note_write(const Rect& area) {
    if (!m_hook) return;
    // The area is clipped to the bitmap, and an area left empty after clipping is not reported.
    const Rect r = area.intersected(rect());
    if (!r.empty()) m_hook->pixels_written(r);
}

bool Bitmap::copy_from(const Bitmap& src) {
    if (&src == this) return true;
    if (src.empty()) {
        // A pinned destination cannot give up its memory, so copying an empty source into it
        // fails.
        if (m_hook) return false;
        clear_to_empty();
        return true;
    }
    // ensure() fails for a pinned destination whose size or format differs, because create()
    // refuses to reallocate it.
    if (!ensure(src.m_width, src.m_height, src.m_format)) return false;
    // With a hook, copy_rows reports only the pixels that differ; without one, the two buffers
    // share the same stride, so one memcpy copies everything.
    if (m_hook)
        copy_rows(src, src.rect(), *this, {0, 0});  // finds what changed
    else
        std::memcpy(data(), src.data(), src.byte_size());
    m_palette = src.m_palette;
    return true;
}

Bitmap Bitmap::cropped(const Rect& r) const {
    Bitmap out;
    Rect c = r.intersected(rect());
    if (c.empty() || !out.create(c.width(), c.height(), m_format)) return out;
    // Rows are copied one at a time because the crop has its own, narrower stride.
    size_t row_bytes = size_t(c.width()) * size_t(bytes_per_pixel());
    for (int y = 0; y < c.height(); ++y)
        std::memcpy(out.row_top_down(y), row_top_down(c.top + y) + c.left * bytes_per_pixel(),
                    row_bytes);
    out.m_palette = m_palette;
    return out;
}

void Bitmap::copy_to_top_down(uint8_t* dst, int dst_stride) const {
    // Only width times bytes-per-pixel bytes are written per row, so any padding in dst is left
    // untouched; dst_stride must be at least that.
    size_t row_bytes = size_t(m_width) * size_t(bytes_per_pixel());
    for (int y = 0; y < m_height; ++y)
        std::memcpy(dst + size_t(y) * size_t(dst_stride), row_top_down(y), row_bytes);
}

}  // namespace platform
