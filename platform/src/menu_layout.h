// Geometry shared by the menu bar and popup menus.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/menu.h"

namespace platform {

inline constexpr int kMenuItemHeight = 18;
inline constexpr int kMenuSeparatorHeight = 9;

int menu_bar_height_px();
std::vector<Rect> menu_bar_item_rects(const Menu& bar);    // in the top-level's outer coordinates
std::vector<Rect> popup_item_rects(const Menu& menu, int width);
Size popup_size(const Menu& menu);
void paint_popup(class Bitmap& target, const Menu& menu, int hot);

// Which bar item is shown pressed (-1 none); set while a bar menu is open.
void set_menu_bar_hot(const class Window* top, int index);

} // namespace platform
