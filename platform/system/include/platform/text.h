// Conversion between UTF-8 (what the display uses) and Windows-1252 (how
// texts are stored inside the files the programs read and write).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every byte maps to one code point. The five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of
// the same number, so any byte string survives a round trip unchanged.
std::string utf8_from_cp1252(std::string_view cp1252);

// Code points without a Windows-1252 byte, and malformed UTF-8 sequences
// (one per bad byte), become `replacement`. U+0080..U+009F that came from the
// undefined bytes above go back to those bytes.
std::string cp1252_from_utf8(std::string_view utf8, char replacement = '?');

// True when every code point of the (valid) UTF-8 text has a Windows-1252 byte.
bool cp1252_can_encode(std::string_view utf8);

} // namespace platform
