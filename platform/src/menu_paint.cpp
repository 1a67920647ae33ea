// Painting of the menu bar and of popup menus in the classic style.
#include "platform/font.h"
#include "platform/painter.h"
#include "menu_layout.h"
#include "window_system.h"

namespace platform {

namespace {
// A single process-wide pair holds the hot state, so at most one bar item on one top-level shows
// as pressed at a time.
const Window* g_hot_top = nullptr;
int g_hot_index = -1;

// Popups show only the part before the first tab. The bar draws the full text.
std::string label_of(const MenuItem& item) {
    auto tab = item.text.find('\t');
    return tab == std::string::npos ? item.text : item.text.substr(0, tab);
}

// Three stacked two-segment strokes, each one pixel lower than the last, make a check mark three
// pixels thick around c.
void draw_check(Painter& p, Point c, Color color) {
    for (int i = 0; i < 3; ++i) {
        p.draw_line({c.x - 3, c.y - 1 + i}, {c.x - 1, c.y + 1 + i}, Pen{color}, LineEnd::Included);
        p.draw_line({c.x - 1, c.y + 1 + i}, {c.x + 3, c.y - 3 + i}, Pen{color}, LineEnd::Included);
    }
}

// Four vertical lines, each starting one pixel lower and ending one pixel higher than the last,
// form a triangle pointing right.
void draw_arrow(Painter& p, Point c, Color color) {
    for (int i = 0; i < 4; ++i)
        p.draw_line({c.x + i, c.y - 3 + i}, {c.x + i, c.y + 4 - i}, Pen{color});
}
} // namespace

int menu_bar_height_px() { return Font::ui().line_height() + 7; }

// Zero for child windows and windows without a menu, so callers can add it unconditionally.
int menu_bar_height_of(const Window& top) { return top.menu() && !top.is_child() ? menu_bar_height_px() : 0; }

// Items run left to right from x=2. Each is as wide as its label with the mnemonic stripped, plus
// 14. Rects are relative to the bar's top-left, the same origin that paint_menu_bar sets and
// menu_bar_hit subtracts.
std::vector<Rect> menu_bar_item_rects(const Menu& bar) {
    std::vector<Rect> rects;
    int x = 2;
    int h = menu_bar_height_px();
    for (const MenuItem& item : bar.items()) {
        int w = Font::ui().text_width(strip_mnemonic(item.text)) + 14;
        rects.push_back(Rect::from_xywh(x, 1, w, h - 3));
        x += w;
    }
    return rects;
}

void set_menu_bar_hot(const Window* top, int index) {
    // A negative index clears the owner too. The window is repainted only while it is still alive.
    g_hot_top = index >= 0 ? top : nullptr;
    g_hot_index = index;
    if (top && WindowSystem::instance().alive(top))
        ws().mark_dirty(*const_cast<Window*>(top));
}

void paint_menu_bar(Bitmap& target, Window& top) {
    Painter p(target);
    int h = menu_bar_height_px();
    int f = top.frame_width();
    // Moves the origin past the frame and caption so the item rects apply unchanged.
    p.set_origin({f, f + top.caption_height()});
    int w = top.rect().width() - 2 * f;
    p.fill_rect(Rect::from_xywh(0, 0, w, h), sys_colors::face);
    p.draw_line({0, h - 1}, {w, h - 1}, Pen{sys_colors::shadow});
    auto rects = menu_bar_item_rects(*top.menu());
    for (size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& item = top.menu()->items()[i];
        if (g_hot_top == &top && g_hot_index == int(i))
            p.draw_edge(rects[i], Edge::SunkenThin);
        Color c = item.grayed() ? sys_colors::gray_text : sys_colors::window_text;
        p.draw_text_in(rects[i], item.text, Font::ui(), c, HAlign::Center, VAlign::Center, Mnemonic::Underline);
    }
}

// Items start 3 pixels inside the popup on every side, matching the 6 added to both dimensions in
// popup_size.
std::vector<Rect> popup_item_rects(const Menu& menu, int width) {
    std::vector<Rect> rects;
    int y = 3;
    for (const MenuItem& item : menu.items()) {
        int h = item.separator() ? kMenuSeparatorHeight : kMenuItemHeight;
        rects.push_back(Rect::from_xywh(3, y, width - 6, h));
        y += h;
    }
    return rects;
}

Size popup_size(const Menu& menu) {
    // Example: two items and one separator give a height of 6+18+9+18=51. The width is at least
    // 60, or the widest label plus 50.
    int w = 60, h = 6;
    for (const MenuItem& item : menu.items()) {
        w = std::max(w, Font::ui().text_width(strip_mnemonic(label_of(item))) + 50);
        h += item.separator() ? kMenuSeparatorHeight : kMenuItemHeight;
    }
    return {w, h};
}

void paint_popup(Bitmap& target, const Menu& menu, int hot) {
    Painter p(target);
    p.draw_edge(target.rect(), Edge::Raised, Painter::Fill::Face);
    auto rects = popup_item_rects(menu, target.width());
    for (size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& item = menu.items()[i];
        Rect r = rects[i];
        if (item.separator()) {
            // The separator is a 2-pixel etched line near the middle of its 9-pixel slot.
            int y = r.top + r.height() / 2 - 1;
            p.draw_edge(Rect{r.left + 1, y, r.right - 1, y + 2}, Edge::Etched);
            continue;
        }
        bool is_hot = int(i) == hot;
        Color text = item.grayed() ? sys_colors::gray_text : sys_colors::window_text;
        if (is_hot) {
            p.fill_rect(r, sys_colors::selection);
            if (!item.grayed())
                text = sys_colors::selection_text;
        } else if (item.grayed()) {
            // A greyed item that isn't hot first gets its label in the highlight colour, shifted
            // one pixel right and down. The gray text drawn over it leaves an embossed edge.
            p.draw_text_in(Rect{r.left + 21, r.top + 1, r.right - 15, r.bottom + 1}, label_of(item), Font::ui(),
                           sys_colors::highlight, HAlign::Left, VAlign::Center, Mnemonic::Underline);
        }
        if (item.checked())
            draw_check(p, {r.left + 9, r.top + r.height() / 2}, text);
        // The text starts 20 pixels in, which leaves room for the check centred at +9. It stops 16
        // short of the right edge to clear the submenu arrow at -10.
        p.draw_text_in(Rect{r.left + 20, r.top, r.right - 16, r.bottom}, label_of(item), Font::ui(), text,
                       HAlign::Left, VAlign::Center, Mnemonic::Underline);
        if (item.submenu)
            draw_arrow(p, {r.right - 10, r.top + r.height() / 2}, text);
    }
}

} // namespace platform
