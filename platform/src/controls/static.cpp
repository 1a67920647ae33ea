// Static text, pictures and group boxes' text.
#include "platform/blit.h"
#include "platform/controls.h"
#include "platform/painter.h"

namespace platform {

Static::Static(const WindowDesc& desc, ControlKind kind) : Window(desc), m_kind(kind) {}

// The bitmap is copied into a buffer of its own, so the caller's bitmap is not needed after this
// returns.
void Static::set_bitmap(const Bitmap& bitmap) {
    m_bitmap = std::make_unique<Bitmap>();
    m_bitmap->copy_from(bitmap);
    invalidate();
}

void Static::set_text(std::string text) {
    // Setting the same text returns early without calling Window::set_text.
    if (text == this->text())
        return;
    Window::set_text(std::move(text));
}

void Static::paint(Bitmap& s) {
    Painter p(s);
    Rect r = s.rect();
    if (style() & CtlSunken)
        r = p.draw_edge(r, Edge::SunkenThin);
    if (m_kind == ControlKind::Picture) {
        if (m_bitmap) {
            // Bgra32 bitmaps are blitted at their own size; other formats go through stretch_blit
            // into a rect of the same size, both at the top left of the area inside any sunken
            // edge.
            if (m_bitmap->format() == PixelFormat::Bgra32)
                blit(*m_bitmap, s, {r.left, r.top});
            else
                stretch_blit(*m_bitmap, s, Rect::from_xywh(r.left, r.top, m_bitmap->width(), m_bitmap->height()));
        }
        return;
    }
    // Center takes precedence over Right. Lines are wrapped to the width and drawn top-down with
    // mnemonic underlines.
    HAlign h = (style() & CtlCenter) ? HAlign::Center : (style() & CtlRight) ? HAlign::Right : HAlign::Left;
    Color c = is_enabled() ? sys_colors::window_text : sys_colors::gray_text;
    const Font& f = Font::ui();
    auto lines = f.wrap(text(), std::max(1, r.width()));
    int y = r.top;
    for (const std::string& line : lines) {
        p.draw_text_in(Rect{r.left, y, r.right, y + f.line_height()}, line, f, c, h, VAlign::Top,
                       Mnemonic::Underline);
        y += f.line_height();
    }
}

} // namespace platform
