// Composes a top-level window's picture: frames, menu bar, client surfaces of children.
#include <utility>

#include "platform/blit.h"
#include "platform/menu.h"
#include "platform/painter.h"
#include "platform/font.h"
#include "window_system.h"

namespace platform {

// Draws the one-pixel dark border first and shrinks the rectangle by one, so that a
// StyleClientEdge sunken edge lands inside it. The origin o lets callers draw into a scratch
// bitmap at {0, 0}.
void paint_frame(Bitmap& target, Window& w, Point o) {
    Painter p(target);
    Rect r = Rect::from_xywh(o.x, o.y, w.rect().width(), w.rect().height());
    if (w.style() & StyleBorder) {
        p.draw_rect(r, Pen{sys_colors::dark_shadow});
        r = r.inflated(-1);
    }
    if (w.style() & StyleClientEdge)
        p.draw_edge(r, Edge::Sunken);
}

namespace {
// Recursive. It paints the window's decoration or frame, then its menu bar, then its client
// surface, then each visible child, all clipped to clip. A child is clipped to its parent's client
// rectangle, so it never shows outside it. Children later in children() are drawn over earlier
// ones.
void compose_into(Bitmap& dst, Window& w, Point outer, Rect clip) {
    Rect outer_rect = Rect::from_xywh(outer.x, outer.y, w.rect().width(), w.rect().height()).intersected(clip);
    // Nothing of this window falls inside the clip, so its children are skipped too.
    if (outer_rect.empty())
        return;
    int f = w.frame_width();
    int mb = w.menu_bar_height();
    // Only top-levels with a caption we draw get the full decoration, drawn active when the focus
    // window belongs to this top-level. Any other window with a frame has its whole frame drawn
    // into a scratch bitmap, and only the clipped part is copied.
    if (!w.is_child() && w.caption_height() > 0) {
        paint_decoration(dst, w, ws().focus && ws().focus->top_level() == &w);
    } else if (f > 0) {
        Bitmap frame;
        frame.create(w.rect().width(), w.rect().height(), PixelFormat::Bgra32);
        paint_frame(frame, w, {0, 0});
        // Maps the clipped rectangle back to the frame bitmap. For example, outer (10,20) clipped
        // to (10,20)-(50,40) gives src (0,0)-(40,20).
        Rect src = outer_rect.translated(-outer.x, -outer.y);
        blit(frame, src, dst, {outer_rect.left, outer_rect.top});
    }
    if (mb > 0)
        paint_menu_bar(dst, w);
    // client_origin() is relative to the outer rectangle, so it is added to outer to get the
    // client position in dst.
    Point client{outer.x + w.client_origin().x, outer.y + w.client_origin().y};
    Size cs = w.client_size();
    Rect client_rect = Rect::from_xywh(client.x, client.y, cs.width, cs.height).intersected(clip);
    if (client_rect.empty())
        return;
    // The client rectangle is translated back into surface coordinates, so only the visible part
    // of the surface is copied.
    blit(w.surface(), client_rect.translated(-client.x, -client.y), dst, {client_rect.left, client_rect.top});
    // Child rects are relative to the parent's client area, so they are offset from client, not
    // from outer.
    for (Window* c : w.children())
        if (c->is_visible())
            compose_into(dst, *c, {client.x + c->rect().left, client.y + c->rect().top}, client_rect);
}
} // namespace

namespace {
// The icon at 16 x 16 (nearest pixel), transparent where its alpha is 0.
void draw_small_icon(Bitmap& target, const Bitmap& icon, Point at) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Nearest pixel: for a 32-pixel-wide icon, x = 5 reads column 10. Any nonzero alpha is
            // drawn fully opaque.
            std::uint32_t v = icon.pixel(x * icon.width() / 16, y * icon.height() / 16);
            if (v >> 24)
                target.set_pixel(at.x + x, at.y + y, v | 0xFF000000u);
        }
}
} // namespace

// The boxes are right-aligned in the caption, each 16 pixels wide and h - 4 tall. For width 200
// and frame 4: close left = 200-4-2-16 = 178, maximize 160, minimize 144. Minimize and maximize
// are both returned if either style bit is set, and both are empty if neither is set.
Rect caption_box_rect(const Window& top, CaptionBox box) {
    int f = top.frame_width();
    int h = top.caption_height();
    Rect close = Rect::from_xywh(top.rect().width() - f - 2 - 16, f + 2, 16, h - 4);
    if (box == CaptionBox::Close)
        return close;
    if (!(top.style() & (StyleMinimizeBox | StyleMaximizeBox)))
        return {};
    Rect maximize = close.translated(-16 - 2, 0);
    return box == CaptionBox::Maximize ? maximize : maximize.translated(-16, 0);
}

Rect caption_icon_rect(const Window& top) {
    int f = top.frame_width();
    // The height is clamped at 0 for windows whose caption is shorter than 2 pixels.
    return Rect::from_xywh(f + 2, f + 1, 16, std::max(0, top.caption_height() - 2));
}

namespace {

// The glyphs of the boxes, in the button's face; greyed when the window lacks the box.
void draw_box_glyph(Painter& p, Rect face, CaptionBox box, bool restore, bool enabled) {
    // Close is an X made of seven diagonal steps, each 2 pixels wide. Minimize is a bar. Maximize
    // is a box with a thick top. Restore is two overlapping boxes; the front one is filled with
    // face so it hides the back one's lines.
    Color ink = enabled ? sys_colors::button_text : sys_colors::gray_text;
    Point c{face.left + face.width() / 2, face.top + face.height() / 2};
    if (box == CaptionBox::Close) {
        for (int d = -3; d <= 3; ++d) {
            p.fill_rect(Rect::from_xywh(c.x + d - 1, c.y + d, 2, 1), ink);
            p.fill_rect(Rect::from_xywh(c.x + d - 1, c.y - d, 2, 1), ink);
        }
    } else if (box == CaptionBox::Minimize) {
        p.fill_rect(Rect::from_xywh(c.x - 4, c.y + 2, 6, 2), ink);
    } else if (!restore) {
        Rect r = Rect::from_xywh(c.x - 4, c.y - 4, 9, 8);
        p.draw_rect(r, Pen{ink});
        p.fill_rect(Rect::from_xywh(r.left, r.top + 1, r.width(), 1), ink);
    } else {
        Rect back = Rect::from_xywh(c.x - 2, c.y - 5, 7, 6), front = Rect::from_xywh(c.x - 5, c.y - 2, 7, 6);
        p.draw_rect(back, Pen{ink});
        p.fill_rect(front, sys_colors::face);
        p.draw_rect(front, Pen{ink});
        p.fill_rect(Rect::from_xywh(front.left, front.top + 1, front.width(), 1), ink);
    }
}

} // namespace

void paint_decoration(Bitmap& target, Window& top, bool active) {
    Painter p(target);
    Rect r = Rect::from_xywh(0, 0, top.rect().width(), top.rect().height());
    Rect in = p.draw_edge(r, Edge::Raised, Painter::Fill::Face);
    // The caption strip sits one pixel inside the raised edge and is caption_height() rows tall.
    Rect cap{in.left + 1, in.top + 1, in.right - 1, in.top + 1 + top.caption_height() - 1};
    p.fill_rect(cap, active ? sys_colors::active_caption : sys_colors::inactive_caption);
    const Font& bold = Font::ui(FontWeight::Bold);
    Rect box = caption_box_rect(top, CaptionBox::Close);
    Rect min_box = caption_box_rect(top, CaptionBox::Minimize);
    // The title stops 2 pixels before the minimize box when there is one, otherwise before the
    // close box.
    int text_right = (min_box.empty() ? box.left : min_box.left) - 2;
    int text_left = cap.left + 4;
    if (const Bitmap* icon = top.icon()) {
        // The icon is centred vertically in the caption, and the title moves 18 pixels right to
        // make room for it.
        draw_small_icon(target, *icon, {cap.left + 2, cap.top + (cap.height() - 16) / 2});
        text_left += 18;
    }
    p.draw_text_in(Rect{text_left, cap.top, text_right, cap.bottom}, top.text(), bold, sys_colors::caption_text);
    const bool maximized = top.show_state() == ShowState::Maximized;
    // Style 0 keeps close always enabled. The other boxes are drawn greyed unless their own style
    // bit is set. The maximized flag only changes the maximize glyph, into restore.
    for (auto [kind, style] : {std::pair<CaptionBox, unsigned>{CaptionBox::Close, 0u},
                               std::pair<CaptionBox, unsigned>{CaptionBox::Maximize, StyleMaximizeBox},
                               std::pair<CaptionBox, unsigned>{CaptionBox::Minimize, StyleMinimizeBox}}) {
        Rect r = caption_box_rect(top, kind);
        if (r.empty())
            continue;
        Rect face = p.draw_edge(r, Edge::Button, Painter::Fill::Face);
        draw_box_glyph(p, face, kind, maximized, style == 0 || (top.style() & style));
    }
}

Bitmap WindowSystem::compose(Window& top) {
    Bitmap out;
    // At least 1 x 1, so create() never gets a zero size.
    out.create(std::max(1, top.rect().width()), std::max(1, top.rect().height()), PixelFormat::Bgra32);
    compose_into(out, top, {0, 0}, out.rect());
    return out;
}

} // namespace platform
