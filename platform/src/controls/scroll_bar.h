// A vertical scroll bar that a control draws inside its own client area: the
// control keeps the position in rows; the bar does geometry, painting and the
// mouse (arrows one row, track one page, thumb dragged proportionally).
#pragma once

#include <functional>

#include "platform/geometry.h"

namespace platform {

class Painter;
class Window;
struct Message;

// What a control that shows the bar lends it for its messages.
struct ScrollHooks {
    std::function<void()> sync;            // brings the bar up to date with the control
    std::function<void(int)> scroll_to;    // moves the control's view to a position
    std::function<void()> pressing;        // before a press on the bar (may be empty)
    int wheel_rows = 3;                    // rows per notch of the wheel
};

class VScrollBar {
public:
    static constexpr int kWidth = 16;
    static constexpr int kMinThumb = 8;

    enum class Part { None, UpArrow, DownArrow, PageUp, PageDown, Thumb };

    // `total` rows, `page` of them seen at once, `pos` the first one seen.
    // The bar sits at the right edge of `client`.
    void set(Rect client, int total, int page, int pos);
    bool shown() const { return m_total > m_page; }
    int pos() const { return m_pos; }
    int max_pos() const { return m_total > m_page ? m_total - m_page : 0; }
    // What the control has left for its own drawing.
    Rect content(Rect client) const;

    Rect bar_rect() const { return m_rect; }
    Rect up_rect() const;
    Rect down_rect() const;
    Rect thumb_rect() const; // empty when the track is too short for one
    Part hit(Point p) const;
    Part pressed() const { return m_pressed; }
    bool dragging() const { return m_pressed == Part::Thumb; }

    // Mouse in client coordinates. press returns false when p is not on the
    // bar; it moves the position at once for arrows and track. drag moves the
    // thumb while it is held; release ends any press. The caller captures the
    // mouse between press and release and reads pos() after each call.
    bool press(Point p);
    void drag(Point p);
    void release() { m_pressed = Part::None; }

    void paint(Painter& painter, bool enabled = true) const;

    // The bar's share of the control's messages: presses on the bar (the
    // mouse is captured until the button goes up), dragging the thumb, the
    // wheel and size changes. True when the message was the bar's.
    bool handle(Window& control, const Message& m, const ScrollHooks& hooks);

private:
    int arrow_height() const;
    int track_top() const { return m_rect.top + arrow_height(); }
    int track_length() const { return m_rect.height() - 2 * arrow_height(); }
    int thumb_length() const;
    void scroll_to(int pos);
    Rect m_rect;
    int m_total = 0;
    int m_page = 0;
    int m_pos = 0;
    Part m_pressed = Part::None;
    int m_grab = 0; // pointer's offset into the thumb when dragging began
};

} // namespace platform
