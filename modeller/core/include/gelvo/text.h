// Text stored in scene files is Windows-1252; the program displays UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace gelvo {

// Converts Windows-1252 bytes (up to a NUL) to UTF-8. Undefined code points
// become U+FFFD.
std::string cp1252_to_utf8(std::string_view text);
// Converts UTF-8 to Windows-1252; characters it cannot hold become '?'.
std::string utf8_to_cp1252(std::string_view text);

}  // namespace gelvo
