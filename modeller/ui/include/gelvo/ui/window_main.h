// Entry point of the modeller's window program.
#pragma once

namespace gelvo::ui {

// Runs the whole program: start-up, message loop, shut-down. The command
// line, when not empty, names a scene file. Returns the exit code.
int run_window(int argc, char** argv);

}  // namespace gelvo::ui

using gelvo::ui::run_window;
