// The desktop root and the special folders below it.
//
// The root is $GELVO_DESKTOP_ROOT when set and not empty, otherwise
// $XDG_DATA_HOME/gelvo-desktop, otherwise ~/.local/share/gelvo-desktop. It is
// looked up again on every call (tests change it per test). Folders are
// created on demand, with their parents.
#pragma once

#include <string>

namespace platform {

enum class SpecialFolder {
    Windows,      // <root>/Windows
    Temp,         // <root>/Windows/Temp
    ProgramFiles, // <root>/Program Files
    Programs,     // <root>/Windows/Start Menu/Programs (the Start menu's Programs)
    Current,      // the process's current folder (never created)
};

// Absolute native path of the desktop root; "" when no root can be chosen
// (no variable and no home folder). Does not create it.
std::string desktop_root();

// Absolute native path of the folder, created if missing. Returns "" and
// sets *error (when given) if it cannot be created.
std::string special_folder(SpecialFolder folder, std::string* error = nullptr);

} // namespace platform
