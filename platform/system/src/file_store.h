// Whole-file reads, atomic replacement and the folder lock shared by the
// registry, profile and link files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::detail {

enum class ReadResult { Ok, Missing, TooLarge, Failed };

// Reads the whole file; files larger than `limit` bytes are not read.
ReadResult read_whole_file(const std::string& path, std::string& out, std::size_t limit,
                           std::string* error = nullptr);

// Writes `data` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so readers see the old or the new file, never a
// part. Keeps the old file's permissions.
bool write_file_atomically(const std::string& path, std::string_view data,
                           std::string* error = nullptr);

// Renames a damaged file to "<path>.damaged-<date>-<time>[-n]" and returns
// the new name ("" when the rename failed).
std::string put_aside(const std::string& path);

// Exclusive advisory lock (flock) on the folder holding a file: every
// writer of a file in that folder takes it, then re-reads the file before
// changing it. Released by the destructor.
class FolderLock {
public:
    explicit FolderLock(const std::string& file_path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform::detail
