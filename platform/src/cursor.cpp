// Cursor shapes, visibility counter, confinement and position.
#include "platform/cursor.h"

#include "platform/bitmap.h"
#include "window_system.h"

namespace platform {

// Index -1 marks a cursor that uses no created image.
Cursor standard_cursor(StandardCursor shape) { return Cursor{shape, -1}; }

// The image is copied into a shared list and the cursor refers to it by index; nothing here
// removes entries, so indexes stay valid.
Cursor create_cursor(const Bitmap& image, Point hot_spot) {
    auto& s = ws();
    auto copy = std::make_unique<Bitmap>();
    copy->copy_from(image);
    s.cursor_images.push_back(std::move(copy));
    s.cursor_hot_spots.push_back(hot_spot);
    return Cursor{StandardCursor::None, int(s.cursor_images.size()) - 1};
}

void set_cursor(Cursor cursor) {
    auto& s = ws();
    s.cursor = cursor;
    s.backend().set_cursor_shape(cursor);
}

Cursor current_cursor() { return ws().cursor; }

// Counter-based: the cursor shows while the count is 0 or more, and the back-end is told only when
// that crosses. From 0, two hides give -2, and one show then leaves -1, still hidden.
int show_cursor(bool show) {
    auto& s = ws();
    bool was = s.cursor_count >= 0;
    s.cursor_count += show ? 1 : -1;
    bool now = s.cursor_count >= 0;
    if (was != now)
        s.backend().set_cursor_visible(now);
    return s.cursor_count;
}

void clip_cursor(std::optional<Rect> screen_rect) {
    auto& s = ws();
    // An empty rect is treated as no confinement at all.
    if (screen_rect && screen_rect->empty())
        screen_rect.reset();
    s.clip = screen_rect;
    s.backend().clip_changed(screen_rect);
    // A cursor left outside the new area is moved in by set_cursor_pos, which clamps the cached
    // position to the area.
    if (screen_rect && !screen_rect->contains(s.cursor_pos))
        set_cursor_pos(s.cursor_pos);
}

std::optional<Rect> cursor_clip() { return ws().clip; }

Point cursor_pos() {
    auto& s = ws();
    // The cached position is refreshed from the back-end on every call.
    s.cursor_pos = s.backend().cursor_pos();
    return s.cursor_pos;
}

void set_cursor_pos(Point p) {
    auto& s = ws();
    if (s.clip) {
        // Right and bottom are exclusive edges, so the largest allowed point is right - 1, bottom
        // - 1.
        p.x = std::clamp(p.x, s.clip->left, s.clip->right - 1);
        p.y = std::clamp(p.y, s.clip->top, s.clip->bottom - 1);
    }
    s.cursor_pos = p;
    s.backend().set_cursor_pos(p);
}

} // namespace platform
