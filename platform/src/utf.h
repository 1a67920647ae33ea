// UTF-8 <-> UTF-32 for editing by characters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u32string to_u32(std::string_view utf8);
std::string to_utf8(std::u32string_view text);
void append_utf8(std::string& out, char32_t c);

} // namespace platform
