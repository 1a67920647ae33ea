// Where the UI font faces are found on this machine.
#pragma once

#include <string>

#include "platform/font.h"

namespace platform {

// Path of the DejaVu Sans face of the given weight, or "" when none exists.
std::string find_ui_font_file(FontWeight weight);

}  // namespace platform
