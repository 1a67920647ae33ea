// Shortcut (link) files: a header line and one quoted field per line.
#include "platform/shell.h"

#include "file_store.h"
#include "platform/paths.h"
#include "quoted.h"

namespace platform {
namespace {

// Reads and writes shortcut files whose first line is a fixed header and whose other lines are
// name="value" fields. The fields table maps each field name to a ShellLink string member through
// a pointer to member. Both write_shell_link and read_field walk that table, so a new row adds a
// field to both directions. Reading refuses files larger than max_link_file.
constexpr std::string_view link_header = "gelvo-link 1";
constexpr std::size_t max_link_file = 64u << 10;

struct Field {
    std::string_view name;
    std::string ShellLink::*member;
};

constexpr Field fields[] = {
    {"target", &ShellLink::target},
    {"arguments", &ShellLink::arguments},
    {"description", &ShellLink::description},
    {"working_folder", &ShellLink::working_folder},
};

// The message is stored only when the caller gave somewhere to put it. The result is always false,
// so callers can return it directly.
bool fail(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

// One "name=\"value\"" line; unknown names are skipped for newer writers.
bool read_field(std::string_view line, ShellLink& link) {
    // The name runs to the first '='. The quoted value after it must end exactly at the end of the
    // line, and a field repeated in the file keeps its last value.
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    std::size_t pos = eq + 1;
    std::string value;
    if (!detail::unquote(line, pos, value) || pos != line.size())
        return false;
    for (const Field& f : fields)
        if (line.substr(0, eq) == f.name)
            link.*f.member = std::move(value);
    return true;
}

} // namespace

bool write_shell_link(std::string_view link_path, const ShellLink& link, std::string* error) {
    std::string text(link_header);
    text += '\n';
    for (const Field& f : fields) {
        text += f.name;
        text += '=';
        text += detail::quote(link.*f.member);
        text += '\n';
    }
    std::string path = native_path(link_path);
    if (path.empty())
        return fail(error, "No shortcut file name given.");
    // The lock object lives until the function returns, so it spans the whole atomic write.
    detail::FolderLock lock(path);
    return detail::write_file_atomically(path, text, error);
}

std::optional<ShellLink> read_shell_link(std::string_view link_path, std::string* error) {
    std::string path = native_path(link_path);
    std::string text;
    switch (detail::read_whole_file(path, text, max_link_file, error)) {
    case detail::ReadResult::Ok:
        break;
    case detail::ReadResult::Missing:
        fail(error, "The shortcut " + path + " does not exist.");
        return std::nullopt;
    case detail::ReadResult::TooLarge:
        fail(error, "The file " + path + " is not a shortcut (too large).");
        return std::nullopt;
    // error keeps whatever read_whole_file put there.
    case detail::ReadResult::Failed:
        return std::nullopt;
    }
    ShellLink link;
    std::size_t start = 0;
    for (std::size_t number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        // The header must equal the whole first line. Lines are split on '\n' only, so a trailing
        // CR stays part of the line. Blank lines after the header are skipped.
        bool ok = number == 1 ? line == link_header : line.empty() || read_field(line, link);
        if (!ok) {
            fail(error, "The file " + path + " is not a shortcut (line " + std::to_string(number) + ").");
            return std::nullopt;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Empty text never enters the loop, so the missing header has to be caught here.
    if (text.empty()) {
        fail(error, "The file " + path + " is not a shortcut (empty).");
        return std::nullopt;
    }
    return link;
}

} // namespace platform
