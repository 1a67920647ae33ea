// Vertical scroll bar shared by the tree view, multi-line edit boxes and the
// combo box's list.
#include "scroll_bar.h"

#include <algorithm>

#include "platform/painter.h"
#include "platform/window.h"

namespace platform {

// Negative totals count as zero and the page as at least one row, so max_pos is never negative.
// When shown, the bar takes kWidth at the client's right edge; when hidden its rect is empty and
// any press is dropped.
void VScrollBar::set(Rect client, int total, int page, int pos) {
    m_total = std::max(0, total);
    m_page = std::max(1, page);
    m_rect = shown() ? Rect{std::max(client.left, client.right - kWidth), client.top, client.right, client.bottom}
                     : Rect{};
    m_pos = std::clamp(pos, 0, max_pos());
    if (!shown())
        m_pressed = Part::None;
}

Rect VScrollBar::content(Rect client) const {
    if (shown())
        client.right = m_rect.left;
    return client;
}

// Each arrow is kWidth tall but shrinks to half the bar on short bars, so track_length never goes
// negative.
int VScrollBar::arrow_height() const { return std::min(kWidth, m_rect.height() / 2); }

Rect VScrollBar::up_rect() const { return {m_rect.left, m_rect.top, m_rect.right, m_rect.top + arrow_height()}; }

Rect VScrollBar::down_rect() const {
    return {m_rect.left, m_rect.bottom - arrow_height(), m_rect.right, m_rect.bottom};
}

// Proportional to the share of rows seen; none when the track cannot hold it.
int VScrollBar::thumb_length() const {
    int track = track_length();
    if (m_total <= 0 || track < kMinThumb)
        return 0;
    // With a track of 100, page 20 and total 80 the thumb is 25; it is at least kMinThumb, and a
    // thumb that would fill the whole track is dropped.
    int len = std::max(kMinThumb, int((long long)track * m_page / m_total));
    return len < track ? len : 0;
}

Rect VScrollBar::thumb_rect() const {
    int len = thumb_length();
    if (!shown() || len == 0)
        return {};
    int span = track_length() - len;
    // Maps the position to a track offset, rounded to nearest: span 75, max_pos 60 and pos 30 give
    // (4500 + 60) / 120 = 38. A nonzero thumb means the bar is shown, so max_pos is above zero
    // here.
    int top = track_top() + int(((long long)span * m_pos * 2 + max_pos()) / (2LL * max_pos()));
    return {m_rect.left, top, m_rect.right, top + len};
}

VScrollBar::Part VScrollBar::hit(Point p) const {
    if (!shown() || !m_rect.contains(p))
        return Part::None;
    if (up_rect().contains(p))
        return Part::UpArrow;
    if (down_rect().contains(p))
        return Part::DownArrow;
    Rect thumb = thumb_rect();
    // With no thumb, clicks on the track between the arrows hit nothing.
    if (thumb.empty())
        return Part::None;
    if (thumb.contains(p))
        return Part::Thumb;
    return p.y < thumb.top ? Part::PageUp : Part::PageDown;
}

void VScrollBar::scroll_to(int pos) { m_pos = std::clamp(pos, 0, max_pos()); }

// Arrows and page areas move the position at once; a thumb press only records where in the thumb
// the pointer grabbed it.
bool VScrollBar::press(Point p) {
    if (!shown() || !m_rect.contains(p))
        return false;
    m_pressed = hit(p);
    switch (m_pressed) {
    case Part::UpArrow: scroll_to(m_pos - 1); break;
    case Part::DownArrow: scroll_to(m_pos + 1); break;
    case Part::PageUp: scroll_to(m_pos - m_page); break;
    case Part::PageDown: scroll_to(m_pos + m_page); break;
    case Part::Thumb: m_grab = p.y - thumb_rect().top; break;
    case Part::None: break;
    }
    return true;
}

// The thumb follows the pointer; the position is the nearest row for it.
void VScrollBar::drag(Point p) {
    if (!dragging())
        return;
    int span = track_length() - thumb_length();
    if (span <= 0)
        return;
    int offset = std::clamp(p.y - m_grab - track_top(), 0, span);
    // The inverse of thumb_rect's mapping, rounded to nearest: offset 38 with span 75 and max_pos
    // 60 gives 4635 / 150 = 30, matching the example there.
    scroll_to(int(((long long)offset * max_pos() * 2 + span) / (2LL * span)));
}

namespace {
// The classic track: a checkerboard of face and highlight.
void dither(Painter& p, Rect r, Color a, Color b) {
    // Each pixel's colour follows the parity of x + y.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            p.set_pixel({x, y}, ((x + y) & 1) ? a : b);
}

// Raised like the thumb; held down it goes flat with a shadow line round it.
Rect arrow_button(Painter& p, Rect button, bool pressed) {
    // Returns the inner area that is left for the glyph.
    if (!pressed)
        return p.draw_edge(button, Edge::Raised, Painter::Fill::Face);
    p.fill_rect(button, sys_colors::face);
    p.draw_rect(button, Pen{sys_colors::shadow});
    return button.inflated(-2);
}

void arrow(Painter& p, Rect button, bool up, bool pressed, Color c) {
    Rect inner = arrow_button(p, button, pressed);
    // A held arrow's glyph moves one pixel down and right.
    int shift = pressed ? 1 : 0;
    int cx = inner.left + (inner.width() - 1) / 2 + shift;
    int cy = inner.top + inner.height() / 2 + shift;
    // One to four rows; row i is 2i + 1 pixels wide around cx, so the up arrow is widest at the
    // bottom and the down arrow at the top.
    int rows = std::clamp(inner.height() / 3, 1, 4);
    for (int i = 0; i < rows; ++i) {
        int y = up ? cy - rows / 2 + i : cy + rows / 2 - i - 1;
        p.draw_line({cx - i, y}, {cx + i, y}, Pen{c}, LineEnd::Included);
    }
}
} // namespace

void VScrollBar::paint(Painter& p, bool enabled) const {
    if (!shown())
        return;
    Color glyph = enabled ? sys_colors::button_text : sys_colors::gray_text;
    Rect track{m_rect.left, track_top(), m_rect.right, track_top() + std::max(0, track_length())};
    dither(p, track, sys_colors::highlight, sys_colors::face);
    Rect thumb = thumb_rect();
    // While a page area is held, that side of the track is dithered in the darker shadow colours.
    if (m_pressed == Part::PageUp && !thumb.empty())
        dither(p, Rect{track.left, track.top, track.right, thumb.top}, sys_colors::dark_shadow, sys_colors::shadow);
    if (m_pressed == Part::PageDown && !thumb.empty())
        dither(p, Rect{track.left, thumb.bottom, track.right, track.bottom}, sys_colors::dark_shadow,
               sys_colors::shadow);
    if (!thumb.empty())
        p.draw_edge(thumb, Edge::Raised, Painter::Fill::Face);
    arrow(p, up_rect(), true, m_pressed == Part::UpArrow, glyph);
    arrow(p, down_rect(), false, m_pressed == Part::DownArrow, glyph);
}

bool VScrollBar::handle(Window& control, const Message& m, const ScrollHooks& hooks) {
    switch (m.kind) {
    case MessageKind::LeftDown:
    case MessageKind::LeftDoubleClick:
    case MessageKind::RightDown:
    case MessageKind::RightUp:
        // Syncing first makes the hit test use the control's current size and row count.
        hooks.sync();
        if (!shown() || !bar_rect().contains(m.point()))
            return false;
        // Right-button presses on the bar are swallowed so the control does not act on them.
        if (m.kind == MessageKind::RightDown || m.kind == MessageKind::RightUp)
            return true;
        if (hooks.pressing)
            hooks.pressing();
        // The pressing hook may destroy the control, so it is checked again, then synced once more
        // before the press.
        if (!is_window(&control))
            return true;
        hooks.sync();
        if (!press(m.point()))
            return true;
        hooks.scroll_to(pos());
        set_capture(&control);
        control.invalidate();
        return true;
    case MessageKind::MouseMove:
        if (!dragging() || capture() != &control)
            return false;
        drag(m.point());
        hooks.scroll_to(pos());
        return true;
    case MessageKind::LeftUp:
    case MessageKind::CaptureChanged:
        // Only a bar that holds a press takes these. CaptureChanged ends the press without calling
        // release_capture, since the capture has already moved.
        if (pressed() == Part::None)
            return false;
        release();
        if (m.kind == MessageKind::LeftUp && capture() == &control)
            release_capture();
        control.invalidate();
        return true;
    case MessageKind::MouseWheel:
        hooks.sync();
        // Each notch in m.code moves wheel_rows rows, positive ones upward: code 1 with 3 rows
        // asks for m_pos - 3. The control's scroll_to does the clamping.
        hooks.scroll_to(m_pos - m.code * hooks.wheel_rows);
        return true;
    case MessageKind::Size:
        hooks.sync();
        // Returns false so the control also handles its own size change.
        return false;
    default:
        return false;
    }
}

} // namespace platform
