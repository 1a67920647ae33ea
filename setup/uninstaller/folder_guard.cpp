/*
 * Decides whether the folder named by the registry may be emptied, returning the first reason to
 * refuse. check_install_folder tests in a fixed order: absolute path, not a link itself, canonical
 * form neither a root nor a holder of home or the desktop root, then contents.
 */
#include "folder_guard.h"

#include <cstdlib>
#include <filesystem>

#include "../common/archive.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace setup {

namespace fs = std::filesystem;

namespace {

// Empty for empty input or when resolution fails; weakly_canonical also resolves links in the
// existing leading part of the path.
fs::path canonical_or_empty(const std::string& path) {
    std::error_code ec;
    if (path.empty())
        return {};
    fs::path p = fs::weakly_canonical(path, ec);
    return ec ? fs::path() : p;
}

// True when `folder` is `other` or one of its ancestors.
bool contains_or_is(const fs::path& folder, const fs::path& other) {
    if (other.empty())
        return false;
    // Compares whole path elements: /home holds /home/ana because folder runs out first, but
    // /home/an does not, and /home/ana/app is no ancestor of /home/ana.
    auto [f, o] = std::mismatch(folder.begin(), folder.end(), other.begin(), other.end());
    return f == folder.end();
}

bool holds_uninstaller(const fs::path& folder) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && !e.is_symlink(ec) && has_uninstall_marker(e.path().string()))
            return true;
    return false;
}

} // namespace

FolderRefusal check_install_folder(const std::string& folder_text) {
    const std::string folder = platform::native_path(folder_text);
    if (folder.empty() || !platform::is_absolute_path(folder))
        return FolderRefusal::NotAbsolute;
    std::error_code ec;
    fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_symlink(status))
        return FolderRefusal::SymbolicLink;
    // An unresolvable path counts as a system folder.
    fs::path canonical = canonical_or_empty(folder);
    if (canonical.empty() || canonical == canonical.root_path())
        return FolderRefusal::SystemFolder;
    const char* home = std::getenv("HOME");
    if (contains_or_is(canonical, canonical_or_empty(home ? home : "")) ||
        contains_or_is(canonical, canonical_or_empty(platform::desktop_root())))
        return FolderRefusal::SystemFolder;
    // Reached only after the system checks, so a missing root or home still refuses.
    if (!fs::exists(status))
        return FolderRefusal::None;
    if (!fs::is_directory(status) || !holds_uninstaller(canonical))
        return FolderRefusal::NoUninstaller;
    return FolderRefusal::None;
}

} // namespace setup
