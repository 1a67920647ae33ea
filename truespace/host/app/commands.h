// The host's script: one command per line, the same from a file or -e.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "plugin_loader.h"

namespace tshost {

struct CommandContext {
    LoadedPlugin* plugin = nullptr;
    std::ostream* out = nullptr;
    bool headless = false; // answer boxes and the about box, and print them
};

// Runs one line; blank lines and lines starting with '#' do nothing.
// Returns false with error set for an unknown command or a failed one.
bool run_command(CommandContext& ctx, const std::string& line, std::string& error);

} // namespace tshost
