// Under a real X server: two top-levels shown, and one of them moved twice,
// before the program reads a single event. The event handling must settle
// (no focus or geometry ping-pong between stale notices) with the last
// shown window active and the last requested rectangle kept, and no more
// moves reported once it is quiet.
// Exits 77 when the x11 back-end is not available.
#include <cstdio>

#include "platform/desktop.h"
#include "platform/queue.h"
#include "platform/window.h"

using namespace platform;

namespace {

int g_moves = 0;

Window* top_level(const char* title, Rect rect, Window* owner) {
    WindowDesc d;
    d.title = title;
    d.rect = rect;
    d.style = StyleCaption;
    d.parent = owner;
    d.handler = [](Window& w, Message& m) {
        if (m.kind == MessageKind::Move || m.kind == MessageKind::Size)
            ++g_moves;
        return w.default_handler(m);
    };
    Window* w = create_window(d);
    if (w)
        w->show(ShowState::Normal);
    return w;
}

void pump(int rounds) {
    Message m;
    for (int i = 0; i < rounds; ++i) {
        while (peek(m, PeekMode::Remove)) {
            translate(m);
            dispatch(m);
        }
        wait_message(20);
    }
}

} // namespace

int main() {
    if (!init("x11_two_windows") || backend() != BackendKind::X11) {
        std::puts("x11_two_windows: no x11 back-end, skipped");
        return 77;
    }
    Window* main_window = top_level("main", Rect::from_xywh(20, 20, 300, 150), nullptr);
    Window* dialog = top_level("dialog", Rect::from_xywh(200, 200, 250, 120), main_window);
    if (!main_window || !dialog)
        return 1;
    const Rect last = Rect::from_xywh(240, 260, 280, 140);
    dialog->move(Rect::from_xywh(100, 100, 200, 100));
    dialog->move(last);
    pump(25);
    g_moves = 0;
    pump(10);
    int failures = 0;
    if (g_moves) {
        std::printf("x11_two_windows: %d moves reported after the windows settled\n", g_moves);
        ++failures;
    }
    if (!focus() || focus()->top_level() != dialog) {
        std::puts("x11_two_windows: the dialog is not the active window");
        ++failures;
    }
    if (dialog->rect() != last) {
        Rect r = dialog->rect();
        std::printf("x11_two_windows: dialog at %d,%d %dx%d instead of its last rectangle\n", r.left, r.top,
                    r.width(), r.height());
        ++failures;
    }
    std::puts(failures ? "x11_two_windows: FAILED" : "x11_two_windows: ok");
    return failures ? 1 : 0;
}
