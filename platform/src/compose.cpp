// Composes a top-level window's picture: frames, menu bar, client surfaces of children.
#include "platform/blit.h"
#include "platform/menu.h"
#include "platform/painter.h"
#include "platform/font.h"
#include "window_system.h"

namespace platform {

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
void compose_into(Bitmap& dst, Window& w, Point outer, Rect clip) {
    Rect outer_rect = Rect::from_xywh(outer.x, outer.y, w.rect().width(), w.rect().height()).intersected(clip);
    if (outer_rect.empty())
        return;
    int f = w.frame_width();
    int mb = w.menu_bar_height();
    if (!w.is_child() && w.caption_height() > 0) {
        paint_decoration(dst, w, ws().focus && ws().focus->top_level() == &w);
    } else if (f > 0) {
        Bitmap frame;
        frame.create(w.rect().width(), w.rect().height(), PixelFormat::Bgra32);
        paint_frame(frame, w, {0, 0});
        Rect src = outer_rect.translated(-outer.x, -outer.y);
        blit(frame, src, dst, {outer_rect.left, outer_rect.top});
    }
    if (mb > 0)
        paint_menu_bar(dst, w);
    Point client{outer.x + w.client_origin().x, outer.y + w.client_origin().y};
    Size cs = w.client_size();
    Rect client_rect = Rect::from_xywh(client.x, client.y, cs.width, cs.height).intersected(clip);
    if (client_rect.empty())
        return;
    blit(w.surface(), client_rect.translated(-client.x, -client.y), dst, {client_rect.left, client_rect.top});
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
            std::uint32_t v = icon.pixel(x * icon.width() / 16, y * icon.height() / 16);
            if (v >> 24)
                target.set_pixel(at.x + x, at.y + y, v | 0xFF000000u);
        }
}
} // namespace

Rect close_box_rect(const Window& top) {
    int f = top.frame_width();
    int h = top.caption_height();
    return Rect::from_xywh(top.rect().width() - f - 2 - 16, f + 2, 16, h - 4);
}

void paint_decoration(Bitmap& target, Window& top, bool active) {
    Painter p(target);
    Rect r = Rect::from_xywh(0, 0, top.rect().width(), top.rect().height());
    Rect in = p.draw_edge(r, Edge::Raised, Painter::Fill::Face);
    Rect cap{in.left + 1, in.top + 1, in.right - 1, in.top + 1 + top.caption_height() - 1};
    p.fill_rect(cap, active ? sys_colors::active_caption : sys_colors::inactive_caption);
    const Font& bold = Font::ui(FontWeight::Bold);
    Rect box = close_box_rect(top);
    int text_left = cap.left + 4;
    if (const Bitmap* icon = top.icon()) {
        draw_small_icon(target, *icon, {cap.left + 2, cap.top + (cap.height() - 16) / 2});
        text_left += 18;
    }
    p.draw_text_in(Rect{text_left, cap.top, box.left - 2, cap.bottom}, top.text(), bold, sys_colors::caption_text);
    Rect face = p.draw_edge(box, Edge::Button, Painter::Fill::Face);
    Point c{face.left + face.width() / 2, face.top + face.height() / 2};
    for (int d = -3; d <= 3; ++d) {
        p.fill_rect(Rect::from_xywh(c.x + d - 1, c.y + d, 2, 1), sys_colors::button_text);
        p.fill_rect(Rect::from_xywh(c.x + d - 1, c.y - d, 2, 1), sys_colors::button_text);
    }
}

Bitmap WindowSystem::compose(Window& top) {
    Bitmap out;
    out.create(std::max(1, top.rect().width()), std::max(1, top.rect().height()), PixelFormat::Bgra32);
    compose_into(out, top, {0, 0}, out.rect());
    return out;
}

} // namespace platform
