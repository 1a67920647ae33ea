// Shell services: shortcut (link) files and opening documents or addresses
// with the user's opener.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A shortcut. Fields are byte strings kept as given; paths in them are
// whatever the writer stored (classic or native separators).
struct ShellLink {
    std::string target;
    std::string description;
    std::string working_folder;
    std::string arguments;
};

// Writes the link as a small text file at `link_path` (either separator;
// the folder must exist), replacing any old file atomically.
bool write_shell_link(std::string_view link_path, const ShellLink& link,
                      std::string* error = nullptr);

// Reads a link file; std::nullopt with *error when it is missing or is not a
// link file.
std::optional<ShellLink> read_shell_link(std::string_view link_path, std::string* error = nullptr);

struct OpenResult {
    bool ok = false;
    std::string error;  // English text for the user when !ok
};

// Opens a document path (either separator) or a web address ("http://...",
// "https://...", "mailto:...") with the user's opener: $GELVO_OPENER when
// set (tests use it; empty means "no opener"), else xdg-open from PATH. The
// opener runs detached in `working_folder` (when given) and is not waited
// for; ok means it was started. A document that does not exist, or a
// missing opener, fails with a clear text.
OpenResult open_with_user_opener(std::string_view document_or_address,
                                 std::string_view working_folder = {});

} // namespace platform
