// The message queue: post, get, peek, translate, dispatch; paint comes last.
#include "platform/queue.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/painter.h"
#include "menu_tracker.h"
#include "window_system.h"

namespace platform {

// Defined elsewhere; dispatch hands it each message for a live window, other than the two
// menu-opening ones, before the window's handler, and a true result ends dispatch with 0.
bool dialog_key(Message& m); // dialog.cpp

void WindowSystem::post(Message m) {
    // Messages for windows already destroyed are dropped at once; messages with no window, such as
    // Quit, always go in.
    if (m.window && !alive(m.window))
        return;
    m.time = m_backend->tick_count();
    m_queue.push_back(m);
}

void WindowSystem::drop_messages_for(const Window* w) {
    std::erase_if(m_queue, [w](const Message& m) { return m.window == w; });
}

namespace {
// Depth-first search in which a hidden or minimised window hides its whole subtree, and an invalid
// window is returned before its children, so a parent paints before them.
Window* first_invalid(Window* w) {
    if (!w->is_visible())
        return nullptr;
    if (w->needs_paint())
        return w;
    for (Window* c : w->children())
        if (Window* f = first_invalid(c))
            return f;
    return nullptr;
}
} // namespace

// Paint is never queued; one is made here for the first invalid window found, scanning top-levels
// bottom to top. While that window stays invalid, each call makes the same Paint again.
bool WindowSystem::synthesize_paint(Message& m) {
    for (Window* top : m_tops)
        if (Window* w = first_invalid(top)) {
            m = Message{.window = w, .kind = MessageKind::Paint, .time = m_backend->tick_count()};
            return true;
        }
    return false;
}

bool WindowSystem::take(Message& m, bool remove) {
    // Windows destroyed during a dispatch are freed only here and only at dispatch depth 0, so no
    // handler still on the stack holds a freed pointer.
    free_graveyard();
    m_backend->poll();
    resolve_front();
    // Queued messages come first, then synthesized paint, then hover, so painting and hover wait
    // until all input is handled.
    if (!m_queue.empty()) {
        m = m_queue.front();
        if (remove)
            m_queue.pop_front();
        return true;
    }
    if (synthesize_paint(m))
        return true;
    // The unsigned subtraction stays right when the tick counter wraps. Clearing the pending flag
    // makes the hover fire once.
    if (m_hover_pending && m_hover && m_backend->tick_count() - m_hover_time >= std::uint32_t(kHoverDelayMs)) {
        m_hover_pending = false;
        m = Message{.window = m_hover, .kind = MessageKind::None, .code = kMouseHover};
        if (remove)
            return true;
        // When only peeking, the hover is queued because its pending flag is already cleared;
        // otherwise it would be lost, and the next take returns it.
        m_queue.push_back(m);
        return true;
    }
    // Presenting happens only once nothing is left to do, so many paints are shown in one flush.
    flush();
    return false;
}

bool WindowSystem::pending() {
    m_backend->poll();
    resolve_front();
    Message m;
    // Hover is not counted here, so pending() can be false while take() would still return a
    // hover.
    return !m_queue.empty() || synthesize_paint(m);
}

bool WindowSystem::wait_for_input(int timeout_ms) {
    show_system_notices();
    flush();
    if (m_hover_pending && m_hover && m_backend->kind() != BackendKind::Headless) {
        // Shortens the wait so the loop wakes when the hover delay ends. Example: 480 ms elapsed
        // gives left 20, and an infinite wait (-1) becomes 20 ms; 600 ms elapsed gives -100,
        // raised to 1.
        int left = kHoverDelayMs - int(m_backend->tick_count() - m_hover_time);
        left = std::max(left, 1);
        if (timeout_ms < 0 || left < timeout_ms)
            timeout_ms = left;
    }
    return m_backend->wait(timeout_ms);
}

std::intptr_t WindowSystem::dispatch(Message& m) {
    Window* w = m.window;
    if (!w || !alive(w))
        return 0;
    if (m.kind == MessageKind::None && m.code == kOpenMenuBar) {
        track_menu_bar(w, m.id);
        return 0;
    }
    if (m.kind == MessageKind::None && m.code == kOpenSystemMenu) {
        system_menu(w);
        return 0;
    }
    if (dialog_key(m))
        return 0;
    // The depth keeps free_graveyard from freeing windows that this handler, or one that sent to
    // it, destroys.
    ++m_depth;
    if (m.kind == MessageKind::Paint && w->m_erase) {
        Bitmap& s = w->surface();
        s.fill(w->m_background.to_pixel());
    }
    std::intptr_t r = w->m_handler ? w->m_handler(*w, m) : w->on_message(m);
    // Checked again because the handler may have destroyed the window; otherwise it is marked
    // painted and its top-level is queued for presenting.
    if (m.kind == MessageKind::Paint && alive(w)) {
        w->m_invalid = false;
        mark_dirty(*w);
    }
    --m_depth;
    return r;
}

void post(Window* window, Message message) {
    message.window = window;
    ws().post(message);
}

void post(Window* window, MessageKind kind, int id, int code) {
    ws().post(Message{.window = window, .kind = kind, .id = id, .code = code});
}

void post_quit(int exit_code) { ws().post(Message{.kind = MessageKind::Quit, .id = exit_code}); }

bool peek(Message& message, PeekMode mode) { return ws().take(message, mode == PeekMode::Remove); }

bool has_pending() { return ws().pending(); }

// Returns false on Quit and leaves the Quit in message, so its id becomes the loop's exit code.
bool get(Message& message) {
    auto& s = ws();
    while (!s.take(message, true)) {
        if (!s.wait_for_input(-1)) {
            // Nothing can ever arrive: end the loop rather than hang.
            message = Message{.kind = MessageKind::Quit, .id = -1};
            return false;
        }
    }
    return message.kind != MessageKind::Quit;
}

// The Char goes behind whatever is already queued, so it arrives after earlier input, not straight
// after its KeyDown.
void translate(const Message& m) {
    if (m.kind != MessageKind::KeyDown || m.character == 0)
        return;
    Message c = m;
    c.kind = MessageKind::Char;
    c.id = static_cast<int>(m.character);
    ws().post(c);
}

std::intptr_t dispatch(Message& message) { return ws().dispatch(message); }

int run_message_loop() {
    Message m;
    while (get(m)) {
        translate(m);
        dispatch(m);
    }
    // The id of the final Quit: the value given to post_quit, or -1 when waiting failed.
    return m.id;
}

// Only waits, and only when nothing is pending; it takes no message.
void wait_message(int timeout_ms) {
    auto& s = ws();
    if (!s.pending())
        s.wait_for_input(timeout_ms);
}

} // namespace platform
