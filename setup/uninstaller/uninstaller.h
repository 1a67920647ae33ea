// The real uninstaller (the program stored behind the relaunch stub): removes
// the installed files, the registry entries and the Start-menu shortcuts.
#pragma once

#include <functional>
#include <string>

namespace setup {

namespace ctl {
inline constexpr int KeepModels = 701;
inline constexpr int Folder = 702;
inline constexpr int DeleteBar = 801;
inline constexpr int DeleteStatus = 802;
} // namespace ctl

struct UninstallerOptions {
    // Called at each point where the deletion pacing lets messages through
    // (file index, bar position); tests press buttons from it.
    std::function<void(int file, int pos)> on_pace;
};

// Returns 0 when everything was removed, 1 when ended early or refused.
int run_uninstaller(const UninstallerOptions& options = {});

} // namespace setup
