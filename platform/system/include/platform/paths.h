// Path helpers for the programs' classic path texts: either separator is
// accepted, there are no drive letters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Turns a classic path text into a native one: backslashes become '/', runs
// of separators collapse to one, a trailing separator is dropped. A leading
// '/' is kept (a native absolute path); a leading backslash marks a fixed
// relative name and is dropped: "\help\gelvo3d.hlp" -> "help/gelvo3d.hlp".
std::string native_path(std::string_view path);

// Appends `tail` (either separator, leading separators ignored) to `folder`:
// join_path("/opt/g3d", "\help\gelvo3d.hlp") -> "/opt/g3d/help/gelvo3d.hlp".
std::string join_path(std::string_view folder, std::string_view tail);

// Text before the last separator of either kind ("" when there is none);
// this is the "cut at the last backslash" the programs do on registry texts.
std::string folder_of(std::string_view path);

// Text after the last separator of either kind (the file's title).
std::string file_name_of(std::string_view path);

// True when the native form of `path` is absolute.
bool is_absolute_path(std::string_view path);

} // namespace platform
