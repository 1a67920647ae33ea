// The one tooltip window: yellow box with a line of text near the pointer.
#include "platform/font.h"
#include "platform/painter.h"
#include "platform/toolbar.h"
#include "window_system.h"

namespace platform {

namespace {
// May point at a window destroyed by other means, so each user checks is_window before using it.
Window* g_tip = nullptr;

class TipWindow : public Window {
public:
    explicit TipWindow(const WindowDesc& d) : Window(d) {}

protected:
    // The fill covers the whole surface, which is why show_tooltip turns background erasing off;
    // the text sits inside the 1-pixel border, 2 pixels from its left edge.
    void paint(Bitmap& s) override {
        Painter p(s);
        p.fill_rect(s.rect(), sys_colors::tooltip);
        p.draw_rect(s.rect(), Pen{sys_colors::dark_shadow});
        p.draw_text_in(s.rect().inflated(-1).translated(2, 0), text(), Font::ui(), sys_colors::tooltip_text);
    }
};
} // namespace

// Any earlier tooltip goes first. The box's top-left is at the given screen point, sized to the
// text plus 8 pixels across and 4 down.
void show_tooltip(const std::string& text, Point screen) {
    hide_tooltip();
    WindowDesc d;
    d.title = text;
    d.rect = Rect::from_xywh(screen.x, screen.y, Font::ui().text_width(text) + 8, Font::ui().line_height() + 4);
    d.style = StylePopup | StyleTopmost;
    d.erase_background = false;
    // adopt gives null when creation fails, so nothing is shown then.
    g_tip = ws().adopt(d, new TipWindow(d));
    if (g_tip)
        g_tip->show(ShowState::Normal);
}

void hide_tooltip() {
    if (g_tip && is_window(g_tip))
        destroy_window(g_tip);
    g_tip = nullptr;
}

bool tooltip_shown() { return g_tip && is_window(g_tip); }

} // namespace platform
