// Messages that windows receive, and their codes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forward.h"
#include "platform/geometry.h"

namespace platform {

enum class MessageKind : std::uint16_t {
    None,
    Create,        // sent once after creation
    Destroy,       // sent before the window and its children go away
    Close,         // close box or close request; default destroys (dialogs: cancel)
    Paint,         // the window is invalid; draw into surface()
    Size,          // x, y = new client size; code = SizeKind
    Sizing,        // user is dragging an edge; id = SizingEdge, rect = window rect (may be changed)
    Move,          // x, y = new position
    Show,          // id = 1 shown, 0 hidden
    LeftDown,      // mouse: x, y client coordinates, modifiers
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    MouseMove,
    KeyDown,       // id = virtual key, character = text it types (0 if none)
    KeyUp,
    Char,          // id = Unicode code point, made by translate()
    SetFocus,
    KillFocus,
    CaptureChanged,
    InitDialog,    // first message of a dialog handler
    Command,       // id = menu item or control id; code = notification code; source = control
    MenuSelect,    // id = highlighted item id (0 for a submenu or separator), code = MenuSelectClosed when the menu closes
    InitMenuPopup, // menu = popup about to open
    Notify,        // notify = details (valid during the send only); source = control
    HScroll,       // code = ScrollCode, id = position (for thumb codes), source = trackbar
    EnterIdle,     // sent to the owner of a modal dialog or menu whose queue is empty; code = IdleKind, source = dialog
    Quit,          // id = exit code
    MouseWheel,    // x, y client coordinates; code = notches, positive away from the user; modifiers
    User = 0x400,  // first code free for programs
};

enum class SizeKind : int { Restored = 0, Minimized = 1, Maximized = 2 };
enum class SizingEdge : int { Left = 1, Right = 2, Top = 3, TopLeft = 4, TopRight = 5, Bottom = 6, BottomLeft = 7, BottomRight = 8 };
enum class IdleKind : int { Dialog = 0, Menu = 2 };
inline constexpr int MenuSelectClosed = 0xFFFF;

// Modifier bits of mouse and key messages.
enum Modifier : unsigned {
    ModLeftButton = 1,
    ModRightButton = 2,
    ModShift = 4,
    ModControl = 8,
    ModMiddleButton = 16,
};

// Trackbar scroll codes carried by HScroll.
enum class ScrollCode : int {
    LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3,
    ThumbPosition = 4, ThumbTrack = 5, Top = 6, Bottom = 7, EndTrack = 8,
};

// Command notification codes from controls (0 for menus, accelerators, button clicks).
namespace cmd {
inline constexpr int Clicked = 0;       // button, check box, radio button
inline constexpr int SelChange = 1;     // combo box selection changed
inline constexpr int EditChange = 5;    // combo box edit text typed
inline constexpr int EditUpdate = 0x300; // edit box text changed
}

// Standard dialog command ids and message-box answers.
enum DialogId : int { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

enum class NotifyCode : int {
    Click,          // left click on a control
    RightClick,     // right click; point = client position
    DoubleClick,
    SetFocus,
    KillFocus,
    SelChanged,     // tree: item = new selection, old_item = previous one
    BeginLabelEdit, // tree: item; return nonzero from the handler to refuse
    EndLabelEdit,   // tree: item, text, cancelled; return nonzero to accept the text as label
    KeyDown,        // tree: key = virtual key
    ItemExpanded,   // tree: item
    NeedToolTip,    // toolbar: id = button id; handler fills text
};

struct Notification {
    NotifyCode code = NotifyCode::Click;
    int control_id = 0;
    Window* control = nullptr;
    TreeItem item = 0;
    TreeItem old_item = 0;
    int id = 0;
    int key = 0;
    bool cancelled = false;
    Point point;
    std::string text; // UTF-8
};

struct Message {
    Window* window = nullptr;
    MessageKind kind = MessageKind::None;
    int x = 0;
    int y = 0;
    int id = 0;
    int code = 0;
    unsigned modifiers = 0;
    char32_t character = 0;
    Window* source = nullptr;
    Notification* notify = nullptr;
    Menu* menu = nullptr;
    Rect* rect = nullptr;
    std::intptr_t param = 0; // free value for User messages
    std::uint32_t time = 0;  // millisecond clock when queued

    Point point() const { return {x, y}; }
};

} // namespace platform
