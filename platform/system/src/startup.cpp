// Start-up work: special folders and the pending deletions of Wininit.ini.
#include "platform/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "ini_file.h"
#include "platform/folders.h"
#include "platform/notices.h"
#include "platform/paths.h"

namespace platform {

using detail::IniChange;
using detail::IniDocument;
using detail::IniLine;

namespace {

namespace fs = std::filesystem;

// Carries out file deletions queued as NUL entries in the [rename] sections of Wininit.ini in the
// Windows special folder, and queues new ones. run_startup_tasks checks the special folders, then
// rewrites the ini through detail::change_ini with process. process runs each NUL entry through
// delete_pending and drops entries that are done or have nothing left to delete. When a stored
// path names no file, candidates looks for the file it may mean, by case-insensitive name or
// through the ~N aliases that short_name_alias produces. add_pending_deletion appends entries for
// a later start.
constexpr std::string_view rename_section = "rename";

std::string wininit_path(std::string* error) {
    std::string windows = special_folder(SpecialFolder::Windows, error);
    return windows.empty() ? "" : windows + "/Wininit.ini";
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Splits "NAME~N.EXT" into its parts; false when the name has no ~N tail.
bool split_alias(std::string_view name, std::string& prefix, unsigned& number, std::string& ext) {
    // "PROGRA~1.EXE" gives prefix PROGRA, number 1 and extension EXE, with the extension taken
    // after the last dot. A tilde first or last in the base, a non-digit, or ~0 makes the result
    // false. The 99999 check stops before the number could overflow.
    std::size_t dot = name.rfind('.');
    std::string_view base = name.substr(0, dot);
    ext = dot == std::string_view::npos ? "" : upper(name.substr(dot + 1));
    std::size_t tilde = base.rfind('~');
    if (tilde == std::string_view::npos || tilde == 0 || tilde + 1 == base.size())
        return false;
    number = 0;
    for (char c : base.substr(tilde + 1)) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || number > 99999)
            return false;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    prefix = upper(base.substr(0, tilde));
    return number > 0;
}

// Regular files of `folder` that `name` may stand for: one matching
// ignoring case, else the ones whose short alias has the same prefix and
// extension (in name order; the ~N picks one).
std::vector<fs::path> candidates(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> same_case, aliased;
    std::error_code ec;
    std::string prefix, ext;
    unsigned number = 0;
    bool is_alias = split_alias(name, prefix, number, ext);
    // Symlinks count as candidates along with regular files. A folder that cannot be read yields
    // no entries.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) && !entry.is_symlink(ec))
            continue;
        std::string file = entry.path().filename().string();
        if (detail::same_name(file, name))
            same_case.push_back(entry.path());
        std::string alias_prefix, alias_ext;
        unsigned alias_number = 0;
        if (is_alias && split_alias(short_name_alias(file), alias_prefix, alias_number, alias_ext) &&
            alias_prefix == prefix && alias_ext == ext)
            aliased.push_back(entry.path());
    }
    // A name match always wins over aliases.
    if (!same_case.empty())
        return same_case;
    // short_name_alias always ends in ~1, so files sharing a prefix and extension are told apart
    // by position. With two files aliasing to DOCUME~1.TXT, DOCUME~2.TXT picks the second in path
    // order and ~3 finds nothing.
    std::sort(aliased.begin(), aliased.end());
    if (!is_alias || number > aliased.size())
        return {};
    return {aliased[number - 1]};
}

enum class Outcome { Deleted, Gone, Failed, NotOurs };

// Carries out one "NUL=path" entry.
Outcome delete_pending(const std::string& stored) {
    std::string path = native_path(stored);
    // Relative paths are kept in the file untouched.
    if (!is_absolute_path(path))
        return Outcome::NotOurs;
    fs::path target(path);
    std::error_code ec;
    // symlink_status is used, so a symlink is itself removed rather than what it points to.
    fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status)) {
        std::vector<fs::path> found = candidates(target.parent_path(), target.filename().string());
        // An ambiguous name is reported and its entry dropped as Gone, so it is not tried again.
        if (found.size() > 1) {
            raise_system_notice("A pending deletion of " + path +
                                " matches several files; none was deleted.");
            return Outcome::Gone;
        }
        if (found.empty())
            return Outcome::Gone;
        target = found.front();
        status = fs::symlink_status(target, ec);
    }
    if (fs::is_directory(status))
        return Outcome::Gone; // folders are never deleted this way
    if (::unlink(target.c_str()) == 0)
        return Outcome::Deleted;
    // If the file vanished between the check and unlink, the entry counts as already done.
    if (errno == ENOENT)
        return Outcome::Gone;
    raise_system_notice("The pending deletion of " + target.string() + " failed: " +
                        std::strerror(errno) + "; it will be tried again at the next start.");
    // Failed keeps the entry, so the next start retries it.
    return Outcome::Failed;
}

// Runs the NUL entries of every [rename] section, removing those done,
// and sections left with nothing in them.
IniChange process(IniDocument& doc, int& deleted) {
    std::vector<IniLine>& lines = doc.lines();
    bool changed = false;
    for (std::size_t header = 0; header < lines.size(); ++header) {
        if (lines[header].kind != IniLine::Kind::Section || !detail::same_name(lines[header].name, rename_section))
            continue;
        // section_end is re-read on each pass because erasing shifts the lines. i advances only
        // when the entry is kept.
        for (std::size_t i = header + 1; i < doc.section_end(header);) {
            Outcome outcome = Outcome::NotOurs;
            if (lines[i].kind == IniLine::Kind::Entry && detail::same_name(lines[i].name, "NUL"))
                outcome = delete_pending(lines[i].value);
            deleted += outcome == Outcome::Deleted;
            if (outcome == Outcome::Deleted || outcome == Outcome::Gone) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
        // A section is dropped when every line after its header has blank text. changed covers
        // changes anywhere in the document so far, not only in this section.
        std::size_t end = doc.section_end(header);
        bool empty = std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(header) + 1,
                                 lines.begin() + static_cast<std::ptrdiff_t>(end),
                                 [](const IniLine& l) { return detail::trim(l.text).empty(); });
        if (empty && changed) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                        lines.begin() + static_cast<std::ptrdiff_t>(end));
            // This steps back so the loop's ++ lands on the line that moved into header's place.
            // At 0 it wraps around and back, which is defined for size_t.
            --header;
        }
    }
    // Nothing is written when no entry was removed.
    return changed ? IniChange::WriteOrRemoveWhenEmpty : IniChange::None;
}

bool valid_83_name(std::string_view name) {
    // The base runs to the first dot and must be one to eight characters. The extension may have
    // up to three characters and no further dot. Spaces, controls, non-ASCII bytes and the listed
    // symbols are refused anywhere.
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string_view::npos)
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F ||
            std::strchr("\"*+,/:;<=>?[\\]|", c))
            return false;
    return true;
}

std::string alias_part(std::string_view text, std::size_t limit) {
    std::string out;
    // Spaces and dots are dropped, symbols and non-ASCII bytes become '_', and the rest is
    // upper-cased, keeping at most limit characters.
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (c == ' ' || c == '.')
            continue;
        out += b >= 0x7F || b < 0x20 || std::strchr("\"*+,/:;<=>?[\\]|", c)
                   ? '_'
                   : static_cast<char>(std::toupper(b));
        if (out.size() == limit)
            break;
    }
    return out;
}

} // namespace

std::string short_name_alias(std::string_view long_name) {
    if (valid_83_name(long_name))
        return upper(long_name);
    // Leading dots are ignored and the extension follows the last dot. "My Report.docx" gives
    // MYREPO~1.DOC and ".bashrc" gives BASHRC~1. A base with no usable characters becomes "_".
    std::string_view trimmed = long_name.substr(std::min(long_name.find_first_not_of('.'), long_name.size()));
    std::size_t dot = trimmed.rfind('.');
    std::string base = alias_part(trimmed.substr(0, dot), 6);
    std::string ext = dot == std::string_view::npos ? "" : alias_part(trimmed.substr(dot + 1), 3);
    if (base.empty())
        base = "_";
    return base + "~1" + (ext.empty() ? "" : "." + ext);
}

int run_startup_tasks() {
    // All four folders must be available. The first that is not raises its error as a notice, and
    // the function returns 0 without touching any deletions.
    for (SpecialFolder folder : {SpecialFolder::Windows, SpecialFolder::Temp, SpecialFolder::ProgramFiles,
                                 SpecialFolder::Programs}) {
        std::string error;
        if (special_folder(folder, &error).empty()) {
            raise_system_notice(error);
            return 0;
        }
    }
    std::string error;
    std::string path = wininit_path(&error);
    // With no Wininit.ini, or no Windows folder, nothing is pending: the result is 0 and no notice
    // is raised.
    if (path.empty() || ::access(path.c_str(), F_OK) != 0)
        return 0;
    int deleted = 0;
    if (!detail::change_ini(path, [&](IniDocument& doc) { return process(doc, deleted); }, &error))
        raise_system_notice("The pending deletions cannot be carried out: " + error);
    return deleted;
}

bool add_pending_deletion(std::string_view path, std::string* error) {
    // CR and LF are refused because each entry has to stay on one line of the ini file. The path
    // is stored as given, and delete_pending later ignores it unless it is absolute.
    if (path.empty() || path.find_first_of("\r\n") != std::string_view::npos) {
        if (error)
            *error = "The file to delete is not a valid path.";
        return false;
    }
    std::string file = wininit_path(error);
    if (file.empty())
        return false;
    return detail::change_ini(file, [&](IniDocument& doc) {
        doc.append(rename_section, "NUL", path);
        return IniChange::Write;
    }, error);
}

} // namespace platform
