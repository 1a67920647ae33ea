// Forward declarations of the window layer's types.
#pragma once

#include <cstdint>

namespace platform {

class Bitmap; // from the drawing part
class Window;
class Dialog;
class Menu;
class Button;
class Static;
class Edit;
class ComboBox;
class ProgressBar;
class Trackbar;
class ToolBar;
class StatusBar;
class TreeView;
struct Message;
struct Notification;
struct Point;
struct Size;
struct Rect;

// Opaque tree-view item handle; 0 is "no item".
using TreeItem = std::uint64_t;

} // namespace platform
