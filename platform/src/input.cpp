// Mouse and keyboard from the back-ends: hit testing, capture, double clicks, focus.
#include <cstdlib>

#include "platform/desktop.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "menu_tracker.h"
#include "window_system.h"

namespace platform {

namespace {
// A window counts as blocked when it or any ancestor is disabled, which is the state ModalBlock
// creates for windows behind a modal dialog.
bool blocked(Window* w) {
    for (Window* p = w; p; p = p->parent())
        if (!p->is_enabled())
            return true;
    return false;
}

MessageKind kind_of(MouseAction a) {
    switch (a) {
    case MouseAction::LeftDown: return MessageKind::LeftDown;
    case MouseAction::LeftUp: return MessageKind::LeftUp;
    case MouseAction::RightDown: return MessageKind::RightDown;
    case MouseAction::RightUp: return MessageKind::RightUp;
    // Actions not listed here map to MouseMove. post_mouse handles wheel and middle buttons before
    // it calls this.
    default: return MessageKind::MouseMove;
    }
}
} // namespace

Window* WindowSystem::deepest_child(Window* w, Point screen) {
    // Later children are tested first, so the last of overlapping siblings wins. If no visible
    // child contains the point, the window itself is the result.
    for (auto it = w->children().rbegin(); it != w->children().rend(); ++it) {
        Window* c = *it;
        if (c->is_visible() && c->screen_rect().contains(screen))
            return deepest_child(c, screen);
    }
    return w;
}

Window* WindowSystem::window_at(Point screen) {
    // activate raises a window to the back of m_tops, so searching from the back finds the
    // front-most window first.
    for (auto it = m_tops.rbegin(); it != m_tops.rend(); ++it) {
        Window* t = *it;
        if (t->is_visible() && t->screen_rect().contains(screen))
            return deepest_child(t, screen);
    }
    return nullptr;
}

void WindowSystem::mouse(Point screen, MouseAction action, unsigned modifiers) {
    // Back-end events are queued raw, with kind None and a kRawMouse code and a timestamp. They
    // are only routed when resolve_front reaches them, which keeps them in order with messages
    // posted earlier.
    Message raw{.kind = MessageKind::None, .x = screen.x, .y = screen.y, .id = int(action), .code = kRawMouse,
                .modifiers = modifiers};
    raw.time = m_backend->tick_count();
    m_queue.push_back(raw);
}

void WindowSystem::key(bool down, int vk, char32_t ch, unsigned modifiers) {
    Message raw{.kind = MessageKind::None, .id = vk, .code = kRawKey, .modifiers = modifiers, .character = ch,
                .param = down ? 1 : 0};
    raw.time = m_backend->tick_count();
    m_queue.push_back(raw);
}

// Turns raw events at the front of the queue into window messages.
void WindowSystem::resolve_front() {
    // Routing pushes messages into m_routed. Pushing them back to the front of the queue from the
    // end keeps their order: [A, B] becomes A, B ahead of later events. The loop stops as soon as
    // a routed message is at the front, and continues with the next raw event only when routing
    // produced nothing.
    while (!m_queue.empty() && m_queue.front().kind == MessageKind::None &&
           (m_queue.front().code == kRawMouse || m_queue.front().code == kRawKey)) {
        Message raw = m_queue.front();
        m_queue.pop_front();
        if (raw.code == kRawMouse)
            route_mouse({raw.x, raw.y}, MouseAction(raw.id), raw.modifiers, raw.time);
        else
            route_key(raw.param != 0, raw.id, raw.character, raw.modifiers);
        while (!m_routed.empty()) {
            m_queue.push_front(m_routed.back());
            m_routed.pop_back();
        }
    }
}

void WindowSystem::route_mouse(Point screen, MouseAction action, unsigned modifiers, std::uint32_t time) {
    // The clip rect excludes its right and bottom edges. Example: with clip {0, 0, 800, 600}, x =
    // 900 becomes 799.
    if (clip) {
        screen.x = std::clamp(screen.x, clip->left, clip->right - 1);
        screen.y = std::clamp(screen.y, clip->top, clip->bottom - 1);
    }
    cursor_pos = screen;
    // The order sets priority. A grab sees the event first, then border sizing, then caption
    // dragging, then the menu bar, then the blocked check, and only then the target window.
    if (m_grab && m_grab->mouse(screen, action))
        return;
    // During capture, no window is passed, so a new sizing drag cannot start but one already in
    // progress continues.
    if (frame_mouse(capture ? nullptr : window_at(screen), screen, action))
        return;
    if (m_moving ? caption_mouse(m_moving, screen, action)
                 : !capture && caption_mouse(window_at(screen), screen, action))
        return;
    Window* target = capture ? capture : window_at(screen);
    if (!target)
        return;
    int bar_index = -1;
    if (!capture && action == MouseAction::LeftDown && !blocked(target) &&
        menu_bar_hit(target->top_level(), screen, bar_index)) {
        // A hit on the bar outside any item still consumes the click.
        if (bar_index >= 0)
            m_routed.push_back(Message{.window = target->top_level(), .kind = MessageKind::None, .id = bar_index,
                         .code = kOpenMenuBar});
        return;
    }
    // A click on a blocked window beeps and brings the modal dialog forward. Every other event for
    // it is dropped.
    if (!capture && blocked(target)) {
        if (action == MouseAction::LeftDown || action == MouseAction::RightDown) {
            platform::beep();
            bring_modal_forward();
        }
        return;
    }
    if ((action == MouseAction::LeftDown || action == MouseAction::RightDown) && !capture)
        activate(target->top_level());
    post_mouse(target, screen, action, modifiers, time);
}

void WindowSystem::activate(Window* top) {
    // Popups, and top-levels disabled by a modal dialog, never become active.
    if (!top || (top->style() & StylePopup) || !top->is_enabled())
        return;
    if (!m_tops.empty() && m_tops.back() != top) {
        raise(top);
        m_backend->top_level_raised(*top);
        mark_dirty(*top);
    }
    // When focus lies outside this top-level, focus moves to the top-level itself. Both the old
    // and the new top-level are marked for redraw.
    if (!focus || focus->top_level() != top) {
        if (focus)
            mark_dirty(*focus->top_level());
        set_focus(top);
        mark_dirty(*top);
    }
}

void WindowSystem::post_mouse(Window* target, Point screen, MouseAction action, unsigned modifiers,
                              std::uint32_t now) {
    Point p = target->screen_to_client(screen);
    // Clicks in a menu bar belong to the back-end's menu tracking, not the client.
    if (action == MouseAction::MiddleDown || action == MouseAction::MiddleUp)
        return;
    // One notch to the window under the pointer (or the captor); windows
    // that do not scroll ignore it. Focus, hover and double clicks stay as they are.
    if (action == MouseAction::WheelUp || action == MouseAction::WheelDown) {
        // The wheel message carries +1 for up and -1 for down, with the tracked Shift and Control
        // state merged into the modifiers.
        m_routed.push_back(Message{.window = target, .kind = MessageKind::MouseWheel, .x = p.x, .y = p.y,
                                   .code = action == MouseAction::WheelUp ? 1 : -1,
                                   .modifiers = modifiers | m_modifiers, .time = now});
        return;
    }
    Message m{.window = target, .kind = kind_of(action), .x = p.x, .y = p.y, .modifiers = modifiers};
    bool down = action == MouseAction::LeftDown || action == MouseAction::RightDown;
    if (down) {
        // A double click needs a window with StyleDoubleClicks, the same button on the same
        // window, within double_click_time ticks, and within 4 pixels on each axis. The unsigned
        // subtraction stays correct when the tick counter wraps.
        bool dbl = (target->style() & StyleDoubleClicks) && m_last_down_window == target &&
                   m_last_down == action && now - m_last_down_time <= std::uint32_t(double_click_time()) &&
                   std::abs(screen.x - m_last_down_pos.x) <= 4 && std::abs(screen.y - m_last_down_pos.y) <= 4;
        if (dbl) {
            m.kind = action == MouseAction::LeftDown ? MessageKind::LeftDoubleClick : MessageKind::RightDoubleClick;
            // Clearing the last window makes a third click start a new pair instead of forming
            // another double click.
            m_last_down_window = nullptr;
        } else {
            m_last_down_window = target;
            m_last_down = action;
            m_last_down_time = now;
            m_last_down_pos = screen;
        }
    }
    if (action == MouseAction::Move) {
        // Moving onto another window sends the previous hover window an internal kMouseLeave
        // message, and hover timing restarts for the new one.
        if (m_hover && m_hover != target && alive(m_hover))
            m_routed.push_back(Message{.window = m_hover, .kind = MessageKind::None, .code = kMouseLeave, .time = now});
        m_hover = target;
        m_hover_time = now;
        m_hover_pending = true;
        if (!target->cursor().is_null())
            m_backend->set_cursor_shape(cursor = target->cursor());
    }
    m.time = now;
    m_routed.push_back(m);
}

// F10 opens the first menu of the bar, Alt with a letter the menu it marks.
bool WindowSystem::menu_key(int key) {
    // The key goes to the top-level with focus, or to the active window. Alt is required for
    // letters but not for F10.
    Window* top = focus && alive(focus) ? focus->top_level() : active();
    if (!top || !top->menu() || !top->is_enabled() || (key != vk::function_key(10) && !m_alt))
        return false;
    int index = key == vk::function_key(10) ? 0 : -1;
    const auto& items = top->menu()->items();
    // The first menu title whose letter after '&' matches wins. Example: titles "&File" and
    // "&Edit" with Alt+E give index 1.
    for (size_t i = 0; index < 0 && i < items.size(); ++i) {
        auto amp = items[i].text.find('&');
        if (amp != std::string::npos && amp + 1 < items[i].text.size() &&
            vk::letter(char(std::tolower(static_cast<unsigned char>(items[i].text[amp + 1])))) == key)
            index = int(i);
    }
    if (index < 0)
        return false;
    m_routed.push_back(Message{.window = top, .kind = MessageKind::None, .id = index, .code = kOpenMenuBar});
    return true;
}

// Our own caption: the close box sends Close, dragging moves the window.
bool WindowSystem::caption_mouse(Window* w, Point screen, MouseAction action) {
    // While a window is being moved, each event translates the rect from the start of the drag by
    // the total pointer offset. LeftUp ends the move.
    if (m_moving) {
        if (action == MouseAction::Move) {
            Rect r = m_move_rect.translated(screen.x - m_move_from.x, screen.y - m_move_from.y);
            m_moving->move(r);
        } else if (action == MouseAction::LeftUp) {
            m_moving = nullptr;
        }
        return true;
    }
    if (!w)
        return false;
    Window* top = w->top_level();
    int cap = top->caption_height();
    Point p{screen.x - top->rect().left, screen.y - top->rect().top};
    // The hit area runs from the top of the window through the top frame and the caption.
    if (cap == 0 || p.y >= top->frame_width() + cap || p.y < 0)
        return false;
    // A window behind a modal dialog does not move or close.
    if (blocked(top)) {
        if (action == MouseAction::LeftDown) {
            platform::beep();
            bring_modal_forward();
        }
        return true;
    }
    // After activation, a click on a caption box is handled as that box. Anywhere else, it starts
    // a move unless the window is maximized. Every event over the caption returns true, so none
    // reaches the client.
    if (action == MouseAction::LeftDown) {
        activate(top);
        if (!caption_box(top, p) && top->show_state() != ShowState::Maximized) {
            m_moving = top;
            m_move_from = screen;
            m_move_rect = top->rect();
        }
    }
    return true;
}

void WindowSystem::route_key(bool down, int vk, char32_t ch, unsigned modifiers) {
    // Shift and Control are tracked from their own key events and merged into every key and wheel
    // message. Alt is kept separately for menu_key.
    if (vk == vk::Shift)
        m_modifiers = down ? (m_modifiers | ModShift) : (m_modifiers & ~ModShift);
    if (vk == vk::Control)
        m_modifiers = down ? (m_modifiers | ModControl) : (m_modifiers & ~ModControl);
    if (vk == vk::Alt)
        m_alt = down;
    // A grab sees keys first, and menu keys are checked only on key down.
    if (m_grab && m_grab->key(vk, down))
        return;
    if (down && menu_key(vk))
        return;
    Window* target = focus && alive(focus) ? focus : active();
    // Keys for a top-level behind a modal dialog are dropped without a beep. Only key-down
    // messages carry the character.
    if (!target || blocked(target->top_level()))
        return;
    m_routed.push_back(Message{.window = target, .kind = down ? MessageKind::KeyDown : MessageKind::KeyUp,
                               .id = vk, .modifiers = modifiers | m_modifiers, .character = down ? ch : 0,
                               .time = m_backend->tick_count()});
}

} // namespace platform
