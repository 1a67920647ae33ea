// Mouse cursors: standard shapes, program images, visibility, confinement, position.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/forward.h"
#include "platform/geometry.h"

namespace platform {

enum class StandardCursor : std::uint8_t { None, Arrow, Wait, AppStarting, IBeam, Cross, SizeWE, SizeNS };

// A cursor shape: a standard one or a program image (an index into the layer's table).
struct Cursor {
    StandardCursor standard = StandardCursor::None;
    int custom = -1;
    bool is_null() const { return standard == StandardCursor::None && custom < 0; }
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor standard_cursor(StandardCursor shape);

// A cursor from a BGRA image (alpha 0 is transparent) with its hot spot.
Cursor create_cursor(const Bitmap& image, Point hot_spot);

// Shows this shape now (until the pointer moves to a window with another class cursor).
void set_cursor(Cursor cursor);
Cursor current_cursor();

// Counter semantics: hidden while the count is below zero. Returns the new count.
int show_cursor(bool show);

// Confines the pointer to a screen rectangle; nullopt releases it.
void clip_cursor(std::optional<Rect> screen_rect);
std::optional<Rect> cursor_clip();

// Pointer position in screen coordinates.
Point cursor_pos();
void set_cursor_pos(Point screen);

} // namespace platform
