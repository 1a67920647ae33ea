// Start-up work of every program of the layer, and the pending deletions
// that it carries out.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Called once at start by every program (the window layer's init does it):
// creates the desktop root's special folders, carries out the pending
// deletions of the Windows folder's Wininit.ini, and removes those entries
// from it, keeping every other section, entry, comment and line as it was
// (the file is removed when nothing is left). A "NUL=path" entry of the
// "[rename]" section deletes the file at the absolute path (either
// separator); when that exact name is missing, a single file whose name
// matches ignoring case, or whose 8.3 short alias matches ("gelvo3~1.exe"
// for "gelvo3d_ui.exe"), is deleted instead. Folders are never deleted;
// an entry whose file cannot be deleted for another reason than its absence
// stays for the next start; relative paths are left alone. Returns the
// number of files deleted. Never throws; problems become system notices.
int run_startup_tasks();

// Adds "NUL=<path>" to the "[rename]" section of the Windows folder's
// Wininit.ini, creating file and section as needed and keeping every
// existing entry (other programs' deletions included). `path` is stored as
// given and should be absolute. Returns false with *error on failure.
bool add_pending_deletion(std::string_view path, std::string* error = nullptr);

// The 8.3 alias Windows would give the first file of this name
// ("gelvo3d_ui.exe" -> "GELVO3~1.EXE"); names that are already 8.3 come back
// upper-cased.
std::string short_name_alias(std::string_view long_name);

} // namespace platform
