// The help viewer: a window showing a text help file.
#pragma once

#include <string>

#include "platform/forward.h"

namespace platform {

// Opens (or brings forward) the help window on this file; false when it cannot be read.
bool show_help(Window* owner, const std::string& path);
// Closes the help window if open.
void close_help();

} // namespace platform
