// Quoted byte strings for our text files: printable ASCII as is, '"' and
// '\' escaped with a backslash, every other byte as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

std::string quote(std::string_view bytes);

// Reads a quoted string starting at text[pos] (which must be '"'); on
// success `pos` is just past the closing quote.
bool unquote(std::string_view text, std::size_t& pos, std::string& out);

int hex_digit(char c);

} // namespace platform::detail
