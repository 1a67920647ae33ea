// Windows bitmap decoder: core (12-byte) and info headers up to V5, 1, 4, 8,
// 16, 24 and 32 bits per pixel, palettes, bit-field masks, RLE4 and RLE8,
// bottom-up and top-down rows. Every offset and count is checked against the
// data; a header we cannot read is an unsupported format, a body that does
// not hold what the header promises is a read error.
#include <bit>
#include <cstring>

#include "gelvo/alloc.h"
#include "gelvo/picture.h"
#include "images/byte_reader.h"

namespace gelvo {
namespace {

using images::le16;
using images::le32;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One channel of a bit-field mask: shift and width of its contiguous bits.
struct Channel {
    uint32_t mask = 0;
    unsigned shift = 0, bits = 0;

    bool set(uint32_t m) {
        mask = m;
        if (m == 0)
            return true;
        shift = static_cast<unsigned>(std::countr_zero(m));
        bits = static_cast<unsigned>(std::popcount(m));
        return (m >> shift) == (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1); // contiguous
    }
    // The channel scaled to 8 bits by repeating its high bits.
    uint8_t value(uint32_t pixel) const {
        if (bits == 0)
            return 0;
        uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return static_cast<uint8_t>(v >> (bits - 8));
        uint32_t out = 0;
        for (int filled = 0; filled < 8; filled += static_cast<int>(bits))
            out |= (filled + bits <= 8) ? v << (8 - filled - bits) : v >> (filled + bits - 8);
        return static_cast<uint8_t>(out);
    }
};

struct BmpInfo {
    uint32_t data_offset = 0, header_size = 0;
    int64_t width = 0, height = 0;
    bool top_down = false;
    unsigned planes = 0, bpp = 0;
    uint32_t compression = kRgb;
    uint32_t colours_used = 0;
    Channel red, green, blue;
    size_t palette_offset = 0;
    unsigned palette_entry = 4; // bytes per palette entry (3 in core headers)
};

bool known_header_size(uint32_t size) {
    for (uint32_t s : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
        if (size == s)
            return true;
    return false;
}

// Reads the file and info headers; false when they are not a bitmap we read.
bool parse_headers(std::span<const uint8_t> d, BmpInfo &info) {
    if (d.size() < 18 || d[0] != 'B' || d[1] != 'M')
        return false;
    info.data_offset = le32(&d[10]);
    info.header_size = le32(&d[14]);
    if (!known_header_size(info.header_size) || d.size() < 14 + size_t(info.header_size))
        return false;
    const uint8_t *h = &d[14];
    if (info.header_size == 12) {
        info.width = le16(h + 4);
        info.height = le16(h + 6);
        info.planes = le16(h + 8);
        info.bpp = le16(h + 10);
        info.palette_entry = 3;
    } else {
        info.width = static_cast<int32_t>(le32(h + 4));
        info.height = static_cast<int32_t>(le32(h + 8));
        info.planes = le16(h + 12);
        info.bpp = le16(h + 14);
        if (info.header_size >= 40) {
            info.compression = le32(h + 16);
            info.colours_used = le32(h + 32);
        }
    }
    info.palette_offset = 14 + size_t(info.header_size);
    if (info.height < 0) {
        info.top_down = true;
        info.height = -info.height;
    }
    return true;
}

bool setup_masks(std::span<const uint8_t> d, BmpInfo &info) {
    uint32_t r = 0, g = 0, b = 0;
    if (info.compression == kBitFields || info.compression == kAlphaBitFields) {
        if (info.bpp != 16 && info.bpp != 32)
            return false;
        // Masks sit in the larger headers, or just after a 40-byte one.
        size_t at = 14 + 40;
        if (info.header_size == 40) {
            info.palette_offset += info.compression == kBitFields ? 12 : 16;
            if (d.size() < info.palette_offset)
                return false;
        } else if (info.header_size < 52) {
            return false;
        }
        r = le32(&d[at]), g = le32(&d[at + 4]), b = le32(&d[at + 8]);
    } else if (info.bpp == 16) {
        r = 0x7C00, g = 0x03E0, b = 0x001F;
    } else if (info.bpp == 32) {
        r = 0xFF0000, g = 0xFF00, b = 0xFF;
    }
    return info.red.set(r) && info.green.set(g) && info.blue.set(b);
}

// Variants outside what we read are unsupported; tiny ones are too small.
PictureStatus check_format(std::span<const uint8_t> d, BmpInfo &info) {
    if (!parse_headers(d, info) || info.planes != 1)
        return PictureStatus::Unsupported;
    switch (info.bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return PictureStatus::Unsupported;
    }
    const uint32_t c = info.compression;
    bool rle = c == kRle8 || c == kRle4;
    if (c != kRgb && !rle && c != kBitFields && c != kAlphaBitFields)
        return PictureStatus::Unsupported;
    if ((c == kRle8 && info.bpp != 8) || (c == kRle4 && info.bpp != 4) || (rle && info.top_down))
        return PictureStatus::Unsupported;
    if (info.header_size == 64 && c == kBitFields)
        return PictureStatus::Unsupported; // a different code there
    if (!setup_masks(d, info))
        return PictureStatus::Unsupported;
    if (info.width < 0 || info.width > 0xFFFF || info.height > 0xFFFF)
        return PictureStatus::Unsupported;
    if (info.width < 2 || info.height < 2)
        return PictureStatus::TooSmall;
    return PictureStatus::Ok;
}

using Palette = std::vector<uint8_t>; // B G R per entry

PictureStatus read_palette(std::span<const uint8_t> d, const BmpInfo &info, Palette &palette) {
    if (info.bpp > 8)
        return PictureStatus::Ok;
    size_t count = size_t(1) << info.bpp;
    if (info.colours_used > 0 && info.colours_used < count)
        count = info.colours_used;
    if (info.palette_offset + count * info.palette_entry > d.size())
        return PictureStatus::ReadError;
    if (!try_resize(palette, count * 3))
        return PictureStatus::NoMemory;
    for (size_t i = 0; i < count; ++i)
        std::memcpy(&palette[i * 3], &d[info.palette_offset + i * info.palette_entry], 3);
    return PictureStatus::Ok;
}

class BmpDecoder {
  public:
    BmpDecoder(std::span<const uint8_t> d, const BmpInfo &info, const Palette &palette,
               Picture &out, ProgressSink &progress)
        : m_d(d), m_info(info), m_palette(palette), m_out(out), m_progress(progress),
          m_w(static_cast<unsigned>(info.width)), m_h(static_cast<unsigned>(info.height)) {}

    PictureStatus run() {
        if (m_info.data_offset >= m_d.size())
            return PictureStatus::ReadError;
        const size_t available = m_d.size() - m_info.data_offset;
        const size_t pixels = size_t(m_w) * m_h;
        const bool rle = m_info.compression == kRle8 || m_info.compression == kRle4;
        if (rle ? !rle_size_plausible(pixels, available) : raw_stride() * m_h > available)
            return PictureStatus::ReadError;
        if (!try_resize(m_out.pixels, pixels * 3))
            return PictureStatus::NoMemoryPixels;
        m_out.width = static_cast<uint16_t>(m_w);
        m_out.height = static_cast<uint16_t>(m_h);
        m_progress.set_range(m_h);
        return rle ? decode_rle() : decode_raw();
    }

  private:
    size_t raw_stride() const { return ((size_t(m_w) * m_info.bpp + 31) / 32) * 4; }

    // Run-length data can skip whole areas, so an exact bound does not exist;
    // refuse only sizes no sensible file of this length could describe.
    static bool rle_size_plausible(size_t pixels, size_t bytes) {
        return pixels <= (size_t(1) << 22) || pixels / 4096 <= bytes;
    }

    // Row r in file order lands at the top for top-down files.
    uint8_t *dest_row(unsigned r) {
        unsigned dest = m_info.top_down ? r : m_h - 1 - r;
        return &m_out.pixels[size_t(dest) * m_w * 3];
    }

    bool put_index(unsigned index, uint8_t *dst) const {
        if (size_t(index) * 3 >= m_palette.size())
            return false;
        std::memcpy(dst, &m_palette[size_t(index) * 3], 3);
        return true;
    }

    bool convert_row(const uint8_t *src, uint8_t *dst) const {
        const unsigned bpp = m_info.bpp;
        for (unsigned x = 0; x < m_w; ++x, dst += 3) {
            if (bpp <= 8) {
                size_t bit = size_t(x) * bpp;
                unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (!put_index(index, dst))
                    return false;
            } else if (bpp == 24) {
                std::memcpy(dst, src + x * 3, 3);
            } else {
                uint32_t v = bpp == 16 ? le16(src + x * 2) : le32(src + x * 4);
                dst[0] = m_info.blue.value(v);
                dst[1] = m_info.green.value(v);
                dst[2] = m_info.red.value(v);
            }
        }
        return true;
    }

    PictureStatus decode_raw() {
        const uint8_t *src = &m_d[m_info.data_offset];
        for (unsigned r = 0; r < m_h; ++r, src += raw_stride()) {
            if (!convert_row(src, dest_row(r)))
                return PictureStatus::ReadError;
            m_progress.step();
        }
        return PictureStatus::Ok;
    }

    PictureStatus decode_rle();

    std::span<const uint8_t> m_d;
    const BmpInfo &m_info;
    const Palette &m_palette;
    Picture &m_out;
    ProgressSink &m_progress;
    unsigned m_w, m_h;
};

// Expands RLE8/RLE4 into palette indices (index 0 where the data skips), then
// converts row by row. Pixels beyond a row's end are dropped.
PictureStatus BmpDecoder::decode_rle() {
    std::vector<uint8_t> indices;
    if (!try_resize(indices, size_t(m_w) * m_h))
        return PictureStatus::NoMemory;
    images::ByteReader in(m_d.subspan(m_info.data_offset));
    const bool four = m_info.compression == kRle4;
    unsigned x = 0, y = 0; // y counts rows in file order
    auto emit = [&](unsigned index) {
        if (x < m_w && y < m_h)
            indices[size_t(y) * m_w + x] = static_cast<uint8_t>(index);
        ++x;
    };
    while (y < m_h) {
        const uint8_t *op = in.take(2);
        if (!op)
            return PictureStatus::ReadError;
        if (op[0] > 0) { // encoded run: count, then one or two alternating indices
            for (unsigned i = 0; i < op[0]; ++i)
                emit(four ? ((i & 1) ? op[1] & 0xF : op[1] >> 4) : op[1]);
        } else if (op[1] == 0) { // end of line
            x = 0;
            ++y;
        } else if (op[1] == 1) { // end of bitmap
            break;
        } else if (op[1] == 2) { // delta
            const uint8_t *delta = in.take(2);
            if (!delta)
                return PictureStatus::ReadError;
            x += delta[0];
            y += delta[1];
        } else { // absolute run of op[1] indices, padded to a 16-bit boundary
            const unsigned n = op[1];
            const size_t bytes = four ? (n + 1) / 2 : n;
            const uint8_t *src = in.take(bytes + (bytes & 1));
            if (!src)
                return PictureStatus::ReadError;
            for (unsigned i = 0; i < n; ++i)
                emit(four ? ((i & 1) ? src[i / 2] & 0xF : src[i / 2] >> 4) : src[i]);
        }
    }
    for (unsigned r = 0; r < m_h; ++r) {
        uint8_t *dst = dest_row(r);
        for (unsigned c = 0; c < m_w; ++c)
            if (!put_index(indices[size_t(r) * m_w + c], dst + c * 3))
                return PictureStatus::ReadError;
        m_progress.step();
    }
    return PictureStatus::Ok;
}

} // namespace

PictureStatus decode_bmp(std::span<const uint8_t> data, Picture &out,
                         const DecodeOptions &options) {
    BmpInfo info;
    if (PictureStatus s = check_format(data, info); s != PictureStatus::Ok)
        return s;
    if (options.on_accepted)
        options.on_accepted();
    Palette palette;
    PictureStatus s = read_palette(data, info, palette);
    if (s == PictureStatus::Ok)
        s = BmpDecoder(data, info, palette, out, progress_or_null(options.progress)).run();
    if (s != PictureStatus::Ok)
        out = Picture{};
    return s;
}

} // namespace gelvo
