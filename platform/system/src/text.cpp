// Windows-1252 <-> UTF-8.
#include "platform/text.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five undefined bytes.
constexpr std::array<char32_t, 32> high_table = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Converts between Windows-1252 bytes and UTF-8 text. Bytes below 0x80 and from 0xA0 up equal
// their code points, and high_table covers 0x80 to 0x9F. Its undefined bytes map to the C1 control
// of the same number, which byte_of maps back, so every byte survives a round trip. Conversion to
// Windows-1252 decodes strict UTF-8 with decode_utf8 and puts the replacement character in place
// of each bad byte or unencodable code point.
char32_t code_point_of(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    char32_t cp = high_table[byte - 0x80];
    return cp ? cp : byte; // undefined bytes: the C1 control of that number
}

void append_utf8(std::string& out, char32_t cp) {
    // Three bytes at most are enough, because every code point code_point_of returns is below
    // 0x10000.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte for a code point, or -1 when the code page has none.
int byte_of(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // A code point in 0x80..0x9F maps to its own byte only where that byte is undefined, matching
    // code_point_of. So U+0081 gives 0x81, while U+0080 gives -1.
    if (cp >= 0x80 && cp < 0xA0)
        return high_table[cp - 0x80] == 0 ? static_cast<int>(cp) : -1;
    // This is a linear search of the 32 entries: U+20AC is found at index 0 and gives 0x80.
    for (std::size_t i = 0; i < high_table.size(); ++i)
        if (high_table[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the byte
// at s[i] does not start a well-formed sequence.
std::size_t decode_utf8(std::string_view s, std::size_t i, char32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    // Lead bytes 0xC0, 0xC1 and 0xF5 and up, and stray continuation bytes 0x80..0xBF, give length
    // 0.
    std::size_t len = b0 < 0x80 ? 1 : b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3
                    : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > s.size())
        return 0;
    if (len == 1) {
        cp = b0;
        return 1;
    }
    // The lead byte keeps 7 - len payload bits: mask 0x1F for two bytes, 0x0F for three and 0x07
    // for four.
    cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms are rejected, such as E0 80 80 for U+0000, which decodes to 0 and is below
    // 0x800. Surrogates and values past U+10FFFF are rejected too.
    if (cp < smallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

std::string utf8_from_cp1252(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252)
        append_utf8(out, code_point_of(static_cast<unsigned char>(c)));
    return out;
}

std::string cp1252_from_utf8(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t len = decode_utf8(utf8, i, cp);
        // A bad sequence costs one replacement per byte, and decoding resumes at the next byte.
        if (len == 0) {
            out += replacement;
            ++i;
            continue;
        }
        int b = byte_of(cp);
        out += b < 0 ? replacement : static_cast<char>(b);
        i += len;
    }
    return out;
}

// Empty text returns true.
bool cp1252_can_encode(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t len = decode_utf8(utf8, i, cp);
        if (len == 0 || byte_of(cp) < 0)
            return false;
        i += len;
    }
    return true;
}

} // namespace platform
