// Edit boxes: one line or several, length limit, read-only, caret and selection.
#include <algorithm>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/keys.h"
#include "platform/painter.h"
#include "../utf.h"
#include "scroll_bar.h"

namespace platform {

// Caret and anchor are counted in code points of the UTF-32 text, not UTF-8 bytes, and start at
// the end of the initial text.
Edit::Edit(const WindowDesc& desc) : Window(desc), m_bar(std::make_unique<VScrollBar>()) {
    m_caret = m_anchor = to_u32(text()).size();
}

Edit::~Edit() = default;

// The bar is used only when both the multi-line and the vertical-scroll style bits are set.
bool Edit::scrolls() const { return (style() & CtlMultiLine) && (style() & CtlVScroll); }

// Wraps to the inner width first, then re-wraps narrower by the bar's width if the lines overflow
// a page. It also clamps the first shown line so the last page stays full: with 10 lines and a
// page of 4, m_first_line is at most 6.
std::vector<std::string> Edit::shown_lines() {
    const Font& f = Font::ui();
    Rect r = client_rect().inflated(-2);
    int page = std::max(1, r.height() / f.line_height());
    auto lines = f.wrap(text(), std::max(1, r.width()));
    if (scrolls() && int(lines.size()) > page)
        lines = f.wrap(text(), std::max(1, r.width() - VScrollBar::kWidth));
    m_first_line = std::clamp(m_first_line, 0, std::max(0, int(lines.size()) - page));
    if (scrolls())
        m_bar->set(client_rect(), int(lines.size()), page, m_first_line);
    return lines;
}

// shown_lines does the clamping, so a request past the end stops at the last page, and it repaints
// only when the clamped value differs from the old one.
void Edit::scroll_to(int line) {
    int old = m_first_line;
    m_first_line = line;
    shown_lines();
    if (m_first_line != old)
        invalidate();
}

// New text puts the caret at the end with no selection and scrolls the view back to the top.
void Edit::set_text(std::string text) {
    Window::set_text(std::move(text));
    m_caret = m_anchor = to_u32(this->text()).size();
    m_first_line = 0;
}

void Edit::select_all() {
    m_anchor = 0;
    m_caret = to_u32(text()).size();
    invalidate();
}

void Edit::changed() {
    invalidate();
    notify_parent_command(cmd::EditUpdate);
}

void Edit::user_type(const std::string& utf8) {
    if (read_only())
        return;
    std::u32string t = to_u32(text());
    std::u32string add = to_u32(utf8);
    if (!(style() & CtlMultiLine))
        std::erase_if(add, [](char32_t c) { return c == U'\n' || c == U'\r'; });
    // Selection bounds are clamped in case caret or anchor lie past the end of the text.
    size_t a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    a = std::min(a, t.size());
    b = std::min(b, t.size());
    t.erase(a, b - a);
    bool cut = false;
    // A limit of zero means none. With a limit of 5, 3 code points left after erasing the
    // selection and 4 typed, only 2 are inserted and the edit beeps.
    if (m_limit > 0 && t.size() + add.size() > m_limit) {
        add.resize(m_limit > t.size() ? m_limit - t.size() : 0);
        cut = true;
    }
    t.insert(a, add);
    m_caret = m_anchor = a + add.size();
    Window::set_text(to_utf8(t));
    if (cut)
        beep();
    // The parent is notified only when something was inserted or a selection was removed; a fully
    // trimmed insert with no selection sends nothing.
    if (!add.empty() || a != b)
        changed();
}

void Edit::user_key(int key) {
    std::u32string t = to_u32(text());
    size_t a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    bool shift = false;
    switch (key) {
    case vk::Back:
    case vk::Delete:
        if (read_only())
            return;
        // With no selection, Back takes the code point before the caret and Delete the one after;
        // at either end nothing is removed and the early return skips the notification.
        if (a == b) {
            if (key == vk::Back && a > 0)
                --a;
            else if (key == vk::Delete && b < t.size())
                ++b;
        }
        if (a == b)
            return;
        t.erase(a, b - a);
        m_caret = m_anchor = a;
        Window::set_text(to_utf8(t));
        changed();
        return;
    case vk::Left:
        // With a selection, Left and Right collapse it to its start or end instead of moving one
        // place.
        m_caret = a == b ? (m_caret > 0 ? m_caret - 1 : 0) : a;
        break;
    case vk::Right:
        m_caret = a == b ? std::min(t.size(), m_caret + 1) : b;
        break;
    case vk::Home:
        m_caret = 0;
        break;
    case vk::End:
        m_caret = t.size();
        break;
    case vk::Up:
    case vk::PageUp:
        // These keys scroll the view by one line or five without moving the caret; going down is
        // not clamped here but in shown_lines on the next paint.
        m_first_line = std::max(0, m_first_line - (key == vk::Up ? 1 : 5));
        break;
    case vk::Down:
    case vk::PageDown:
        m_first_line += key == vk::Down ? 1 : 5;
        break;
    default:
        return;
    }
    if (!shift)
        m_anchor = m_caret;
    invalidate();
}

std::intptr_t Edit::on_message(Message& m) {
    // The scroll bar sees each message first; a message it claims never reaches the edit's own
    // handling.
    if (scrolls() && m_bar->handle(*this, m,
                                   ScrollHooks{.sync = [this] { shown_lines(); },
                                               .scroll_to = [this](int line) { scroll_to(line); },
                                               .pressing = {},
                                               .wheel_rows = 3}))
        return 0;
    switch (m.kind) {
    case MessageKind::LeftDown:
        set_focus(this);
        // A click puts the caret at the end of the text, not at the clicked point.
        m_caret = m_anchor = to_u32(text()).size();
        invalidate();
        return 0;
    case MessageKind::KeyDown:
        // An on_key hook that returns true takes the key, and the default editing is skipped.
        if (on_key && on_key(m.id))
            return 0;
        user_key(m.id);
        return 0;
    case MessageKind::Char:
        // Control characters below 32 and DEL are dropped; Enter becomes a newline only in
        // multi-line edits.
        if (m.id >= 32 && m.id != 127) {
            std::string s;
            append_utf8(s, char32_t(m.id));
            user_type(s);
        } else if (m.id == '\r' && (style() & CtlMultiLine)) {
            user_type("\n");
        }
        return 0;
    case MessageKind::SetFocus:
        // A single-line edit selects all its text on gaining focus; losing focus collapses any
        // selection onto the caret.
        if (!(style() & CtlMultiLine))
            select_all();
        invalidate();
        return 0;
    case MessageKind::KillFocus:
        m_anchor = m_caret;
        invalidate();
        return 0;
    default:
        return Window::on_message(m);
    }
}

void Edit::paint(Bitmap& s) {
    Painter p(s);
    const Font& f = Font::ui();
    Color fg = is_enabled() ? sys_colors::window_text : sys_colors::gray_text;
    Rect r = s.rect().inflated(-2);
    // Multi-line edits draw wrapped lines from m_first_line, with no selection highlight and no
    // caret.
    if (style() & CtlMultiLine) {
        auto lines = shown_lines();
        if (scrolls()) {
            m_bar->paint(p, is_enabled());
            r.right = std::min(r.right, m_bar->content(s.rect()).right);
            p.set_clip(r);
        }
        int y = r.top;
        for (size_t i = m_first_line; i < lines.size() && y < r.bottom; ++i, y += f.line_height())
            p.draw_text({r.left, y}, lines[i], f, fg);
        return;
    }
    std::u32string t = to_u32(text());
    size_t a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    int caret_x = f.text_width(to_utf8(t.substr(0, m_caret)));
    // The text slides left just enough to keep the caret inside: with caret_x 120 and an inner
    // width of 100, shift is 22 and the caret is drawn at r.left + 98.
    int shift = std::max(0, caret_x - r.width() + 2);
    int x = r.left - shift;
    int ty = r.top + (r.height() - f.line_height()) / 2;
    bool focused = focus() == this;
    // The selection is highlighted only while focused, drawn as three runs with the middle one in
    // selection colours.
    if (focused && a != b) {
        int xa = x + f.text_width(to_utf8(t.substr(0, a)));
        int xb = x + f.text_width(to_utf8(t.substr(0, b)));
        p.fill_rect(Rect{xa, ty, xb, ty + f.line_height()}, sys_colors::selection);
        p.draw_text({x, ty}, to_utf8(t.substr(0, a)), f, fg);
        p.draw_text({xa, ty}, to_utf8(t.substr(a, b - a)), f, sys_colors::selection_text);
        p.draw_text({xb, ty}, to_utf8(t.substr(b)), f, fg);
    } else {
        p.draw_text({x, ty}, text(), f, fg);
    }
    // The caret shows only when focused, with no selection, and when the edit is not read-only.
    if (focused && a == b && !read_only())
        p.draw_line({x + caret_x, ty}, {x + caret_x, ty + f.line_height()}, Pen{fg});
}

} // namespace platform
