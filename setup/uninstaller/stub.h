// The relaunch stub at the front of gelvo3d_ui: copies the real uninstaller
// stored behind it into the Windows Temp folder, schedules that copy for
// deletion at the next start and starts it.
#pragma once

#include <functional>
#include <string>

namespace setup {

struct StubOptions {
    // Starts `program` with `working_folder` as its current folder; true when
    // it started. Tests record the call instead.
    std::function<bool(const std::string& program, const std::string& working_folder)> start;
};

// Starts a program detached from this one (the default of StubOptions::start).
bool start_detached(const std::string& program, const std::string& working_folder);

// Returns 0 when the copy was started.
int run_stub(const StubOptions& options = {});

} // namespace setup
