// The thin interface every back-end implements.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/bitmap.h"
#include "platform/cursor.h"
#include "platform/desktop.h"
#include "platform/window.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendKind kind() const = 0;

    // Top-level windows (children live only in our own objects).
    virtual void top_level_created(Window&) {}
    virtual void top_level_destroyed(Window&) {}
    virtual void top_level_shown(Window&) {}
    virtual void top_level_raised(Window&) {}
    virtual void top_level_geometry(Window&) {} // rect or title changed by the program
    virtual void top_level_icon(Window&) {}
    virtual void present(Window& top, const Bitmap& frame) = 0;

    // Reads native events into the queue without waiting.
    virtual void poll() {}
    // Waits for native events (timeout -1: for good). Returns false when
    // nothing can ever arrive (the caller then gives up the wait loudly).
    virtual bool wait(int timeout_ms) = 0;

    virtual Size screen_size() const { return {1024, 768}; }
    virtual Rect work_area() const { return {0, 0, 1024, 768}; }
    virtual int screen_depth() const { return 24; }
    virtual std::uint32_t tick_count() = 0;
    virtual void sleep(int ms) = 0;
    virtual void beep() {}

    virtual void set_cursor_shape(Cursor) {}
    virtual void set_cursor_visible(bool) {}
    virtual Point cursor_pos() const = 0;
    virtual void set_cursor_pos(Point screen) = 0;
    virtual void clip_changed(std::optional<Rect>) {}
    virtual void capture_changed(Window*) {}
    virtual void focus_changed(Window*) {}
};

std::unique_ptr<Backend> make_headless_backend();
std::unique_ptr<Backend> make_x11_backend(); // null when no display opens

} // namespace platform
