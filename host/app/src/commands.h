// The qvhost command line: list, mesh, texture, panel and run.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host.h"

namespace qvhost {

std::string list_json(const LoadReport& report);
// Mesh summary of an object at t: counts and bounding box.
std::string mesh_json(const std::string& name, Mesh& mesh);

// The window mode, where the build has one (main installs it): script and
// then-script paths ("" for none); the exit code.
using WindowRunner = int (*)(Host& host, const std::string& script, const std::string& then_script,
                             std::ostream& out, std::ostream& err);
void set_window_runner(WindowRunner runner);
// Called on every host the command line makes; what it returns lives as long
// as the host (main installs the off-screen active viewport with it).
using HostSetup = std::shared_ptr<void> (*)(Host& host);
void set_host_setup(HostSetup setup);

// Runs the command line (without the program name). Returns the exit code.
int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qvhost
