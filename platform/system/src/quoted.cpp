// Quoted byte strings.
#include "quoted.h"

namespace platform::detail {

// Accepts either case and returns -1 for anything else, which callers use as the invalid-digit
// test.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes a, '"', 0x0A become "a\"\x0A", outer quotes included.
std::string quote(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    out += '"';
    return out;
}

bool unquote(std::string_view text, std::size_t& pos, std::string& out) {
    // out is cleared at the start and may hold a partial result after a failure. pos moves only on
    // success.
    out.clear();
    if (pos >= text.size() || text[pos] != '"')
        return false;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        if (text[i] == '"' || text[i] == '\\') {
            out += text[i];
        } else if (text[i] == 'x' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
                   hex_digit(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            return false;
        }
    }
    // Running out of text before a closing quote fails.
    return false;
}

} // namespace platform::detail
