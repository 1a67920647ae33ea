// Window objects: geometry, visibility, painting state, default handling.
#include "platform/window.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/menu.h"
#include "platform/painter.h"
#include "platform/queue.h"
#include "menu_layout.h"
#include "window_system.h"

namespace platform {

// StyleChild decides the role of desc.parent: a parent places the window inside its client area,
// while an owner only ties a top-level to it. The window is not registered until
// WindowSystem::create takes it.
Window::Window(const WindowDesc& desc)
    : m_id(desc.id), m_style(desc.style), m_text(desc.title), m_rect(desc.rect),
      m_enabled((desc.style & StyleDisabled) == 0), m_erase(desc.erase_background),
      m_background(desc.background), m_handler(desc.handler), m_surface(std::make_unique<Bitmap>()),
      m_cursor(desc.cursor) {
    if (desc.style & StyleChild)
        m_parent = desc.parent;
    else
        m_owner = desc.parent;
}

Window::~Window() = default;

// Follows parents only, not owners, so an owned dialog is its own top level.
Window* Window::top_level() {
    Window* w = this;
    while (w->m_parent)
        w = w->m_parent;
    return w;
}

Window* Window::child_by_id(int id) const {
    for (Window* c : m_children)
        if (c->m_id == id)
            return c;
    return nullptr;
}

void Window::set_icon(Bitmap icon) {
    // Ignored on child windows and for icons not in Bgra32; an empty icon clears the current one.
    if (is_child() || (!icon.empty() && icon.format() != PixelFormat::Bgra32))
        return;
    m_icon = icon.empty() ? nullptr : std::make_unique<Bitmap>(std::move(icon));
    if (WindowSystem::started())
        ws().backend().top_level_icon(*this);
    invalidate();
}

void Window::set_text(std::string text) {
    m_text = std::move(text);
    if (!is_child() && WindowSystem::started())
        ws().backend().top_level_geometry(*this);
    invalidate();
}

namespace {
// Only non-child, non-popup windows with a caption or dialog frame get our own frame, and only
// while the layer is started with decorate on.
bool decorated(unsigned style) {
    return (style & StyleChild) == 0 && (style & StylePopup) == 0 &&
           (style & (StyleCaption | StyleDialogFrame)) != 0 && WindowSystem::started() && ws().decorate;
}

// Example: StyleBorder with StyleClientEdge gives 1 + 2 = 3 pixels; a decorated window always gets
// 3.
int frame_of(unsigned style) {
    if (decorated(style))
        return 3;
    int w = 0;
    if (style & StyleBorder)
        w += 1;
    if (style & StyleClientEdge)
        w += 2;
    return w;
}

int caption_of(unsigned style) { return decorated(style) ? kCaptionHeight : 0; }
} // namespace

int Window::frame_width() const { return frame_of(m_style); }
int Window::caption_height() const { return caption_of(m_style); }
int Window::menu_bar_height() const { return is_child() ? 0 : menu_bar_height_of(*this); }

// Offset of the client area inside the outer rect. Example: decorated, no menu: {3, 3 + 18} = {3,
// 21}.
Point Window::client_origin() const {
    int f = frame_width();
    return {f, f + caption_height() + menu_bar_height()};
}

// Inverse of client_origin for a style that has no window yet. Example: decorated, no menu, client
// {0,0,100,50} gives {-3,-21,103,53}.
Rect Window::outer_rect_for(unsigned style, Rect client, bool with_menu) {
    int f = frame_of(style);
    int top = f + caption_of(style) + (with_menu && !(style & StyleChild) ? menu_bar_height_px() : 0);
    return {client.left - f, client.top - top, client.right + f, client.bottom + f};
}

Size Window::client_size() const {
    int f = frame_width();
    Point o = client_origin();
    // Clamped at 0 so a rect smaller than its frame gives an empty client area, not a negative
    // one.
    return {std::max(0, m_rect.width() - 2 * f), std::max(0, m_rect.height() - o.y - f)};
}

// A child's m_rect is in its parent's client coordinates; client_to_screen climbs the parent chain
// to turn it into screen coordinates.
Rect Window::screen_rect() const {
    if (!m_parent)
        return m_rect;
    Point o = m_parent->client_to_screen({m_rect.left, m_rect.top});
    return Rect::from_xywh(o.x, o.y, m_rect.width(), m_rect.height());
}

Point Window::client_to_screen(Point p) const {
    Rect r = screen_rect();
    Point o = client_origin();
    return {p.x + r.left + o.x, p.y + r.top + o.y};
}

Point Window::screen_to_client(Point p) const {
    Point o = client_to_screen({0, 0});
    return {p.x - o.x, p.y - o.y};
}

void Window::move(Rect rect) {
    bool moved = rect.left != m_rect.left || rect.top != m_rect.top;
    bool sized = rect.width() != m_rect.width() || rect.height() != m_rect.height();
    m_rect = rect;
    if (!is_child() && WindowSystem::started())
        ws().backend().top_level_geometry(*this);
    // A new size means a new surface and a Size message carrying the client size; Move carries the
    // outer rect's left and top.
    if (sized) {
        ws().resize_surface(*this);
        Size s = client_size();
        Message m{.window = this, .kind = MessageKind::Size, .x = s.width, .y = s.height};
        m.code = static_cast<int>(m_show == ShowState::Maximized ? SizeKind::Maximized : SizeKind::Restored);
        send(m);
    }
    if (moved)
        send(Message{.window = this, .kind = MessageKind::Move, .x = rect.left, .y = rect.top});
    // The parent repaints because the area the child left must be redrawn.
    if (m_parent)
        m_parent->invalidate();
    invalidate();
}

void Window::show(ShowState state) {
    if (state == m_show)
        return;
    ShowState old = m_show;
    // The rect is saved, and m_show is set before the move, so the Size message sent by move
    // reports Maximized.
    if (!is_child() && state == ShowState::Maximized && old != ShowState::Maximized) {
        m_restore_rect = m_rect;
        m_show = state;
        move(ws().backend().work_area());
    } else if (!is_child() && old == ShowState::Maximized && state == ShowState::Normal && !m_restore_rect.empty()) {
        m_show = state;
        move(m_restore_rect);
    }
    m_show = state;
    if (state == ShowState::Minimized) {
        send(Message{.window = this, .kind = MessageKind::Size, .code = static_cast<int>(SizeKind::Minimized)});
    } else if (old == ShowState::Minimized && state != ShowState::Hide) {
        Size s = client_size();
        send(Message{.window = this, .kind = MessageKind::Size, .x = s.width, .y = s.height,
                     .code = static_cast<int>(state == ShowState::Maximized ? SizeKind::Maximized : SizeKind::Restored)});
    }
    send(Message{.window = this, .kind = MessageKind::Show, .id = state == ShowState::Hide ? 0 : 1});
    if (!is_child()) {
        if (state != ShowState::Hide)
            ws().raise(this);
        ws().backend().top_level_shown(*this);
        // A shown top-level takes the focus only when nothing has it, and a popup never does.
        if (state != ShowState::Hide && !ws().focus && !(m_style & StylePopup))
            set_focus(this);
    } else if (m_parent) {
        m_parent->invalidate();
    }
    invalidate();
}

// Visible only when neither this window nor any ancestor is hidden or minimised.
bool Window::is_visible() const {
    for (const Window* w = this; w; w = w->m_parent)
        if (w->m_show == ShowState::Hide || w->m_show == ShowState::Minimized)
            return false;
    return true;
}

void Window::set_enabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Disabling the focused window leaves no window with the focus.
    if (!enabled && ws().focus && (ws().focus == this || (ws().focus->top_level() == this && is_child())))
        set_focus(nullptr);
    invalidate();
}

// The surface is made on first use when the window still has none.
Bitmap& Window::surface() {
    if (m_surface->empty())
        ws().resize_surface(*this);
    return *m_surface;
}

// Only marks the window; the paint comes later from take, or at once from update.
void Window::invalidate() {
    m_invalid = true;
}

// Paints now through dispatch, without going through the queue.
void Window::update() {
    if (!m_invalid || !is_visible())
        return;
    Message m{.window = this, .kind = MessageKind::Paint};
    ws().dispatch(m);
}

void Window::mark_drawn() {
    ws().mark_dirty(*this);
}

// Synchronous: the handler runs before send returns, with the same dead-window and paint handling
// as queued messages.
std::intptr_t Window::send(Message message) {
    message.window = this;
    return ws().dispatch(message);
}

std::intptr_t Window::default_handler(Message& message) { return on_message(message); }

std::intptr_t Window::on_message(Message& m) {
    switch (m.kind) {
    case MessageKind::Close:
        destroy_window(this);
        return 0;
    case MessageKind::Paint:
        paint(surface());
        return 0;
    default:
        return 0;
    }
}

void Window::paint(Bitmap&) {}

// A bar appearing or vanishing moves the client area, so the surface is resized and Size is sent,
// here with no size kind set.
void Window::set_menu(std::unique_ptr<Menu> menu) {
    int before = menu_bar_height();
    m_menu = std::move(menu);
    if (before != menu_bar_height()) {
        ws().resize_surface(*this);
        Size s = client_size();
        send(Message{.window = this, .kind = MessageKind::Size, .x = s.width, .y = s.height});
    }
    ws().mark_dirty(*this);
}

void Window::notify_parent_command(int code) {
    if (!m_parent)
        return;
    Message m{.window = m_parent, .kind = MessageKind::Command, .id = m_id, .code = code, .source = this};
    // Posted, so the parent sees the Command later; notify_parent below instead sends at once and
    // returns the parent's result.
    post(m_parent, m);
}

std::intptr_t Window::notify_parent(Notification& n) {
    if (!m_parent)
        return 0;
    // The notification is filled in with this control's id and pointer before the parent sees it.
    n.control_id = m_id;
    n.control = this;
    Message m{.kind = MessageKind::Notify, .id = m_id, .code = static_cast<int>(n.code), .source = this, .notify = &n};
    return m_parent->send(m);
}

Window* create_window(const WindowDesc& desc) {
    // Null when the parent is dead or the window is destroyed while handling Create.
    return ws().create(desc, std::unique_ptr<Window>(new Window(desc)));
}

void destroy_window(Window* window) {
    if (window && ws().alive(window))
        ws().destroy(window);
}

bool is_window(const Window* window) { return window && WindowSystem::started() && ws().alive(window); }

void set_focus(Window* window) {
    auto& s = ws();
    if (window && !s.alive(window))
        return;
    Window* old = s.focus;
    if (old == window)
        return;
    s.focus = window;
    // Both top-levels are queued for presenting again once the focus has moved.
    if (old && s.alive(old))
        s.mark_dirty(*old->top_level());
    if (window)
        s.mark_dirty(*window->top_level());
    if (old && s.alive(old))
        old->send(Message{.kind = MessageKind::KillFocus, .source = window});
    // SetFocus is sent only if the KillFocus handler did not move the focus somewhere else.
    if (window && s.focus == window)
        window->send(Message{.kind = MessageKind::SetFocus, .source = old});
    s.backend().focus_changed(window);
}

Window* focus() { return ws().focus; }

void set_capture(Window* window) {
    auto& s = ws();
    if (window && !s.alive(window))
        return;
    Window* old = s.capture;
    s.capture = window;
    // Only the window losing capture is told, and only when it is still alive and not taking it
    // back.
    if (old && old != window && s.alive(old))
        old->send(Message{.kind = MessageKind::CaptureChanged, .source = window});
    s.backend().capture_changed(window);
}

void release_capture() { set_capture(nullptr); }
Window* capture() { return ws().capture; }

std::vector<Window*> top_level_windows() { return ws().tops(); }

bool blit_to_window(Window& window, const Bitmap& source, Rect source_rect, Point dst) {
    bool ok = blit(source, source_rect, window.surface(), dst);
    // Drawing goes straight into the surface, so the top-level is marked for the next flush to
    // present.
    window.mark_drawn();
    return ok;
}

bool stretch_to_window(Window& window, const Bitmap& source) {
    bool ok = stretch_blit(source, window.surface(), window.surface().rect());
    window.mark_drawn();
    return ok;
}

Bitmap snapshot(Window* window) {
    if (!is_window(window))
        return {};
    // Composes the whole top-level, even when given a child.
    return ws().compose(*window->top_level());
}

} // namespace platform
