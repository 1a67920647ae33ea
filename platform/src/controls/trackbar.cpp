// Trackbar: range, page, ticks, thumb dragging and the scroll codes.
#include <algorithm>

#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/painter.h"

namespace platform {

namespace {
// The thumb is always 11 pixels wide and is centred on the position's x by stepping back 5.
constexpr int kThumbWidth = 11;
// The channel starts 8 pixels from the left edge and ends 8 from the right.
constexpr int kMargin = 8;
} // namespace

Trackbar::Trackbar(const WindowDesc& desc) : Window(desc) {}

// high is raised to low when given below it, so the range is never inverted, and the current
// position is pulled back into the new range.
void Trackbar::set_range(int low, int high) {
    m_low = low;
    m_high = std::max(low, high);
    m_pos = std::clamp(m_pos, m_low, m_high);
    invalidate();
}

// Ticks outside the range are kept but skipped when painting.
void Trackbar::set_ticks(std::vector<int> ticks) {
    m_ticks = std::move(ticks);
    invalidate();
}

void Trackbar::set_pos(int pos) {
    m_pos = std::clamp(pos, m_low, m_high);
    invalidate();
}

// Lengths below 6 pixels are raised to 6.
void Trackbar::set_thumb_length(int pixels) {
    m_thumb = std::max(6, pixels);
    invalidate();
}

// The selection is stored as given, not clamped; paint draws it only when end is past start.
void Trackbar::set_selection(int start, int end) {
    m_sel_start = start;
    m_sel_end = end;
    invalidate();
}

Rect Trackbar::channel_rect() const {
    Size s = client_size();
    // The 4-pixel channel sits on the thumb's centre line; with a client height of 30 and a thumb
    // of 20, top = max(2, 5) + 10 - 2 = 13, so the channel covers rows 13 to 17.
    int top = std::max(2, (s.height - m_thumb) / 2) + m_thumb / 2 - 2;
    // right is kept at least kMargin + 1 so the channel is never narrower than 1 pixel.
    return Rect{kMargin, top, std::max(kMargin + 1, s.width - kMargin), top + 4};
}

Rect Trackbar::thumb_rect() const {
    Rect ch = channel_rect();
    // A span of at least 1 avoids dividing by zero when low equals high; every position then maps
    // to the channel's left edge.
    int span = std::max(1, m_high - m_low);
    // The product is taken in long long so wide ranges do not overflow; range 0..100 on a channel
    // from 8 to 192 (width 184) puts position 50 at 8 + 50 * 183 / 100 = 99.
    int x = ch.left + int((long long)(m_pos - m_low) * (ch.width() - 1) / span);
    int top = ch.top + 2 - m_thumb / 2;
    return Rect::from_xywh(x - kThumbWidth / 2, top, kThumbWidth, m_thumb);
}

int Trackbar::pos_at(int x) const {
    Rect ch = channel_rect();
    int span = m_high - m_low;
    int w = std::max(1, ch.width() - 1);
    // Inverse of thumb_rect's mapping, rounded to the nearest value by adding w / 2; in the same
    // example x = 99 gives (91 * 100 + 91) / 183 = 50.
    int v = m_low + int(((long long)(x - ch.left) * span + w / 2) / w);
    // Clamping stops a drag past either end at low or high.
    return std::clamp(v, m_low, m_high);
}

void Trackbar::scroll(ScrollCode code, int pos) {
    if (!parent())
        return;
    // The position travels in the message's id and the scroll code in its code; the parent gets it
    // through send.
    Message m{.kind = MessageKind::HScroll, .id = pos, .code = int(code), .source = this};
    parent()->send(m);
}

// Steps by m_line or m_page, or jumps to an end, then clamps through set_pos; the code and an
// EndTrack are reported even when the position did not move.
void Trackbar::user_scroll(ScrollCode code) {
    int p = m_pos;
    switch (code) {
    case ScrollCode::LineUp: p -= m_line; break;
    case ScrollCode::LineDown: p += m_line; break;
    case ScrollCode::PageUp: p -= m_page; break;
    case ScrollCode::PageDown: p += m_page; break;
    case ScrollCode::Top: p = m_low; break;
    case ScrollCode::Bottom: p = m_high; break;
    default: break;
    }
    set_pos(p);
    scroll(code, m_pos);
    scroll(ScrollCode::EndTrack, m_pos);
}

// Each move during a drag reports ThumbTrack with the clamped position.
void Trackbar::user_drag_to(int pos) {
    m_dragging = true;
    set_pos(pos);
    scroll(ScrollCode::ThumbTrack, m_pos);
}

// Only a drag under way ends with ThumbPosition followed by EndTrack; a release after a page click
// reports nothing.
void Trackbar::user_release() {
    if (!m_dragging)
        return;
    m_dragging = false;
    scroll(ScrollCode::ThumbPosition, m_pos);
    scroll(ScrollCode::EndTrack, m_pos);
}

std::intptr_t Trackbar::on_message(Message& m) {
    switch (m.kind) {
    case MessageKind::LeftDown:
        set_focus(this);
        // The thumb's hit area is 1 pixel larger on each side than its drawn rect.
        if (thumb_rect().inflated(1).contains(m.point())) {
            set_capture(this);
            m_dragging = true;
            invalidate();
        } else {
            // A click left of the thumb pages towards low, anywhere else towards high.
            user_scroll(m.x < thumb_rect().left ? ScrollCode::PageUp : ScrollCode::PageDown);
        }
        return 0;
    case MessageKind::MouseMove:
        if (m_dragging && capture() == this)
            user_drag_to(pos_at(m.x));
        return 0;
    case MessageKind::LeftUp:
        if (capture() == this)
            release_capture();
        // Called even without the capture; user_release itself ignores the case where no drag was
        // running.
        user_release();
        return 0;
    case MessageKind::KeyDown:
        switch (m.id) {
        case vk::Left: case vk::Up: user_scroll(ScrollCode::LineUp); break;
        case vk::Right: case vk::Down: user_scroll(ScrollCode::LineDown); break;
        case vk::PageUp: user_scroll(ScrollCode::PageUp); break;
        case vk::PageDown: user_scroll(ScrollCode::PageDown); break;
        case vk::Home: user_scroll(ScrollCode::Top); break;
        case vk::End: user_scroll(ScrollCode::Bottom); break;
        default: break;
        }
        return 0;
    case MessageKind::SetFocus:
    case MessageKind::KillFocus:
        invalidate();
        return 0;
    default:
        return Window::on_message(m);
    }
}

void Trackbar::paint(Bitmap& s) {
    Painter p(s);
    p.fill_rect(s.rect(), sys_colors::face);
    Rect ch = channel_rect();
    p.draw_edge(ch, Edge::Sunken);
    int span = std::max(1, m_high - m_low);
    auto x_of = [&](int v) { return ch.left + int((long long)(v - m_low) * (ch.width() - 1) / span); };
    if (m_sel_end > m_sel_start)
        p.fill_rect(Rect{x_of(m_sel_start), ch.top + 1, x_of(m_sel_end) + 1, ch.bottom - 1}, sys_colors::selection);
    Rect th = thumb_rect();
    // Tick marks start 2 pixels below the thumb and are 3 pixels long.
    int tick_y = th.bottom + 2;
    // A copy is extended so low and high always get a mark without changing m_ticks.
    std::vector<int> ticks = m_ticks;
    ticks.push_back(m_low);
    ticks.push_back(m_high);
    for (int t : ticks)
        if (t >= m_low && t <= m_high)
            p.draw_line({x_of(t), tick_y}, {x_of(t), tick_y + 3}, Pen{sys_colors::window_text});
    p.draw_edge(th, m_dragging ? Edge::ButtonDown : Edge::Button, Painter::Fill::Face);
    if (focus() == this)
        p.draw_focus_rect(s.rect());
}

} // namespace platform
