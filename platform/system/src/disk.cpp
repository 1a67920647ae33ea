// File-system facts about a folder, for the installer's folder check.
#include "platform/disk.h"

#include <filesystem>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/paths.h"

namespace platform {
namespace {

// The folder itself or its nearest existing ancestor.
std::filesystem::path existing_ancestor(std::string_view folder) {
    // Relative folders are made absolute against the current folder; if that fails the result is
    // an empty path, which drive_info takes as "nothing known".
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(native_path(folder), ec);
    if (ec)
        return {};
    // Normalising first lets parent_path climb real names: "/opt/g3d/new/../x" becomes
    // "/opt/g3d/x", then "/opt/g3d" if x is missing.
    path = path.lexically_normal();
    while (!std::filesystem::exists(path, ec)) {
        // Once only the root part is left (e.g. "/") there is no relative part; if even that does
        // not exist, the loop stops with an empty path instead of spinning.
        if (!path.has_relative_path())
            return {};
        path = path.parent_path();
    }
    return path;
}

DriveKind kind_of(const struct statfs& fs, bool read_only) {
    // The filesystem's magic number picks the kind; only the numbers listed here are recognised.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:     // nfs
    case 0xFF534D42: // cifs
    case 0xFE534D42: // smb2
    case 0x517B:     // smb
    case 0x65735546: // fuse (sshfs and the like)
        return DriveKind::Remote;
    case 0x9660:     // iso9660
    case 0x15013346: // udf
        return DriveKind::CdRom;
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
        return DriveKind::RamDisk;
    case 0x4D44:     // vfat, mostly removable media
        return DriveKind::Removable;
    default:
        // Unknown filesystems count as fixed disks, except read-only mounts, which are reported as
        // CDs.
        return read_only ? DriveKind::CdRom : DriveKind::Fixed;
    }
}

} // namespace

DriveInfo drive_info(std::string_view folder) {
    DriveInfo info;
    std::filesystem::path path = existing_ancestor(folder);
    if (path.empty())
        return info;
    // The nearest existing ancestor may be a file rather than a folder; the statistics are then
    // taken for the folder holding it.
    if (!std::filesystem::is_directory(path))
        path = path.parent_path();
    struct statvfs vfs {};
    struct statfs fs {};
    if (statvfs(path.c_str(), &vfs) != 0 || statfs(path.c_str(), &fs) != 0)
        return info;
    info.ok = true;
    bool read_only = (vfs.f_flag & ST_RDONLY) != 0;
    info.kind = kind_of(fs, read_only);
    // f_bavail counts the blocks free to unprivileged users, so reserved blocks are left out; both
    // counts are in f_frsize units and are widened to 64 bits before multiplying.
    info.free_bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    info.total_bytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    // Creating files in a folder needs both write and search (execute) permission on it.
    info.writable = !read_only && access(path.c_str(), W_OK | X_OK) == 0;
    return info;
}

// Each call does a full drive_info lookup and returns what drive_info left in the field when it
// failed.
std::uint64_t free_bytes(std::string_view folder) { return drive_info(folder).free_bytes; }

bool is_writable_folder(std::string_view folder) { return drive_info(folder).writable; }

} // namespace platform
