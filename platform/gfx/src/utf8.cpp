// UTF-8 decoding for text drawing and measuring.
#include "platform/font.h"

namespace platform {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// Decodes one code point at pos and moves pos past it. pos must be below s.size(). Any bad
// sequence gives U+FFFD and advances one byte only, so decoding resumes at the next byte.
char32_t next_code_point(std::string_view s, size_t& pos) {
    auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // Rejects stray continuation bytes (0x80..0xBF), leads above 0xF4, and sequences that would
    // run past the end of s.
    if (extra < 0 || lead > 0xF4 || pos + size_t(extra) >= s.size()) {
        ++pos;
        return replacement;
    }
    // 0x3F >> extra keeps the lead's payload bits: 5 for two bytes, 4 for three, 3 for four.
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        auto c = static_cast<unsigned char>(s[pos + size_t(i)]);
        if (!is_continuation(c)) {
            ++pos;
            return replacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t min_for[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values above U+10FFFF and UTF-16
    // surrogates.
    if (cp < min_for[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return replacement;
    }
    pos += size_t(extra) + 1;
    return cp;
}

}  // namespace platform
