// Targa decoder: image types 1, 2, 3 (uncompressed) and 9, 10 (run-length),
// 1 to 4 bytes per pixel, an optional colour map for 1-byte pixels, rows
// placed by descriptor bit 5. Everything read is checked against the data.
#include <array>

#include "gelvo/alloc.h"
#include "gelvo/picture.h"
#include "images/byte_reader.h"

namespace gelvo {
namespace {

using images::ByteReader;
using images::le16;

// Fields of the 18-byte Targa header in file order; bytes 8 to 11 are not stored here.
struct TgaHeader {
    uint8_t id_length, map_type, image_type;
    uint16_t map_first, map_length;
    uint8_t map_bits;
    uint16_t width, height;
    uint8_t depth, descriptor;
};

bool read_header(ByteReader &in, TgaHeader &h) {
    const uint8_t *p = in.take(18);
    if (!p)
        return false;
    // Byte offsets: 3 and 5 hold map first and map length, 7 holds entry bits, 12 and 14 hold
    // width and height, 16 holds depth and 17 holds descriptor.
    h = {p[0], p[1],         p[2],         le16(p + 3), le16(p + 5),
         p[7], le16(p + 12), le16(p + 14), p[16],       p[17]};
    return true;
}

// Bits to whole bytes: a 15-bit pixel or map entry takes two bytes.
unsigned bytes_for(unsigned bits) {
    // For example, 24 bits give (24 + 7) / 8 = 3 bytes and 32 bits give 4.
    return (bits + 7) / 8;
}

// One pixel of 1 to 4 bytes to blue, green, red.
void convert(const uint8_t *p, unsigned bytes, uint8_t *bgr) {
    // One byte is spread to grey. Two bytes are split into five-bit fields. Three or four bytes
    // are copied, so the fourth byte is ignored.
    switch (bytes) {
    case 1:
        bgr[0] = bgr[1] = bgr[2] = p[0];
        break;
    case 2: {
        unsigned v = le16(p);
        // Each five-bit field is scaled by 8, so the largest field, 31, becomes 248 rather than
        // 255.
        bgr[0] = static_cast<uint8_t>((v & 0x1F) * 8);
        bgr[1] = static_cast<uint8_t>(((v >> 5) & 0x1F) * 8);
        bgr[2] = static_cast<uint8_t>(((v >> 10) & 0x1F) * 8);
        break;
    }
    default:
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
        break;
    }
}

// Works on a reader already past the header and the id field. read_map must run before
// read_pixels, because put looks pixels up in m_map. It holds references, so the reader, header,
// picture and progress must outlive it.
class TgaDecoder {
  public:
    TgaDecoder(ByteReader &in, const TgaHeader &h, Picture &out, ProgressSink &progress)
        : m_in(in), m_h(h), m_out(out), m_progress(progress), m_bpp(bytes_for(h.depth)) {}

    PictureStatus read_map() {
        if (m_h.map_length == 0)
            return PictureStatus::Ok;
        // Every entry is stored as three bytes, whatever its size in the file.
        if (!try_resize(m_map, size_t(m_h.map_length) * 3))
            return PictureStatus::NoMemory;
        unsigned entry = bytes_for(m_h.map_bits);
        for (size_t i = 0; i < m_h.map_length; ++i) {
            const uint8_t *p = m_in.take(entry);
            if (!p)
                return PictureStatus::ReadError;
            convert(p, entry, &m_map[i * 3]);
        }
        return PictureStatus::Ok;
    }

    PictureStatus read_pixels(bool rle) {
        const size_t count = size_t(m_h.width) * m_h.height;
        // Refuse sizes the remaining data cannot possibly fill before
        // allocating: a run-length packet of 1 + bpp bytes gives at most 128 pixels.
        const size_t most = rle ? (m_in.remaining() / (1 + m_bpp)) * 128 : m_in.remaining() / m_bpp;
        // For example, with 1000 bytes left and 3-byte pixels, run-length data may claim up to 250
        // * 128 = 32000 pixels, while raw data may claim only 333.
        if (count > most)
            return PictureStatus::ReadError;
        if (!try_resize(m_out.pixels, count * 3))
            return PictureStatus::NoMemoryPixels;
        m_out.width = m_h.width;
        m_out.height = m_h.height;
        // Progress advances once per finished row.
        m_progress.set_range(m_h.height);
        return rle ? read_rle() : read_raw();
    }

  private:
    uint8_t *row_start(unsigned row) {
        // With descriptor bit 5 set, the file's rows run top first. Otherwise they run bottom
        // first, so with height 4, data row 0 lands on picture row 3.
        unsigned dest = (m_h.descriptor & 0x20) ? row : m_h.height - 1u - row;
        return &m_out.pixels[size_t(dest) * m_h.width * 3];
    }

    bool put(const uint8_t *src, uint8_t *dst) {
        if (!m_map.empty()) {
            // An index beyond the map fails the decode instead of reading past m_map. The index is
            // one byte because check_format allows a map only with 1-byte pixels.
            if (src[0] >= m_h.map_length)
                return false;
            const uint8_t *c = &m_map[size_t(src[0]) * 3];
            dst[0] = c[0];
            dst[1] = c[1];
            dst[2] = c[2];
        } else {
            convert(src, m_bpp, dst);
        }
        return true;
    }

    // Each row is taken whole, so a short file fails at its first incomplete row.
    PictureStatus read_raw() {
        for (unsigned row = 0; row < m_h.height; ++row) {
            const uint8_t *src = m_in.take(size_t(m_h.width) * m_bpp);
            if (!src)
                return PictureStatus::ReadError;
            uint8_t *dst = row_start(row);
            for (unsigned x = 0; x < m_h.width; ++x)
                if (!put(src + x * m_bpp, dst + x * 3))
                    return PictureStatus::ReadError;
            m_progress.step();
            m_progress.drop_message();
        }
        return PictureStatus::Ok;
    }

    // Runs may carry on into the next row; pixels past the last row are dropped.
    PictureStatus read_rle() {
        unsigned row = 0, x = 0;
        while (row < m_h.height) {
            uint8_t head;
            if (!m_in.u8(head))
                return PictureStatus::ReadError;
            // A head byte of 128 or more starts a run: one stored pixel repeated n times.
            // Otherwise n literal pixels follow. n is 1 to 128; for example, head 0x85 is a run of
            // 6.
            const bool run = head >= 128;
            const unsigned n = (head & 0x7F) + 1u;
            const uint8_t *src = m_in.take(run ? m_bpp : size_t(n) * m_bpp);
            if (!src)
                return PictureStatus::ReadError;
            // x carries over between packets. Once the last row is full, the rest of the packet is
            // left unwritten.
            for (unsigned i = 0; i < n && row < m_h.height; ++i) {
                if (!put(run ? src : src + i * m_bpp, row_start(row) + x * 3))
                    return PictureStatus::ReadError;
                if (++x == m_h.width) {
                    x = 0;
                    ++row;
                    m_progress.step();
                    m_progress.drop_message();
                }
            }
        }
        return PictureStatus::Ok;
    }

    ByteReader &m_in;
    const TgaHeader &m_h;
    Picture &m_out;
    ProgressSink &m_progress;
    unsigned m_bpp;
    std::vector<uint8_t> m_map; // converted colour map, B G R per entry
};

PictureStatus check_format(const TgaHeader &h) {
    static constexpr std::array kTypes{1, 2, 3, 9, 10};
    bool known = false;
    for (int t : kTypes)
        known = known || h.image_type == t;
    // The whole bytes of the depth must be 1 to 4; a 15-bit pixel is still
    // stored in two bytes.
    const unsigned whole = h.depth / 8u, bpp = bytes_for(h.depth);
    // For example, depth 15 gives whole 1 and bpp 2, which is accepted. Depth 7 gives whole 0 and
    // depth 33 gives bpp 5, and both are rejected.
    if (!known || whole < 1 || whole > 4 || bpp > 4)
        return PictureStatus::Unsupported;
    if (h.width < 2 || h.height < 2)
        return PictureStatus::TooSmall;
    // A colour map is accepted only with 1-byte pixels and entries of 1 to 4 bytes.
    if (h.map_length > 0) {
        unsigned entry = bytes_for(h.map_bits);
        if (bpp != 1 || entry < 1 || entry > 4)
            return PictureStatus::Unsupported;
    }
    return PictureStatus::Ok;
}

} // namespace

// The order is: header, format check, on_accepted, skip the id field, colour map, pixels. A
// failure at any step returns its status.
PictureStatus decode_tga(std::span<const uint8_t> data, Picture &out,
                         const DecodeOptions &options) {
    ByteReader in(data);
    TgaHeader h;
    if (!read_header(in, h))
        return PictureStatus::ReadError;
    if (PictureStatus s = check_format(h); s != PictureStatus::Ok)
        return s;
    // The callback fires only after the header passes check_format, before any image data is read.
    if (options.on_accepted)
        options.on_accepted();
    if (!in.skip(h.id_length))
        return PictureStatus::ReadError;
    TgaDecoder decoder(in, h, out, progress_or_null(options.progress));
    if (PictureStatus s = decoder.read_map(); s != PictureStatus::Ok)
        return s;
    PictureStatus s = decoder.read_pixels(h.image_type >= 9);
    // A failed pixel read resets out, so the width, height or half-filled pixels already set are
    // not returned.
    if (s != PictureStatus::Ok)
        out = Picture{};
    return s;
}

} // namespace gelvo
