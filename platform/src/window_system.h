// The layer's one state: windows, queue, focus, capture, cursor and back-end.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "backend.h"
#include "platform/window.h"

namespace platform {

// Internal message (kind None) that opens a bar menu from the queue.
inline constexpr int kOpenMenuBar = 0x7E01;
// Raw input (kind None) waits in the queue and is routed when taken, so that
// capture, focus and open menus decide its target at that time.
inline constexpr int kRawMouse = 0x7E03;
inline constexpr int kRawKey = 0x7E04;
// Internal message (kind None) posted when the pointer rests on a window.
inline constexpr int kMouseHover = 0x7E02;
// Internal message (kind None) to the window the pointer just left.
inline constexpr int kMouseLeave = 0x7E05;
// Internal message (kind None) that opens a top-level's system menu.
inline constexpr int kOpenSystemMenu = 0x7E06;
inline constexpr int kHoverDelayMs = 500;
inline constexpr int kCaptionHeight = 18;

enum class MouseAction { LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp, Move, WheelUp, WheelDown };

// Something that takes mouse and keys before the windows do (an open menu).
class InputGrab {
public:
    virtual ~InputGrab() = default;
    virtual bool mouse(Point screen, MouseAction action) = 0; // true: eaten
    virtual bool key(int vk, bool down) = 0;
};

class WindowSystem {
public:
    static WindowSystem& get();      // starts the layer on first use
    static WindowSystem& instance(); // without starting it
    static bool started();

    Backend& backend() { return *m_backend; }
    void set_backend(std::unique_ptr<Backend> backend);
    void reset(); // destroys every window and empties the queue

    // Windows.
    Window* create(const WindowDesc& desc, std::unique_ptr<Window> window);
    template <class T> T* adopt(const WindowDesc& desc, T* window) {
        return static_cast<T*>(create(desc, std::unique_ptr<Window>(window)));
    }
    void destroy(Window* window);
    bool alive(const Window* window) const { return m_live.count(window) != 0; }
    const std::vector<Window*>& tops() const { return m_tops; }
    void raise(Window* top);
    static Window* owner_top(const Window* w); // the owner's top-level, or null
    // Raises and focuses the innermost running modal dialog, if any.
    void bring_modal_forward();
    // Running modal dialogs, the innermost last.
    std::vector<Window*> modal;
    void resize_surface(Window& w);
    static void set_rect(Window& w, Rect r) { w.m_rect = r; }
    static void set_show(Window& w, ShowState s) { w.m_show = s; }
    static void*& native(Window& w) { return w.m_native; }
    static void set_invalid(Window& w, bool v) { w.m_invalid = v; }
    static Handler& handler(Window& w) { return w.m_handler; }
    static bool erases(const Window& w) { return w.m_erase; }
    static std::intptr_t call_on_message(Window& w, Message& m) { return w.on_message(m); }
    static void call_paint(Window& w, Bitmap& b) { w.paint(b); }
    static bool takes_focus(const Window& w) { return w.accepts_focus(); }

    // Queue.
    void post(Message m);
    bool take(Message& m, bool remove); // queued or synthesized paint
    bool pending();
    bool wait_for_input(int timeout_ms);
    void drop_messages_for(const Window* w);
    std::intptr_t dispatch(Message& m);
    int dispatch_depth() const { return m_depth; }

    // Painting and showing.
    void mark_dirty(Window& w);
    void flush(); // presents dirty top-levels
    Bitmap compose(Window& top);

    // Input from the back-ends (screen coordinates).
    // Raw input from the back-ends (queued, routed when taken).
    void mouse(Point screen, MouseAction action, unsigned modifiers);
    void key(bool down, int vk, char32_t ch, unsigned modifiers);
    Window* window_at(Point screen);
    void set_grab(InputGrab* grab) { m_grab = grab; }
    InputGrab* grab() const { return m_grab; }
    Window* active() const;
    void activate(Window* top); // raises it and gives it the focus
    void system_menu(Window* top); // tracks it and carries out the choice
    unsigned modifiers() const { return m_modifiers; }

    bool decorate = false; // top-levels get our own caption and frame
    Window* focus = nullptr;
    Window* capture = nullptr;
    Cursor cursor = {StandardCursor::Arrow, -1};
    int cursor_count = 0;
    std::optional<Rect> clip;
    Point cursor_pos;
    std::vector<std::unique_ptr<Bitmap>> cursor_images;
    std::vector<Point> cursor_hot_spots;

private:
    void free_graveyard();
    bool synthesize_paint(Message& m);
    Window* deepest_child(Window* w, Point screen);
    void post_mouse(Window* target, Point screen, MouseAction action, unsigned modifiers, std::uint32_t time);
    void route_mouse(Point screen, MouseAction action, unsigned modifiers, std::uint32_t time);
    void route_key(bool down, int vk, char32_t ch, unsigned modifiers);
    void resolve_front();
    std::deque<Message> m_routed; // what routing the front raw event produced

    std::unique_ptr<Backend> m_backend;
    std::vector<std::unique_ptr<Window>> m_owned;
    std::vector<std::unique_ptr<Window>> m_graveyard;
    std::set<const Window*> m_live;
    std::vector<Window*> m_tops; // bottom to top
    std::set<Window*> m_dirty;
    std::deque<Message> m_queue;
    InputGrab* m_grab = nullptr;
    int m_depth = 0;
    unsigned m_modifiers = 0;
    // Double-click detection.
    Window* m_last_down_window = nullptr;
    MouseAction m_last_down = MouseAction::Move;
    std::uint32_t m_last_down_time = 0;
    Point m_last_down_pos;
    Window* m_hover = nullptr;
    Window* m_moving = nullptr; // top-level dragged by its caption
    Window* m_sizing = nullptr; // top-level sized by its border
    int m_size_edge = 0;        // a SizingEdge
    Point m_move_from;
    Rect m_move_rect;
    bool caption_mouse(Window* top, Point screen, MouseAction action);
    bool frame_mouse(Window* w, Point screen, MouseAction action); // frame_input.cpp
    bool caption_box(Window* top, Point p);
    bool menu_key(int key);
    bool m_alt = false;
    std::uint32_t m_hover_time = 0;
    bool m_hover_pending = false;
};

inline WindowSystem& ws() { return WindowSystem::get(); }

// Draws the frame of a window (border / client edge) around its client area.
void paint_frame(Bitmap& target, Window& w, Point outer_origin);
// Draws our own caption and raised frame of a top-level.
void paint_decoration(Bitmap& target, Window& top, bool active);
enum class CaptionBox { Close, Maximize, Minimize };
// A box of our own title bar in outer coordinates; empty when the window has
// none (minimise and maximise come together, one of them greyed if need be).
Rect caption_box_rect(const Window& top, CaptionBox box);
Rect caption_icon_rect(const Window& top); // opens the system menu
// Draws a top-level's menu bar into the top of its frame.
void paint_menu_bar(Bitmap& target, Window& top);
int menu_bar_height_of(const Window& top);

} // namespace platform
