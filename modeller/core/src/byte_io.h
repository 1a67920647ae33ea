// Little-endian byte buffers for the scene file: a growing writer and a
// bounds-checked reader that never reads past the data it was given.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace gelvo::detail {

class ByteWriter {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
    void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    void zeros(size_t size) { m_bytes.insert(m_bytes.end(), size, 0); }
    const std::vector<uint8_t>& data() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// Every read checks the remaining size first; a failed read leaves `ok()`
// false and returns zeros from then on.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    size_t remaining() const { return m_size - m_pos; }
    bool has(size_t n) const { return m_ok && n <= remaining(); }

    bool skip(size_t n) {
        if (!has(n)) return fail();
        m_pos += n;
        return true;
    }
    bool bytes(void* out, size_t n) {
        if (!has(n)) {
            std::memset(out, 0, n);
            return fail();
        }
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    uint8_t u8() {
        uint8_t v = 0;
        bytes(&v, 1);
        return v;
    }
    uint16_t u16() {
        uint8_t b[2];
        bytes(b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    uint32_t u32() {
        uint8_t b[4];
        bytes(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    float f32() {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }

private:
    bool fail() {
        m_ok = false;
        return false;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace gelvo::detail
