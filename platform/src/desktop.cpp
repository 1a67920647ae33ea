// Start-up of the layer and the desktop's clock, screen and bell.
#include "platform/desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless.h"
#include "platform/message_box.h"
#include "platform/notices.h"
#include "platform/startup.h"
#include "window_system.h"

namespace platform {

bool init(const std::string& program_name) {
    auto& s = WindowSystem::instance();
    static bool starting = false;
    if (WindowSystem::started() || starting)
        return true;
    starting = true;
    run_startup_tasks();
    const char* want = std::getenv("GELVO_PLATFORM");
    const bool headless_wanted = want && std::strcmp(want, "headless") == 0;
    std::unique_ptr<Backend> b;
    if (!headless_wanted)
        b = make_x11_backend();
    const bool display_missing = !b && !headless_wanted;
    if (display_missing && !program_name.empty()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: can't open the display %s\n", program_name.c_str(),
                     display && *display ? display : "(DISPLAY is not set)");
    }
    // The headless back-end stands in either way, so that callers that go on
    // (e.g. to print their own advice) find a working layer.
    if (!b) {
        b = make_headless_backend();
        // Tests of the title bar and border we draw when no window manager runs.
        const char* frames = std::getenv("GELVO_HEADLESS_FRAMES");
        s.decorate = frames && std::strcmp(frames, "1") == 0;
    }
    s.set_backend(std::move(b));
    starting = false;
    return !display_missing;
}

void shutdown() {
    if (WindowSystem::started())
        ws().reset();
}

BackendKind backend() { return ws().backend().kind(); }
Size screen_size() { return ws().backend().screen_size(); }
Rect work_area() { return ws().backend().work_area(); }

Rect on_screen(Rect outer) {
    const Rect wa = work_area();
    const int w = std::min(outer.width(), wa.width()), h = std::min(outer.height(), wa.height());
    const int x = std::clamp(outer.left, wa.left, wa.right - w), y = std::clamp(outer.top, wa.top, wa.bottom - h);
    return Rect::from_xywh(x, y, w, h);
}
int screen_depth() { return ws().backend().screen_depth(); }
std::uint32_t tick_count() { return ws().backend().tick_count(); }

int double_click_time() {
    if (const char* v = std::getenv("GELVO_DOUBLE_CLICK_MS"); v && std::atoi(v) > 0)
        return std::atoi(v);
    return 500;
}

void beep() {
    if (backend() == BackendKind::Headless)
        headless::Script::get().record(headless::EventKind::Beep, "");
    ws().backend().beep();
}

void show_system_notices() {
    static bool showing = false;
    if (showing || !WindowSystem::started())
        return;
    showing = true;
    for (const std::string& text : take_system_notices()) {
        if (backend() == BackendKind::Headless)
            headless::Script::get().record(headless::EventKind::Notice, text);
        else
            message_box(nullptr, text, "Aviso", Buttons::Ok, Icon::Warning);
    }
    showing = false;
}

bool no_wait() {
    const char* v = std::getenv("GELVO_NO_WAIT");
    return v && *v && std::strcmp(v, "0") != 0;
}

void sleep_ms(int ms) {
    if (ms <= 0)
        return;
    // The headless clock moves on without sleeping; real waits are skipped in tests.
    if (no_wait() && backend() != BackendKind::Headless)
        return;
    ws().backend().sleep(ms);
}

} // namespace platform
