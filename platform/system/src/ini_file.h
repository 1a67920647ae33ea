// Reading and changing an ini file on disk, with damaged-file recovery.
#pragma once

#include <functional>
#include <string>

#include "ini_document.h"

namespace platform::detail {

// Reads the file; a missing file gives an empty document. A damaged file is
// renamed aside (with a notice) and gives an empty document. False, with
// *error, only when the file exists but cannot be read.
bool load_ini(const std::string& path, IniDocument& doc, std::string* error);

enum class IniChange { None, Write, WriteOrRemoveWhenEmpty };

// Under the folder lock: re-reads the file, runs `change`, and writes the
// result atomically (or removes the file when asked and nothing is left).
bool change_ini(const std::string& path, const std::function<IniChange(IniDocument&)>& change,
                std::string* error);

} // namespace platform::detail
