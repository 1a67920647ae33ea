// Push buttons, check boxes, radio buttons and group boxes.
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/painter.h"

namespace platform {

Button::Button(const WindowDesc& desc, ControlKind kind) : Window(desc), m_kind(kind) {}

void Button::set_checked(bool checked) {
    if (m_checked != checked) {
        m_checked = checked;
        invalidate();
    }
}

// Reached from a mouse release inside the button and from Space. Disabled buttons and group boxes
// ignore it. Check boxes toggle, and radio buttons check themselves. Every other kind only sends
// Clicked to the parent.
void Button::user_click() {
    if (!is_enabled() || m_kind == ControlKind::GroupBox)
        return;
    if (m_kind == ControlKind::CheckBox)
        set_checked(!m_checked);
    if (m_kind == ControlKind::RadioButton && parent()) {
        // Uncheck the other radio buttons of this group (a group starts at StyleGroup).
        auto& sib = parent()->children();
        auto me = std::find(sib.begin(), sib.end(), this);
        // Walks back to the nearest sibling with StyleGroup (or the first child), then forward
        // until the next StyleGroup sibling. With children [A(group), B, C, D(group), E], clicking
        // C unchecks the radios among A and B, and leaves D and E alone.
        auto first = me;
        while (first != sib.begin() && !((*first)->style() & StyleGroup))
            --first;
        for (auto it = first; it != sib.end(); ++it) {
            if (it != first && ((*it)->style() & StyleGroup))
                break;
            if (auto* b = dynamic_cast<Button*>(*it); b && b->m_kind == ControlKind::RadioButton)
                b->set_checked(b == this);
        }
    }
    notify_parent_command(cmd::Clicked);
}

std::intptr_t Button::on_message(Message& m) {
    switch (m.kind) {
    // Capture makes moves and the release reach the button even outside it.
    case MessageKind::LeftDown:
    case MessageKind::LeftDoubleClick:
        if (m_kind == ControlKind::GroupBox)
            return 0;
        set_focus(this);
        set_capture(this);
        m_pressed = true;
        invalidate();
        return 0;
    case MessageKind::MouseMove:
        // While captured, the pressed look follows the pointer: it pops up when dragged out and
        // goes down again when dragged back in.
        if (capture() == this) {
            bool inside = client_rect().contains(m.point());
            if (inside != m_pressed) {
                m_pressed = inside;
                invalidate();
            }
        }
        return 0;
    case MessageKind::LeftUp:
        if (capture() == this) {
            release_capture();
            bool inside = client_rect().contains(m.point());
            m_pressed = false;
            invalidate();
            // A release outside the button cancels the click.
            if (inside)
                user_click();
        }
        return 0;
    case MessageKind::KeyDown:
        // Space clicks at once, without showing the pressed state.
        if (m.id == vk::Space)
            user_click();
        return 0;
    case MessageKind::SetFocus:
    case MessageKind::KillFocus:
        // Repaints to add or remove the focus rectangle.
        invalidate();
        return 0;
    default:
        return Window::on_message(m);
    }
}

void Button::paint(Bitmap& s) {
    Painter p(s);
    const Font& f = Font::ui();
    Color text_color = is_enabled() ? sys_colors::button_text : sys_colors::gray_text;
    Rect r = s.rect();
    bool focused = focus() == this;
    switch (m_kind) {
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        p.fill_rect(r, sys_colors::face);
        Rect inner = r;
        // The default or focused button gets an extra dark frame, and the 3D edge is drawn inside
        // it.
        if (m_kind == ControlKind::DefaultButton || focused) {
            p.draw_rect(r, Pen{sys_colors::dark_shadow});
            inner = r.inflated(-1);
        }
        inner = p.draw_edge(inner, m_pressed ? Edge::ButtonDown : Edge::Button, Painter::Fill::Face);
        // The text shifts one pixel down and right while pressed.
        Rect t = m_pressed ? inner.translated(1, 1) : inner;
        p.draw_text_in(t, text(), f, text_color, HAlign::Center, VAlign::Center, Mnemonic::Underline);
        if (focused)
            p.draw_focus_rect(inner.inflated(-1));
        return;
    }
    case ControlKind::GroupBox: {
        // The etched frame starts half a line down, so the caption sits on its top line. The line
        // is erased under the text with 2 pixels of padding on each side.
        int mid = f.line_height() / 2;
        p.draw_edge(Rect{r.left, r.top + mid, r.right, r.bottom}, Edge::Etched);
        int tw = f.text_width(text());
        if (tw > 0) {
            p.fill_rect(Rect::from_xywh(r.left + 6, r.top, tw + 4, f.line_height()), background());
            p.draw_text_in(Rect::from_xywh(r.left + 8, r.top, tw, f.line_height()), text(), f, text_color,
                           HAlign::Left, VAlign::Top, Mnemonic::Underline);
        }
        return;
    }
    default:
        break;
    }
    // Check box and radio button: a 13-pixel mark, then the text.
    int y = (r.height() - 13) / 2;
    Rect box = Rect::from_xywh(0, y, 13, 13);
    Color well = is_enabled() ? sys_colors::window : sys_colors::face;
    if (m_kind == ControlKind::CheckBox) {
        Rect in = p.draw_edge(box, Edge::Sunken);
        p.fill_rect(in, m_pressed ? sys_colors::face : well);
        if (m_checked)
            for (int i = 0; i < 3; ++i) {
                // Three stacked pairs of lines form a 3-pixel-thick check mark.
                p.draw_line({3, y + 5 + i}, {5, y + 7 + i}, Pen{text_color}, LineEnd::Included);
                p.draw_line({5, y + 7 + i}, {9, y + 3 + i}, Pen{text_color}, LineEnd::Included);
            }
    } else {
        // A round well: shadow arc top-left, highlight arc bottom-right.
        static const char* rows[12] = {"....dddd....", "..dd....dd..", ".d........h.", ".d........h.",
                                       "d..........h", "d..........h", "d..........h", "d..........h",
                                       ".d........h.", ".d........h.", "..hh....hh..", "....hhhh...."};
        // The pattern draws a shaded ring. Three overlapping rectangles fill a rounded well inside
        // it, and a small plus shape marks the checked state.
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 12; ++i) {
                char c = rows[j][i];
                if (c == 'd')
                    p.set_pixel({i, y + j}, sys_colors::shadow);
                else if (c == 'h')
                    p.set_pixel({i, y + j}, sys_colors::highlight);
            }
        p.fill_rect(Rect::from_xywh(2, y + 2, 8, 8), well);
        p.fill_rect(Rect::from_xywh(3, y + 1, 6, 10), well);
        p.fill_rect(Rect::from_xywh(1, y + 3, 10, 6), well);
        if (m_checked) {
            p.fill_rect(Rect::from_xywh(4, y + 5, 4, 2), text_color);
            p.fill_rect(Rect::from_xywh(5, y + 4, 2, 4), text_color);
        }
    }
    // The text starts 18 pixels from the left, 5 pixels past the mark.
    Rect t{18, 0, r.right, r.bottom};
    p.draw_text_in(t, text(), f, text_color, HAlign::Left, VAlign::Center, Mnemonic::Underline);
    // The focus rectangle surrounds only the label, whose width is measured without the mnemonic
    // marker and capped at the right edge.
    if (focused && !text().empty())
        p.draw_focus_rect(Rect{16, r.height() / 2 - f.line_height() / 2 - 1,
                               std::min(r.right, 20 + f.text_width(strip_mnemonic(text()))),
                               r.height() / 2 + f.line_height() / 2 + 2});
}

} // namespace platform
