// Window bookkeeping: creation, destruction, z-order and surfaces.
#include "window_system.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/menu.h"
#include "platform/painter.h"

namespace platform {

namespace {
WindowSystem* g_system = nullptr;
}

// Made on first use and never deleted; instance() does not start the back-end, while get() calls
// init when there is none.
WindowSystem& WindowSystem::instance() {
    if (!g_system)
        g_system = new WindowSystem();
    return *g_system;
}

WindowSystem& WindowSystem::get() {
    WindowSystem& s = instance();
    if (!s.m_backend)
        init();
    return s;
}

bool WindowSystem::started() { return g_system && g_system->m_backend; }

void WindowSystem::set_backend(std::unique_ptr<Backend> backend) { m_backend = std::move(backend); }

void WindowSystem::reset() {
    // Destroys from the top down; destroy removes each one from m_tops, so the loop ends.
    while (!m_tops.empty())
        destroy(m_tops.back());
    m_queue.clear();
    m_graveyard.clear();
    focus = capture = nullptr;
    clip.reset();
    cursor_count = 0;
    m_grab = nullptr;
    m_modifiers = 0;
    m_alt = false;
    m_moving = m_sizing = nullptr;
    m_last_down_window = nullptr;
    m_hover = nullptr;
    modal.clear();
}

Window* WindowSystem::create(const WindowDesc& desc, std::unique_ptr<Window> window) {
    Window* w = window.get();
    if (w->m_parent && !alive(w->m_parent))
        return nullptr;
    // Registered before Create is sent, so the handler can already use the window and send
    // messages to it.
    m_owned.push_back(std::move(window));
    m_live.insert(w);
    if (w->m_parent) {
        w->m_parent->m_children.push_back(w);
        // Only children take their show state from StyleHidden here; top-levels are announced to
        // the back-end instead.
        w->m_show = (desc.style & StyleHidden) ? ShowState::Hide : ShowState::Normal;
    } else {
        m_tops.push_back(w);
        m_backend->top_level_created(*w);
    }
    // Sized before Create so the handler can draw at once.
    resize_surface(*w);
    w->send(Message{.kind = MessageKind::Create});
    // The Create handler may have destroyed the window; the object then waits in the graveyard and
    // the caller gets null.
    if (!alive(w))
        return nullptr;
    if (w->m_parent)
        w->m_parent->invalidate();
    return w;
}

void WindowSystem::destroy(Window* w) {
    if (!alive(w) || w->m_destroying)
        return;
    // Marked first so that the recursive destroys below, or a Destroy handler, cannot start this
    // one again.
    w->m_destroying = true;
    w->send(Message{.kind = MessageKind::Destroy});
    // Owned top-levels (dialogs, popups) go with their owner.
    for (Window* t : std::vector<Window*>(m_tops))
        if (t->m_owner == w)
            destroy(t);
    for (Window* c : std::vector<Window*>(w->m_children))
        destroy(c);
    if (auto* g = dynamic_cast<InputGrab*>(w); g && g == m_grab)
        m_grab = nullptr;
    if (focus == w)
        focus = nullptr;
    if (capture == w)
        capture = nullptr;
    if (m_hover == w)
        m_hover = nullptr;
    if (m_last_down_window == w)
        m_last_down_window = nullptr;
    drop_messages_for(w);
    m_dirty.erase(w);
    if (w->m_parent) {
        auto& sib = w->m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
        w->m_parent->invalidate();
    } else {
        m_tops.erase(std::remove(m_tops.begin(), m_tops.end(), w), m_tops.end());
        m_backend->top_level_destroyed(*w);
        // The focus falls to the topmost remaining top-level without any SetFocus message.
        if (focus == nullptr && !m_tops.empty())
            focus = m_tops.back();
    }
    m_live.erase(w);
    auto it = std::find_if(m_owned.begin(), m_owned.end(), [w](auto& p) { return p.get() == w; });
    if (it != m_owned.end()) {
        // Moved to the graveyard, not freed, so pointers used by running handlers stay valid until
        // dispatch depth returns to 0.
        m_graveyard.push_back(std::move(*it));
        m_owned.erase(it);
    }
}

void WindowSystem::free_graveyard() {
    if (m_depth == 0)
        m_graveyard.clear();
}

Window* WindowSystem::owner_top(const Window* w) {
    return w && w->m_owner ? w->m_owner->top_level() : nullptr;
}

// A top-level rises with every window it owns, so owned windows (dialogs,
// boxes) stay above their owner; topmost windows stay above all.
void WindowSystem::raise(Window* top) {
    // Does nothing for a window that is not a top-level.
    if (std::find(m_tops.begin(), m_tops.end(), top) == m_tops.end())
        return;
    auto owned = [top](const Window* t) {
        for (; t; t = owner_top(t))
            if (t == top)
                return true;
        return false;
    };
    // Example: [A, B, D owned by A, T topmost], raise A: first [B, T, A, D], then [B, A, D, T].
    // The partitions are stable, so order is kept within each group.
    std::stable_partition(m_tops.begin(), m_tops.end(), [&](Window* t) { return !owned(t); });
    std::stable_partition(m_tops.begin(), m_tops.end(), [](Window* t) { return !(t->style() & StyleTopmost); });
}

void WindowSystem::bring_modal_forward() {
    // Dialogs already destroyed are dropped from the end until a live one is found.
    while (!modal.empty() && !alive(modal.back()))
        modal.pop_back();
    if (!modal.empty())
        activate(modal.back());
}

void WindowSystem::resize_surface(Window& w) {
    Size s = w.client_size();
    // At least 1x1 even when the client area is empty; the window is marked so it gets repainted.
    w.m_surface->ensure(std::max(1, s.width), std::max(1, s.height), PixelFormat::Bgra32);
    w.m_invalid = true;
}

void WindowSystem::mark_dirty(Window& w) { m_dirty.insert(w.top_level()); }

void WindowSystem::flush() {
    if (m_dirty.empty())
        return;
    // Taken out before presenting, so anything marked during presenting waits for the next flush;
    // the clear puts the moved-from set in a known empty state.
    auto dirty = std::move(m_dirty);
    m_dirty.clear();
    // Minimised windows in our own frames still show the start of their title bar.
    for (Window* top : dirty)
        if (alive(top) && (top->is_visible() || (decorate && top->show_state() == ShowState::Minimized)))
            m_backend->present(*top, compose(*top));
}

Window* WindowSystem::active() const {
    // The topmost visible top-level that is not a popup.
    for (auto it = m_tops.rbegin(); it != m_tops.rend(); ++it)
        if ((*it)->is_visible() && !((*it)->style() & StylePopup))
            return *it;
    return nullptr;
}

} // namespace platform
