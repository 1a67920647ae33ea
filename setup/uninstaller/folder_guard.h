// Checks made before the uninstaller removes anything: the folder named in
// the registry must look like an install folder of the modeller.
#pragma once

#include <string>

namespace setup {

enum class FolderRefusal { None, NotAbsolute, SystemFolder, SymbolicLink, NoUninstaller };

// None when `folder` may be emptied: an absolute path that is not a
// symbolic link, not the file-system root, not the user's home nor the
// desktop root nor a folder holding either, and that holds a file whose last
// bytes are the uninstaller marker. A folder that no longer exists passes
// (there is nothing in it to remove).
FolderRefusal check_install_folder(const std::string& folder);

} // namespace setup
