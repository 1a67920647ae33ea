// Toolbar: image buttons from one strip, check buttons, separators, tooltips.
#include "platform/toolbar.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/painter.h"
#include "platform/queue.h"
#include "../window_system.h"

namespace platform {

namespace {
constexpr int kSeparatorWidth = 8;
constexpr int kPad = 7;
} // namespace

ToolBar::ToolBar(const WindowDesc& desc) : Window(desc) {}

// The strip is copied into a bitmap the toolbar owns, so the caller's bitmap may be freed
// afterwards; image index i is later read from x = i * image width, y = 0 of this copy.
void ToolBar::set_images(const Bitmap& strip, Size image_size) {
    m_strip = std::make_unique<Bitmap>();
    m_strip->copy_from(strip);
    m_image_size = image_size;
    invalidate();
}

// Buttons are kept in display order and always start enabled; no check is made for a repeated id,
// so lookups by id only ever reach the first button that carries it.
void ToolBar::add_button(int id, int image, ToolStyle style, bool pressed) {
    m_buttons.push_back(ToolButton{id, image, style, pressed, true});
    invalidate();
}

// A separator has id 0 and image -1; because find_button and button_rect skip separators, id 0
// never selects one.
void ToolBar::add_separator() { add_button(0, -1, ToolStyle::Separator); }

namespace {
// Linear search that returns the first non-separator with the given id, or nullptr when none
// matches.
ToolButton* find_button(std::vector<ToolButton>& v, int id) {
    for (ToolButton& b : v)
        if (b.id == id && b.style != ToolStyle::Separator)
            return &b;
    return nullptr;
}
} // namespace

void ToolBar::set_pressed(int id, bool pressed) {
    // A repaint is asked for only when the state really changes.
    if (ToolButton* b = find_button(m_buttons, id); b && b->pressed != pressed) {
        b->pressed = pressed;
        invalidate();
    }
}

bool ToolBar::is_pressed(int id) const {
    // The cast only lets the shared non-const lookup be reused; the found button is read, not
    // changed.
    auto* b = find_button(const_cast<std::vector<ToolButton>&>(m_buttons), id);
    return b && b->pressed;
}

void ToolBar::set_button_enabled(int id, bool enabled) {
    if (ToolButton* b = find_button(m_buttons, id)) {
        b->enabled = enabled;
        invalidate();
    }
}

bool ToolBar::is_button_enabled(int id) const {
    auto* b = find_button(const_cast<std::vector<ToolButton>&>(m_buttons), id);
    return b && b->enabled;
}

void ToolBar::set_flat(bool flat) {
    m_flat = flat;
    invalidate();
}

// Button height (image height + kPad) plus 3 pixels above and 3 below; with a 15-pixel image this
// gives 15 + 7 + 6 = 28.
int ToolBar::height() const { return m_image_size.height + kPad + 6; }

// Walks the buttons in order from x = 4, adding each width; with 16-pixel images a button is 16 +
// 7 + 1 = 24 wide, so a button, then a separator (8), puts the next button at x = 36. An unknown
// id or a separator gives an empty rect.
Rect ToolBar::button_rect(int id) const {
    int x = 4;
    for (const ToolButton& b : m_buttons) {
        int w = b.style == ToolStyle::Separator ? kSeparatorWidth : m_image_size.width + kPad + 1;
        if (b.id == id && b.style != ToolStyle::Separator)
            return Rect::from_xywh(x, 3, w, m_image_size.height + kPad);
        x += w;
    }
    return {};
}

// 0 means "no button" to every caller here, so a button added with id 0 cannot be told apart from
// a miss; button_rect is recomputed for each candidate.
int ToolBar::button_at(Point p) const {
    for (const ToolButton& b : m_buttons)
        if (b.style != ToolStyle::Separator && button_rect(b.id).contains(p))
            return b.id;
    return 0;
}

// Without a parent nothing is done; otherwise the bar spans the parent's client width at its top
// edge.
void ToolBar::fit_to_parent() {
    if (!parent())
        return;
    move(Rect::from_xywh(0, 0, parent()->client_size().width, height()));
}

void ToolBar::user_click(int id) {
    ToolButton* b = find_button(m_buttons, id);
    if (!b || !b->enabled)
        return;
    // A check button flips before the Command is posted, so a parent that reads is_pressed while
    // handling it sees the new state.
    if (b->style == ToolStyle::Check)
        b->pressed = !b->pressed;
    invalidate();
    if (parent())
        post(parent(), Message{.kind = MessageKind::Command, .id = id, .source = this});
}

// The parent fills n.text while handling NeedToolTip; leaving it empty means the button shows no
// tip.
std::string ToolBar::tooltip_for(int id) {
    Notification n;
    n.code = NotifyCode::NeedToolTip;
    n.id = id;
    notify_parent(n);
    return n.text;
}

// Hiding the tip here keeps a tip from staying over a button the mouse has left; the repaint shows
// or drops the flat-style raised edge.
void ToolBar::hover(int id) {
    if (id == m_hot)
        return;
    m_hot = id;
    hide_tooltip();
    invalidate();
}

std::intptr_t ToolBar::on_message(Message& m) {
    switch (m.kind) {
    case MessageKind::Size: // the parent forwards its own Size here
        fit_to_parent();
        return 0;
    case MessageKind::MouseMove: {
        int id = button_at(m.point());
        // While a press holds the capture, the hot button is frozen so the held button keeps its
        // look.
        if (capture() != this && id != m_hot)
            hover(id);
        return 0;
    }
    case MessageKind::None:
        if (m.code == kMouseLeave && capture() != this)
            hover(0);
        // The tip is placed 4 pixels right of the button's left edge and 4 below its bottom,
        // converted to screen coordinates.
        if (m.code == kMouseHover && m_hot && capture() != this) {
            std::string tip = tooltip_for(m_hot);
            if (!tip.empty()) {
                Rect r = button_rect(m_hot);
                show_tooltip(tip, client_to_screen({r.left + 4, r.bottom + 4}));
            }
        }
        return 0;
    case MessageKind::LeftDown:
    case MessageKind::LeftDoubleClick:
        hide_tooltip();
        // m_down is stored even for a miss or a disabled button, but the capture, which LeftUp
        // needs before it acts, is taken only for an enabled one.
        m_down = button_at(m.point());
        if (m_down && is_button_enabled(m_down)) {
            set_capture(this);
            invalidate();
        }
        return 0;
    case MessageKind::LeftUp: {
        if (capture() != this)
            return 0;
        release_capture();
        int id = m_down;
        m_down = 0;
        invalidate();
        // The click counts only if the release lands on the same button that was pressed; dragging
        // off and letting go cancels it.
        if (id && button_at(m.point()) == id)
            user_click(id);
        return 0;
    }
    default:
        return Window::on_message(m);
    }
}

void ToolBar::paint(Bitmap& s) {
    Painter p(s);
    p.fill_rect(s.rect(), sys_colors::face);
    p.draw_line({0, 0}, {s.width(), 0}, Pen{sys_colors::highlight});
    for (const ToolButton& b : m_buttons) {
        if (b.style == ToolStyle::Separator)
            continue;
        Rect r = button_rect(b.id);
        // A button looks down when it is checked or is being held with the capture.
        bool down = b.pressed || (m_down == b.id && capture() == this);
        // A checked button that is not being held gets a highlight fill inset by 2, the checked
        // look.
        if (b.pressed && !(m_down == b.id))
            p.fill_rect(r.inflated(-2), sys_colors::highlight);
        if (m_flat) {
            if (down)
                p.draw_edge(r, Edge::SunkenThin);
            else if (m_hot == b.id && b.enabled)
                p.draw_edge(r, Edge::RaisedThin);
        } else {
            // Checked buttons skip the face fill so the highlight painted above stays visible.
            p.draw_edge(r, down ? Edge::ButtonDown : Edge::Button, b.pressed ? Painter::Fill::None : Painter::Fill::Face);
        }
        if (m_strip && b.image >= 0) {
            Rect src = Rect::from_xywh(b.image * m_image_size.width, 0, m_image_size.width, m_image_size.height);
            // The image shifts one pixel right and down while the button is down.
            int off = down ? 1 : 0;
            Point at{r.left + (r.width() - m_image_size.width) / 2 + off, r.top + (r.height() - m_image_size.height) / 2 + off};
            // Bgra32 strips are copied directly; any other format goes through stretch_blit at the
            // same size, so no scaling actually happens.
            if (m_strip->format() == PixelFormat::Bgra32)
                blit(*m_strip, src, s, at);
            else
                stretch_blit(*m_strip, src, s, Rect::from_xywh(at.x, at.y, m_image_size.width, m_image_size.height));
        }
        // Disabled buttons get every other pixel of the area inset by 3 painted in the face
        // colour, the start column alternating with the row parity (y & 1) to form a checkerboard.
        if (!b.enabled)
            for (int y = r.top + 3; y < r.bottom - 3; ++y)
                for (int x = r.left + 3 + (y & 1); x < r.right - 3; x += 2)
                    p.set_pixel({x, y}, sys_colors::face);
    }
    // Separators are drawn in a second pass that repeats button_rect's x walk; the etched line is
    // drawn only in flat mode, 3 pixels into the 8-pixel gap.
    for (size_t i = 0, x = 4; i < m_buttons.size(); ++i) {
        const ToolButton& b = m_buttons[i];
        if (b.style == ToolStyle::Separator) {
            if (m_flat)
                p.draw_edge(Rect::from_xywh(int(x) + 3, 3, 2, m_image_size.height + kPad), Edge::Etched);
            x += kSeparatorWidth;
        } else {
            x += m_image_size.width + kPad + 1;
        }
    }
}

} // namespace platform
