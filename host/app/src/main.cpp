// qvhost: the stand-in host that loads and drives the plug-ins.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#ifdef QVHOST_HAS_WINDOW
#include "window/window_mode.h"
#endif

// The window runner and the host setup are installed only in builds with QVHOST_HAS_WINDOW. A
// std::exception that escapes the command line is printed and gives exit code 1.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QVHOST_HAS_WINDOW
    qvhost::set_window_runner(qvhost::run_window_mode);
    qvhost::set_host_setup(qvhost::attach_offscreen_viewport);
#endif
    try {
        return qvhost::run_command_line(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "qvhost: " << e.what() << "\n";
        return 1;
    }
}
