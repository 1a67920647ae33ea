// Reading and changing an ini file on disk.
#include "ini_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "file_store.h"
#include "platform/notices.h"

namespace platform::detail {
namespace {

// Three outcomes of one read. Ok also covers a missing file. Damaged means the file exists but its
// contents cannot be used. Failed means it could not be read at all.
enum class Loaded { Ok, Damaged, Failed };

Loaded read_ini(const std::string& path, IniDocument& doc, std::string& problem) {
    std::string text;
    // Missing resets doc to an empty document, so a caller's earlier contents never show through.
    // TooLarge is treated as damage, so the file is put aside instead of blocking every later
    // change.
    switch (read_whole_file(path, text, max_ini_file, &problem)) {
    case ReadResult::Missing:
        doc = IniDocument();
        return Loaded::Ok;
    case ReadResult::TooLarge:
        problem = "it is larger than 16 MiB";
        return Loaded::Damaged;
    case ReadResult::Failed:
        return Loaded::Failed;
    case ReadResult::Ok:
        break;
    }
    return IniDocument::parse(text, doc, problem) ? Loaded::Ok : Loaded::Damaged;
}

// kept comes back empty when the rename did not happen, and the notice is worded for that case.
// Either way doc ends up empty.
void recover(const std::string& path, const std::string& problem, IniDocument& doc) {
    std::string kept = put_aside(path);
    raise_system_notice("The settings file " + path + " is damaged (" + problem + "). " +
                        (kept.empty() ? std::string("It could not be renamed; ")
                                      : "It was kept as " + kept + " and ") +
                        "its settings start afresh.");
    doc = IniDocument();
}

// With the lock held.
bool read_locked(const std::string& path, IniDocument& doc, std::string* error) {
    // Damaged still counts as success: the file is put aside and doc is left empty. Only Failed
    // reports the problem through *error.
    std::string problem;
    switch (read_ini(path, doc, problem)) {
    case Loaded::Ok:
        return true;
    case Loaded::Damaged:
        recover(path, problem, doc);
        return true;
    case Loaded::Failed:
        break;
    }
    if (error)
        *error = problem;
    return false;
}

} // namespace

// The first read takes no lock. Only a Damaged result takes the folder lock and reads again, so a
// file is put aside only if it still looks damaged while the lock is held.
bool load_ini(const std::string& path, IniDocument& doc, std::string* error) {
    std::string problem;
    switch (read_ini(path, doc, problem)) {
    case Loaded::Ok:
        return true;
    case Loaded::Failed:
        if (error)
            *error = problem;
        return false;
    case Loaded::Damaged:
        break;
    }
    FolderLock lock(path);
    return read_locked(path, doc, error);
}

bool change_ini(const std::string& path, const std::function<IniChange(IniDocument&)>& change,
                std::string* error) {
    // The read, the change and the write all run under one lock, so two writers cannot lose each
    // other's change. The document is always read again here, never taken from an earlier load.
    FolderLock lock(path);
    if (!lock.locked()) {
        if (error)
            *error = "Cannot lock the folder of " + path + ": " + std::strerror(errno);
        return false;
    }
    IniDocument doc;
    if (!read_locked(path, doc, error))
        return false;
    // None skips writing and leaves the file untouched, as when a removal found nothing.
    IniChange what = change(doc);
    if (what == IniChange::None)
        return true;
    if (what == IniChange::WriteOrRemoveWhenEmpty && doc.empty()) {
        // ENOENT counts as success because an absent file already loads as an empty document.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT)
            return true;
        if (error)
            *error = "Cannot remove " + path + ": " + std::strerror(errno);
        return false;
    }
    return write_file_atomically(path, doc.format(), error);
}

} // namespace platform::detail
