// Notices of the system services: things the user should be told that are
// not the failure of one call, such as a damaged registry or ini file that
// was put aside. Each notice is also written to stderr when it is raised.
// The window layer shows them (e.g. in a message box) after start-up.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Returns and clears the notices raised so far in this process. Thread-safe.
std::vector<std::string> take_system_notices();

// Adds a notice (used by the services themselves; public for other parts of
// the layer that want the same channel).
void raise_system_notice(std::string text);

} // namespace platform
