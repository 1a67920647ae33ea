// Windows: top-level frames and child windows with a handler procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/cursor.h"
#include "platform/forward.h"
#include "platform/geometry.h"
#include "platform/message.h"

namespace platform {

// The handler procedure. Return a value for the sender; call
// window.default_handler(message) for anything not handled.
using Handler = std::function<std::intptr_t(Window&, Message&)>;

// Window style bits.
enum WindowStyle : unsigned {
    StyleChild = 1u << 0,        // child of a parent's client area
    StylePopup = 1u << 1,        // borderless top-level (menus, tooltips)
    StyleCaption = 1u << 2,      // title bar (decorated by the desktop under x11)
    StyleSizable = 1u << 3,      // user may resize
    StyleMinimizeBox = 1u << 4,
    StyleMaximizeBox = 1u << 5,
    StyleBorder = 1u << 6,       // one-pixel dark frame
    StyleClientEdge = 1u << 7,   // two-pixel sunken frame
    StyleDoubleClicks = 1u << 8, // receives double-click messages
    StyleTabStop = 1u << 9,      // reachable with Tab in dialogs
    StyleGroup = 1u << 10,       // starts a group of radio buttons
    StyleDisabled = 1u << 11,
    StyleHidden = 1u << 12,      // created invisible
    StyleDialogFrame = 1u << 13, // dialog: caption, no sizing
    StyleTopmost = 1u << 14,     // stays above every other top-level (menus, tooltips, lists)
};

enum class ShowState { Hide, Normal, Minimized, Maximized };

struct WindowDesc {
    std::string title;           // UTF-8 caption (or control text)
    Rect rect;                   // outer rectangle: screen for top-levels, parent client for children
    unsigned style = StyleCaption;
    Window* parent = nullptr;    // children: the parent; top-levels: the owner (may be null)
    int id = 0;                  // control id, reported in Command and Notify
    Handler handler;             // may be empty: default handling only
    Color background = colors::white;   // erased before Paint reaches the handler
    bool erase_background = true;
    Cursor cursor;               // class cursor shown over the client area
};

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int id() const { return m_id; }
    unsigned style() const { return m_style; }
    bool is_child() const { return (m_style & StyleChild) != 0; }
    Window* parent() const { return m_parent; }  // children only
    Window* owner() const { return m_owner; }    // top-levels only
    Window* top_level();
    const std::vector<Window*>& children() const { return m_children; }
    Window* child_by_id(int id) const;

    // Caption of a top-level, text of a control (UTF-8).
    const std::string& text() const { return m_text; }
    virtual void set_text(std::string text);

    // Outer rectangle (screen coordinates for top-levels, parent's client for children).
    Rect rect() const { return m_rect; }
    Size client_size() const;
    Rect client_rect() const { return Rect::from_xywh(0, 0, client_size().width, client_size().height); }
    Rect screen_rect() const;
    void move(Rect rect);
    Point client_to_screen(Point p) const;
    Point screen_to_client(Point p) const;
    int frame_width() const;     // border drawn outside the client area
    int caption_height() const;  // title bar drawn by us (x11 without a window manager)
    int menu_bar_height() const; // 0 without a menu bar
    Point client_origin() const; // client area's top-left in the outer rectangle
    // The outer rectangle a top-level of this style needs around a client rectangle.
    static Rect outer_rect_for(unsigned style, Rect client, bool with_menu = false);

    void show(ShowState state);
    ShowState show_state() const { return m_show; }
    bool is_visible() const;     // shown and all parents shown
    void set_enabled(bool enabled);
    bool is_enabled() const { return m_enabled; }

    // Painting: the client area is a BGRA bitmap. Drawing outside Paint
    // is allowed; call mark_drawn() so the back-end shows it.
    Bitmap& surface();
    void invalidate();
    void update(); // sends Paint now if invalid
    bool needs_paint() const { return m_invalid; }
    void mark_drawn();

    void set_handler(Handler handler) { m_handler = std::move(handler); }
    std::intptr_t send(Message message); // calls the handler now
    std::intptr_t default_handler(Message& message);

    void set_menu(std::unique_ptr<Menu> menu); // top-level menu bar
    Menu* menu() const { return m_menu.get(); }
    // Program icon of a top-level (Bgra32, alpha 0 is transparent): shown by
    // the desktop and in the title bars we draw ourselves.
    void set_icon(Bitmap icon);
    const Bitmap* icon() const { return m_icon.get(); }
    void set_cursor(Cursor cursor) { m_cursor = cursor; } // class cursor
    Cursor cursor() const { return m_cursor; }
    Color background() const { return m_background; }

    void set_user_data(std::intptr_t value) { m_user = value; }
    std::intptr_t user_data() const { return m_user; }
    bool is_destroying() const { return m_destroying; }

protected:
    explicit Window(const WindowDesc& desc);
    // Controls override this: one switch over the kind; default_handler() falls back to it.
    virtual std::intptr_t on_message(Message& message);
    virtual void paint(Bitmap& surface);
    virtual bool accepts_focus() const { return false; }
    void notify_parent_command(int code);
    std::intptr_t notify_parent(Notification& n);

private:
    friend class WindowSystem;
    friend Window* create_window(const WindowDesc& desc);
    int m_id = 0;
    unsigned m_style = 0;
    Window* m_parent = nullptr;
    Window* m_owner = nullptr;
    std::vector<Window*> m_children;
    std::unique_ptr<Bitmap> m_icon;
    std::string m_text;
    Rect m_rect;
    ShowState m_show = ShowState::Hide;
    ShowState m_restore_show = ShowState::Normal;
    Rect m_restore_rect;
    bool m_enabled = true;
    bool m_invalid = true;
    bool m_destroying = false;
    bool m_erase = true;
    Color m_background;
    Handler m_handler;
    std::unique_ptr<Menu> m_menu;
    std::unique_ptr<Bitmap> m_surface;
    Cursor m_cursor;
    std::intptr_t m_user = 0;
    void* m_native = nullptr; // back-end data of top-levels
};

// Creates a window and sends it Create. Children are shown unless StyleHidden;
// top-levels stay hidden until show().
Window* create_window(const WindowDesc& desc);

// Sends Destroy to the window (then to its children) and frees them all.
// Messages still queued for them are dropped.
void destroy_window(Window* window);

// True while the pointer names a live window.
bool is_window(const Window* window);

// Keyboard focus.
void set_focus(Window* window);
Window* focus();

// Mouse capture: all mouse messages go to this window until released.
void set_capture(Window* window);
void release_capture();
Window* capture();

// Top-level windows from the bottom to the top of the stacking order (tests
// use it to find dialogs). A top-level stays above its owner, topmost ones
// above all.
std::vector<Window*> top_level_windows();

// Copies a rectangle of a bitmap (same format as the surface: BGRA) into a
// window's client area at dst and shows it.
bool blit_to_window(Window& window, const Bitmap& source, Rect source_rect, Point dst);
// Stretches a whole bitmap (BGRA or 8-bit palettised) over the client area and shows it.
bool stretch_to_window(Window& window, const Bitmap& source);

// Copy of a window and its children as shown (frame, menu bar, controls).
Bitmap snapshot(Window* window);

} // namespace platform
