// qvhost: the stand-in host that loads and drives the plug-ins.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return qvhost::run_command_line(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "qvhost: " << e.what() << "\n";
        return 1;
    }
}
