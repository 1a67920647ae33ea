// qvhost window [SCRIPT] [--then SCRIPT]: the scene in a real window, with a
// viewport and a command panel on the platform layer.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "host.h"

namespace qvhost {

// Runs script (if any), shows the window until it closes (Escape or the
// close box), then runs then_script (if any). The exit code.
int run_window_mode(Host& host, const std::string& script, const std::string& then_script, std::ostream& out,
                    std::ostream& err);

// Offers plug-ins an active viewport drawn off-screen (640 x 480) while the
// returned handle lives (the command line without a window).
std::shared_ptr<void> attach_offscreen_viewport(Host& host);

}  // namespace qvhost
