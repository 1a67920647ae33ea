// Whole-file reads, atomic replacement and the folder lock.
#include "file_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"

namespace platform::detail {
namespace {

// Must run right after the failing call, before anything else can change errno.
std::string errno_text(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The lock is taken on the folder that holds the file: "registry.txt" gives ".", "/x.ini" gives
// "/" (folder_of returns "" there), and "/a/b.ini" gives "/a".
std::string folder_for_lock(const std::string& file_path) {
    std::string folder = folder_of(file_path);
    if (!file_path.empty() && file_path.front() == '/' && folder.empty())
        return "/";
    return folder.empty() ? "." : folder;
}

// write may store fewer bytes than asked, so the loop goes on with the rest; EINTR is retried, and
// a zero-byte write counts as failure so the loop cannot spin.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

ReadResult read_whole_file(const std::string& path, std::string& out, std::size_t limit,
                           std::string* error) {
    // out is cleared first; after TooLarge or Failed it may still hold part of the file.
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a path running through something that is not a folder, is Missing
        // rather than an error.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        if (error)
            *error = errno_text("Cannot open", path);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = "Not a readable file: " + path;
        ::close(fd);
        return ReadResult::Failed;
    }
    // The size check up front avoids reading an oversized file at all; the check inside the loop
    // still catches a file that grows while it is read.
    if (static_cast<std::size_t>(st.st_size) > limit) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = errno_text("Cannot read", path);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > limit) {
            ::close(fd);
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool write_file_atomically(const std::string& path, std::string_view data, std::string* error) {
    // The temporary lies beside the target, so rename stays on one filesystem; the process id
    // keeps separate processes from sharing a temporary.
    std::string temp = path + ".tmp-" + std::to_string(getpid());
    mode_t mode = 0644;
    // An existing file's permission bits carry over; a new file asks for 0644, less the umask.
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        if (error)
            *error = errno_text("Cannot create", temp);
        return false;
    }
    // fsync before rename, so the new name is not put in place before its data reaches the disk.
    bool ok = write_all(fd, data) && ::fsync(fd) == 0;
    std::string failure = ok ? "" : errno_text("Cannot write", temp);
    // close can report a delayed write error; it only counts when nothing failed earlier, so the
    // first failure's text is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno_text("Cannot write", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno_text("Cannot replace", path);
    }
    // On failure the temporary is removed and the file at path is left as it was.
    if (!ok) {
        ::unlink(temp.c_str());
        if (error)
            *error = failure;
    }
    return ok;
}

std::string put_aside(const std::string& path) {
    // The stamp is local time to the second; when that name is taken, "-1", "-2" and so on up to
    // "-999" are tried.
    std::time_t now = std::time(nullptr);
    std::tm parts {};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string base = path + ".damaged-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        struct stat st {};
        // lstat, so a dangling symbolic link of that name also counts as taken.
        if (::lstat(name.c_str(), &st) == 0)
            continue;
        // Only the first free name is tried; if the rename fails, no other name is attempted.
        return ::rename(path.c_str(), name.c_str()) == 0 ? name : "";
    }
    return "";
}

FolderLock::FolderLock(const std::string& file_path) {
    std::string folder = folder_for_lock(file_path);
    // A folder opened read-only with O_DIRECTORY can carry a flock; if it cannot be opened, the
    // object stays unlocked and locked() is false.
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // Blocks until every other holder has released the lock; an interrupted wait is retried, while
    // any other error leaves the object unlocked.
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}

} // namespace platform::detail
