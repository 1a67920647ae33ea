// Our own window frame under a desktop without a window manager: dragging
// the border resizes (with Sizing messages the program may correct), the
// title-bar boxes minimise, maximise and close, the icon opens the system menu.
#include <algorithm>

#include "platform/desktop.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "menu_tracker.h"
#include "window_system.h"

namespace platform {

namespace {

// The same reach applies at both ends of every edge. kMinWidth limits width while sizing, and the
// height limit of 40 is written inline in sized.
constexpr int kCorner = 16; // how far along an edge a corner reaches
constexpr int kMinWidth = 120;

// These ids label the system menu items, and the value track_system_menu returns is compared with
// them.
enum SystemCommand { CmdRestore = 0xF120, CmdMinimize = 0xF020, CmdMaximize = 0xF030, CmdClose = 0xF060 };

// The edge of a sizable top-level's border under p (outer coordinates), or 0.
int edge_at(const Window& top, Point p) {
    // Only a sizable window with a caption in the Normal state has sizing edges. p is relative to
    // the window's outer rect.
    const int f = top.frame_width(), w = top.rect().width(), h = top.rect().height();
    if (!(top.style() & StyleSizable) || top.caption_height() == 0 || top.show_state() != ShowState::Normal)
        return 0;
    // Example with width 400 and f = 4: (200, 2) is on the top edge with x in the middle, so the
    // result is Top. (10, 2) has x < 16, so it is TopLeft. (2, 10) on the left edge has y < 16, so
    // it is also TopLeft.
    const bool on_left = p.x < f, on_right = p.x >= w - f, on_top = p.y < f, on_bottom = p.y >= h - f;
    if (!on_left && !on_right && !on_top && !on_bottom)
        return 0;
    // Along an edge, the last pixels before a corner belong to the corner.
    const bool across = on_top || on_bottom, along = on_left || on_right;
    const bool left = on_left || (across && p.x < kCorner), right = on_right || (across && p.x >= w - kCorner);
    const bool upper = on_top || (along && p.y < kCorner), lower = on_bottom || (along && p.y >= h - kCorner);
    using E = SizingEdge;
    if (upper)
        return int(left ? E::TopLeft : right ? E::TopRight : E::Top);
    if (lower)
        return int(left ? E::BottomLeft : right ? E::BottomRight : E::Bottom);
    // If neither upper nor lower holds, on_left or on_right must be true, so a side edge is
    // returned.
    return int(left ? E::Left : E::Right);
}

// Moves only the sides named by edge, keeping width at least kMinWidth and height at least 40.
// Example: left 100, right 400, Left edge with delta.x +250 gives left = min(350, 280) = 280.
Rect sized(Rect r, int edge, Point delta) {
    using E = SizingEdge;
    const E e = E(edge);
    if (e == E::Left || e == E::TopLeft || e == E::BottomLeft)
        r.left = std::min(r.left + delta.x, r.right - kMinWidth);
    if (e == E::Right || e == E::TopRight || e == E::BottomRight)
        r.right = std::max(r.right + delta.x, r.left + kMinWidth);
    if (e == E::Top || e == E::TopLeft || e == E::TopRight)
        r.top = std::min(r.top + delta.y, r.bottom - 40);
    if (e == E::Bottom || e == E::BottomLeft || e == E::BottomRight)
        r.bottom = std::max(r.bottom + delta.y, r.top + 40);
    return r;
}

const char* command_text(int id) {
    const bool english = box_language() == BoxLanguage::English;
    switch (id) {
    case CmdRestore: return english ? "&Restore" : "&Restaurar";
    case CmdMinimize: return english ? "Mi&nimize" : "Mi&nimizar";
    case CmdMaximize: return english ? "Ma&ximize" : "Ma&ximizar";
    // Any id other than the first three gets the Close text.
    default: return english ? "&Close\tAlt+F4" : "&Cerrar\tAlt+F4";
    }
}

} // namespace

bool WindowSystem::frame_mouse(Window* w, Point screen, MouseAction action) {
    // While sizing, each move starts from the rect at the start of the drag plus the total pointer
    // offset. The handler can change r through the pointer in the Sizing message, and the window
    // moves only if it is still alive and r differs. Every mouse event is consumed until LeftUp.
    if (m_sizing) {
        if (action == MouseAction::Move) {
            Rect r = sized(m_move_rect, m_size_edge, {screen.x - m_move_from.x, screen.y - m_move_from.y});
            m_sizing->send(Message{.window = m_sizing, .kind = MessageKind::Sizing, .id = m_size_edge, .rect = &r});
            if (alive(m_sizing) && r != m_sizing->rect())
                m_sizing->move(r);
        } else if (action == MouseAction::LeftUp) {
            m_sizing = nullptr;
        }
        return true;
    }
    // Sizing starts only on a LeftDown without capture, over a border edge of an enabled
    // top-level.
    if (!w || capture || action != MouseAction::LeftDown)
        return false;
    Window* top = w->top_level();
    const int edge = edge_at(*top, {screen.x - top->rect().left, screen.y - top->rect().top});
    if (!edge || !top->is_enabled())
        return false;
    activate(top);
    m_sizing = top;
    m_size_edge = edge;
    m_move_from = screen;
    m_move_rect = top->rect();
    return true;
}

// The caption's boxes; true when p was on one of them.
bool WindowSystem::caption_box(Window* top, Point p) {
    // p is relative to the outer rect. A box that is disabled by state or style still returns
    // true, so the click cannot start a caption drag.
    if (caption_box_rect(*top, CaptionBox::Close).contains(p)) {
        if (top->is_enabled())
            m_routed.push_back(Message{.window = top, .kind = MessageKind::Close});
        return true;
    }
    if (caption_box_rect(*top, CaptionBox::Maximize).contains(p)) {
        if (top->style() & StyleMaximizeBox)
            top->show(top->show_state() == ShowState::Maximized ? ShowState::Normal : ShowState::Maximized);
        return true;
    }
    if (caption_box_rect(*top, CaptionBox::Minimize).contains(p)) {
        if (top->style() & StyleMinimizeBox)
            top->show(ShowState::Minimized);
        return true;
    }
    if (caption_icon_rect(*top).contains(p)) {
        m_routed.push_back(Message{.window = top, .kind = MessageKind::None, .code = kOpenSystemMenu});
        return true;
    }
    return false;
}

void WindowSystem::system_menu(Window* top) {
    Menu menu;
    const bool maximized = top->show_state() == ShowState::Maximized;
    // Restore is enabled only when maximized. Maximize is grayed when already maximized. A window
    // without either box gets only Close.
    const bool sizes = top->style() & (StyleMinimizeBox | StyleMaximizeBox);
    if (sizes) {
        const unsigned grayed = MenuGrayed;
        menu.append(CmdRestore, command_text(CmdRestore), maximized ? 0u : grayed);
        menu.append(CmdMinimize, command_text(CmdMinimize), top->style() & StyleMinimizeBox ? 0u : grayed);
        menu.append(CmdMaximize, command_text(CmdMaximize),
                    (top->style() & StyleMaximizeBox) && !maximized ? 0u : grayed);
        menu.append_separator();
    }
    menu.append(CmdClose, command_text(CmdClose));
    const Rect icon = caption_icon_rect(*top);
    // The menu opens just below the caption icon, in screen coordinates. The alive check keeps a
    // window destroyed during tracking from being used.
    const int chosen = track_system_menu(menu, top, {top->rect().left + icon.left, top->rect().top + icon.bottom + 1});
    if (!alive(top))
        return;
    switch (chosen) {
    case CmdRestore: top->show(ShowState::Normal); break;
    case CmdMinimize: top->show(ShowState::Minimized); break;
    case CmdMaximize: top->show(ShowState::Maximized); break;
    // Close is posted, so the window handles it like a click on the close box.
    case CmdClose: post(Message{.window = top, .kind = MessageKind::Close}); break;
    default: break;
    }
}

} // namespace platform
