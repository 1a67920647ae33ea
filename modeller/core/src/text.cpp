// Windows-1252 <-> UTF-8.
#include "gelvo/text.h"

#include <cstdint>

namespace gelvo {
namespace {

// Code points of bytes 0x80..0x9F; 0 where the code page defines none.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one, two or three bytes; every caller passes a value below 0x10000 (a byte, a table entry
// or U+FFFD), which the three-byte branch covers.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
}

// Reads one sequence and advances i past it. A stray continuation byte gives U+FFFD after one
// byte; a sequence cut short gives U+FFFD with i left on the byte that broke it.
char32_t decode(std::string_view s, size_t& i) {
    const auto b = uint8_t(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return c;
}

}  // namespace

std::string cp1252_to_utf8(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto b = uint8_t(ch);
        // Conversion stops at the first NUL byte even if the view goes on.
        if (b == 0) break;
        if (b < 0x80) out += ch;
        else if (b < 0xA0) append_utf8(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD);
        else append_utf8(out, b);
    }
    return out;
}

// Code points 0x80..0x9F, and anything without a table entry, U+FFFD included, become '?'.
std::string utf8_to_cp1252(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = decode(text, i);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == c) mapped = char(0x80 + k);
        out += mapped;
    }
    return out;
}

}  // namespace gelvo
