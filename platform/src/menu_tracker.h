// Interactive menu tracking: popup windows, highlight, keys, nested loop.
#pragma once

#include "platform/menu.h"
#include "window_system.h"

namespace platform {

// Opens the bar menu at index of a top-level's menu bar and tracks it;
// the chosen command is posted to the top-level.
void track_menu_bar(Window* top, int index);

// True when screen lies in a top-level's menu bar; index gets the item (-1: none).
bool menu_bar_hit(Window* top, Point screen, int& index);

// Tracks a window's system menu; returns the chosen id (nothing is posted).
int track_system_menu(Menu& menu, Window* owner, Point screen);

// Sends InitMenuPopup / MenuSelect for a menu chain the way an open menu does.
void announce_popup(Window* owner, Menu* menu);
void announce_select(Window* owner, int id);

} // namespace platform
