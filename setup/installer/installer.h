// gelvo3d_es: unpacks the archive appended to its own file into the chosen
// folder, registers the scene-file type and the uninstaller, and makes the
// Start-menu shortcuts. run_installer() is the whole program after init().
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace setup {

struct InstallerOptions {
    // The installer's own file, looked up in the current folder.
    std::string own_name = "gelvo3d_es";
    // Called after every block copied (entry index, bytes of it done); tests
    // use it to press buttons while the copy runs.
    std::function<void(std::size_t entry, std::uint64_t done)> on_block;
};

// Returns the program's exit code: 0 installed, 1 ended early or failed.
int run_installer(const InstallerOptions& options = {});

} // namespace setup
