/*
 * Converts text between UTF-8 and UTF-32 so that it can be edited one code point at a time.
 * Decoding steps through the bytes with next_code_point, while encoding writes one to four bytes
 * per code point, chosen by its range.
 */
#include "utf.h"

#include "platform/font.h"

namespace platform {

std::u32string to_u32(std::string_view utf8) {
    std::u32string out;
    size_t pos = 0;
    // Ends when pos reaches the end of the input; next_code_point moves pos on past each code
    // point it reads.
    while (pos < utf8.size())
        out.push_back(next_code_point(utf8, pos));
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    // Example: U+00E9 takes the two-byte branch: 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) =
    // 0xA9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string to_utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text)
        append_utf8(out, c);
    return out;
}

} // namespace platform
