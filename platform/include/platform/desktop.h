// Start-up of the layer, the screen, the clock and the bell.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"

namespace platform {

enum class BackendKind { Headless, X11 };

// Starts the layer: carries out pending start-up tasks, then opens the X display
// (x11), or the in-memory desktop when GELVO_PLATFORM=headless. When the display
// cannot be opened otherwise, the headless desktop stands in, the reason is
// printed (with the program's name, when given) and the result is false.
// Safe to call twice.
bool init(const std::string& program_name = "");
void shutdown();
BackendKind backend();

Size screen_size();
Rect work_area();       // screen minus panels
// A window rectangle moved (not resized, unless larger than the work area)
// so that all of it is on the work area, as a saved placement is restored.
Rect on_screen(Rect outer);
int screen_depth();     // bits per pixel

std::uint32_t tick_count();  // milliseconds since an arbitrary start
int double_click_time();     // milliseconds
void beep();

// Tells the user what the system services noticed (a damaged registry or ini
// file put aside): one warning box each. Called by the message loop when it
// goes idle, so programs need not call it.
void show_system_notices();

// True when the program should skip artificial waits (tests set GELVO_NO_WAIT=1).
bool no_wait();
// Sleeps unless no_wait(); messages are not pumped.
void sleep_ms(int ms);

} // namespace platform
