// What the installer needs to know about the file system holding a folder.
// The folder need not exist yet: the nearest existing ancestor is examined.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum class DriveKind { Unknown, Fixed, Removable, Remote, CdRom, RamDisk };

struct DriveInfo {
    bool ok = false;          // false when nothing along the path exists
    DriveKind kind = DriveKind::Unknown;
    std::uint64_t free_bytes = 0;  // bytes available to this user
    std::uint64_t total_bytes = 0;
    bool writable = false;    // files can be created there by this user
};

// `folder` may use either separator.
DriveInfo drive_info(std::string_view folder);

// Shorthands of drive_info(folder).free_bytes and .writable.
std::uint64_t free_bytes(std::string_view folder);
bool is_writable_folder(std::string_view folder);

} // namespace platform
