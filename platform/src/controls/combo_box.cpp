// Drop-down lists, with or without an edit field.
#include <algorithm>

#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/painter.h"
#include "../window_system.h"
#include "scroll_bar.h"

namespace platform {

struct ComboAccess {
    // Clears the combo's dropped flag once the list is gone, so drop_down() can open a list again.
    static void closed(ComboBox* c) { c->m_dropped = false; }
};

namespace {

constexpr int kRowHeight = 16;
constexpr int kMaxRows = 10;  // taller lists scroll
constexpr int kWheelRows = 3; // rows per notch of the wheel

// The dropped list. It holds the input grab, so it sees every mouse event
// (a held scroll bar part needs no capture) and every key while open.
class ComboList : public Window, public InputGrab {
public:
    ComboList(const WindowDesc& d, ComboBox* combo) : Window(d), m_combo(combo) {
        // The hot row starts at the selection. If the selection lies beyond the first page, it
        // becomes the last row shown: selection 14 with 10 rows gives top 5, and no selection (-1)
        // gives top 0. sync_bar() then clamps the top.
        m_hot = combo->selection();
        m_top = std::max(0, m_hot - rows_shown() + 1);
        sync_bar();
    }
    // Under the grab, every mouse event arrives here in screen coordinates. The scroll bar is
    // asked first. The row is counted past the 1-pixel border: y = 35 with top 2 gives row 4.
    // Release on an item chooses it, a press outside closes the list with no choice, and every
    // event is consumed.
    bool mouse(Point screen, MouseAction action) override {
        Point p = screen_to_client(screen);
        if (bar_mouse(p, action))
            return true;
        bool inside = screen_rect().contains(screen);
        int row = inside ? (p.y - 1) / kRowHeight + m_top : -1;
        if (inside && row != m_hot && row < m_combo->count()) {
            m_hot = row;
            invalidate();
        }
        if (action == MouseAction::LeftUp && inside && row >= 0 && row < m_combo->count())
            finish(row);
        else if ((action == MouseAction::LeftDown || action == MouseAction::RightDown) && !inside)
            finish(-1);
        return true;
    }
    bool key(int vk, bool down) override {
        if (!down)
            return true;
        if (vk == vk::Down || vk == vk::Up) {
            // Clamped to the items, then scrolled only as far as needed to bring the hot row into
            // view.
            m_hot = std::clamp(m_hot + (vk == vk::Down ? 1 : -1), 0, m_combo->count() - 1);
            if (m_hot < m_top)
                scroll_to(m_hot);
            else if (m_hot >= m_top + rows_shown())
                scroll_to(m_hot - rows_shown() + 1);
            invalidate();
        } else if (vk == vk::Return) {
            finish(m_hot);
        } else if (vk == vk::Escape || vk == vk::Tab) {
            finish(-1);
        }
        return true;
    }

protected:
    void paint(Bitmap& s) override {
        // Resynced before painting, so the top row stays valid. One extra, partly shown row is
        // drawn, clipped to the content left of the bar.
        sync_bar();
        Painter p(s);
        p.fill_rect(s.rect(), sys_colors::window);
        p.draw_rect(s.rect(), Pen{sys_colors::dark_shadow});
        m_bar.paint(p);
        p.set_clip(m_bar.content(inner()));
        for (int i = m_top; i < std::min(m_combo->count(), m_top + rows_shown() + 1); ++i) {
            Rect r = Rect::from_xywh(1, 1 + (i - m_top) * kRowHeight, s.width() - 2, kRowHeight);
            Color c = sys_colors::window_text;
            if (i == m_hot) {
                p.fill_rect(r, sys_colors::selection);
                c = sys_colors::selection_text;
            }
            p.draw_text_in(r.translated(3, 0), m_combo->item(i), Font::ui(), c);
        }
    }

private:
    Rect inner() const { return client_rect().inflated(-1); }
    // Rows that fit inside the 2 border pixels, never fewer than one.
    int rows_shown() const { return std::max(1, (client_size().height - 2) / kRowHeight); }
    void sync_bar() {
        // The bar clamps the position, and m_top is read back from it, so m_top always stays in
        // the bar's range.
        m_bar.set(inner(), m_combo->count(), rows_shown(), m_top);
        m_top = m_bar.pos();
    }
    void scroll_to(int row) {
        m_top = row;
        sync_bar();
        invalidate();
    }
    // The wheel anywhere while open, and presses on the bar until released.
    bool bar_mouse(Point p, MouseAction action) {
        // The wheel scrolls 3 rows wherever the pointer is.
        if (action == MouseAction::WheelUp || action == MouseAction::WheelDown) {
            scroll_to(m_top + (action == MouseAction::WheelUp ? -kWheelRows : kWheelRows));
            return true;
        }
        sync_bar();
        // While a bar part is held, moves drag it and the release lets it go. These events are
        // consumed, so the rows do not react to them.
        if (m_bar.pressed() != VScrollBar::Part::None) {
            if (action == MouseAction::Move)
                m_bar.drag(p);
            else if (action == MouseAction::LeftUp)
                m_bar.release();
            scroll_to(m_bar.pos());
            return true;
        }
        // Otherwise the bar takes only events over itself, and only when it is shown.
        if (!m_bar.shown() || !m_bar.bar_rect().contains(p))
            return false;
        if (action == MouseAction::LeftDown && m_bar.press(p))
            scroll_to(m_bar.pos());
        return true;
    }
    void finish(int row) {
        ws().set_grab(nullptr);
        // destroy_window frees this list, so the combo pointer is saved first, and no member is
        // used afterwards. The Command from user_select is sent before the dropped flag is
        // cleared.
        ComboBox* combo = m_combo;
        destroy_window(this);
        combo->invalidate();
        if (row >= 0)
            combo->user_select(row);
        ComboAccess::closed(combo);
    }
    ComboBox* m_combo;
    VScrollBar m_bar;
    int m_hot = -1;
    int m_top = 0; // first row shown
};

} // namespace

ComboBox::ComboBox(const WindowDesc& desc, ControlKind kind) : Window(desc), m_kind(kind) {}

int ComboBox::add_item(std::string text) {
    m_items.push_back(std::move(text));
    invalidate();
    return count() - 1;
}

void ComboBox::clear() {
    m_items.clear();
    m_selection = -1;
    invalidate();
}

int ComboBox::find(const std::string& text) const {
    auto it = std::find(m_items.begin(), m_items.end(), text);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void ComboBox::set_selection(int index) {
    // An index out of range clears the selection and empties the text.
    m_selection = index >= 0 && index < count() ? index : -1;
    Window::set_text(m_selection >= 0 ? m_items[m_selection] : std::string{});
}

void ComboBox::user_select(int index) {
    if (index < 0 || index >= count())
        return;
    set_selection(index);
    notify_parent_command(cmd::SelChange);
}

void ComboBox::user_type(const std::string& utf8) {
    if (!editable())
        return;
    // The typed text is appended. The selection becomes the item equal to the whole text, or -1 if
    // none matches.
    Window::set_text(text() + utf8);
    m_selection = find(text());
    notify_parent_command(cmd::EditChange);
}

void ComboBox::drop_down() {
    if (m_dropped || m_items.empty())
        return;
    Rect r = screen_rect();
    WindowDesc d;
    // The list opens directly below the combo in screen coordinates. It is at most 10 rows plus 2
    // border pixels tall: 25 items give 162 pixels, and the rest scroll.
    d.rect = Rect::from_xywh(r.left, r.bottom, r.width(), std::min(count(), kMaxRows) * kRowHeight + 2);
    d.style = StylePopup | StyleTopmost;
    d.parent = top_level();
    d.erase_background = false;
    auto* list = ws().adopt(d, new ComboList(d, this));
    // If adopt fails, the combo stays closed.
    if (!list)
        return;
    m_dropped = true;
    list->show(ShowState::Normal);
    // The grab is taken after showing, so from then on all mouse and key input goes to the list.
    ws().set_grab(list);
}

std::intptr_t ComboBox::on_message(Message& m) {
    switch (m.kind) {
    case MessageKind::LeftDown:
    case MessageKind::LeftDoubleClick:
        set_focus(this);
        drop_down();
        return 0;
    case MessageKind::KeyDown:
        // Steps the selection one item, notifying the parent. With no selection (-1), Down selects
        // item 0.
        if (m.id == vk::Down && m_selection + 1 < count())
            user_select(m_selection + 1);
        else if (m.id == vk::Up && m_selection > 0)
            user_select(m_selection - 1);
        else if (m.id == vk::Back && editable() && !text().empty()) {
            std::string t = text();
            do
                t.pop_back();
            while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80);
            Window::set_text(t);
            m_selection = find(t);
            notify_parent_command(cmd::EditChange);
        }
        return 0;
    case MessageKind::Char:
        // Control characters below 32 are ignored. The code point is encoded as 1, 2 or 3 UTF-8
        // bytes: U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
        if (editable() && m.id >= 32) {
            std::string s;
            char32_t c = char32_t(m.id);
            if (c < 0x80)
                s += char(c);
            else if (c < 0x800)
                s += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            else
                s += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
            user_type(s);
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

void ComboBox::paint(Bitmap& s) {
    Painter p(s);
    Rect inner = p.draw_edge(s.rect(), Edge::Sunken);
    bool focused = focus() == this;
    // The arrow button is 16 pixels wide, or the whole inner width if the combo is narrower.
    int bw = std::min(16, inner.width());
    Rect field{inner.left, inner.top, inner.right - bw, inner.bottom};
    Color fg = is_enabled() ? sys_colors::window_text : sys_colors::gray_text;
    p.fill_rect(field, is_enabled() ? sys_colors::window : sys_colors::face);
    // A focused, non-editable combo shows its text highlighted as selected.
    if (focused && !editable()) {
        Rect sel = field.inflated(-1);
        p.fill_rect(sel, sys_colors::selection);
        fg = sys_colors::selection_text;
    }
    p.draw_text_in(field.translated(3, 0), text(), Font::ui(), fg);
    Rect button{inner.right - bw, inner.top, inner.right, inner.bottom};
    Rect b = p.draw_edge(button, m_dropped ? Edge::ButtonDown : Edge::Button, Painter::Fill::Face);
    Point c{b.left + b.width() / 2, b.top + b.height() / 2 - 1};
    // A downward triangle of four rows, each two pixels narrower than the one above.
    for (int i = 0; i < 4; ++i)
        p.draw_line({c.x - 3 + i, c.y - 1 + i}, {c.x + 4 - i, c.y - 1 + i}, Pen{sys_colors::button_text});
}

} // namespace platform
