// The host's window: what is selected, and the plug-in's button (left click
// opens the plug-in, right click shows its about box).
#pragma once

#include "plugin_loader.h"

namespace tshost {

// Creates and shows the window; closing it ends the message loop.
bool open_host_window(LoadedPlugin& plugin);
// Shows the current selection again (after commands changed it).
void refresh_host_window();

} // namespace tshost
