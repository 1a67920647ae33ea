// Bounds-checked little-endian reads over a byte span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace gelvo::images {

inline uint16_t le16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t le32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A cursor that never reads past the end: every take reports whether the
// bytes were there.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> data) : m_data(data) {}

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_data.size() - m_pos; }
    bool at_end() const { return m_pos >= m_data.size(); }

    // Pointer to the next n bytes, advancing past them, or nullptr when fewer remain.
    const uint8_t *take(size_t n) {
        if (n > remaining())
            return nullptr;
        const uint8_t *p = m_data.data() + m_pos;
        m_pos += n;
        return p;
    }
    bool skip(size_t n) { return take(n) != nullptr; }
    bool u8(uint8_t &v) {
        const uint8_t *p = take(1);
        if (p)
            v = *p;
        return p != nullptr;
    }

  private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

} // namespace gelvo::images
