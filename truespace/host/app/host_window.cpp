/*
 * Builds the host's window: a static label that shows the current selection and a child button
 * drawn and handled by plugin_button. g_info is the state shared with refresh_host_window.
 * Registering on_redraw makes every redraw a plug-in asks for refresh the label. Destroying the
 * window posts a quit, which ends the message loop. Escape posts Close, which leads there too.
 */
#include "host_window.h"

#include <cstdio>

#include "platform/controls.h"
#include "platform/painter.h"
#include "platform/queue.h"
#include "platform/ui.h"
#include "tsx/host.h"

namespace tshost {

namespace {

constexpr int kInfoId = 10;
platform::Window* g_info = nullptr;

std::string selection_text() {
    tsxGNODE* sel = tsxGetCurrentSelection();
    if (!sel)
        return "Nothing selected";
    char buf[200];
    // The text is cut short at 199 characters if the node name is long. A node that is not a
    // polyhedron still goes through the polyhedron calls.
    std::snprintf(buf, sizeof buf, "Selected: %s (%d faces, %d vertices)", node_name(sel).c_str(),
                  tsxPolyhGetNbrFaces(sel), tsxPolyhGetNbrVxs(sel));
    return buf;
}

// A raised button that tells left from right clicks.
std::intptr_t plugin_button(LoadedPlugin& plugin, platform::Window& w, platform::Message& m) {
    switch (m.kind) {
    case platform::MessageKind::Paint: {
        platform::Painter p(w.surface());
        // The raised edge is painted first, and the label is centred in the inner rectangle it
        // returns.
        platform::Rect inner = p.draw_edge(w.client_rect(), platform::Edge::Raised, platform::Painter::Fill::Face);
        p.draw_text_in(inner, plugin.name(), platform::Font::ui(), platform::sys_colors::button_text,
                       platform::HAlign::Center);
        return 0;
    }
    // Acting on button release, not press, follows the usual click behaviour.
    case platform::MessageKind::LeftUp:
        plugin.left_click();
        return 0;
    case platform::MessageKind::RightUp:
        plugin.right_click();
        return 0;
    default:
        return w.default_handler(m);
    }
}

} // namespace

void refresh_host_window() {
    // Checking is_window keeps calls made before the window exists, or after it is gone, from
    // touching a stale control.
    if (platform::is_window(g_info))
        g_info->set_text(selection_text());
}

bool open_host_window(LoadedPlugin& plugin) {
    platform::WindowDesc d;
    d.title = "tshost";
    d.rect = platform::Rect::from_xywh(20, 20, 360, 150);
    d.style = platform::StyleCaption | platform::StyleMinimizeBox;
    d.background = platform::sys_colors::face;
    d.handler = [](platform::Window& w, platform::Message& m) -> std::intptr_t {
        if (m.kind == platform::MessageKind::Destroy)
            platform::post_quit(0);
        if (m.kind == platform::MessageKind::KeyDown && m.id == platform::vk::Escape) {
            platform::post(&w, platform::MessageKind::Close);
            return 0;
        }
        return w.default_handler(m);
    };
    platform::Window* top = platform::create_window(d);
    if (!top)
        return false;
    g_info = platform::create_control(top, {platform::ControlKind::Static, kInfoId, selection_text(),
                                            platform::Rect::from_xywh(10, 10, 340, 18)});
    platform::WindowDesc b;
    b.rect = platform::Rect::from_xywh(10, 40, 100, 60);
    b.style = platform::StyleChild;
    b.parent = top;
    b.id = 20;
    // The handler keeps a reference to plugin, so the LoadedPlugin must outlive the window. In
    // main it lives until after the loop ends.
    b.handler = [&plugin](platform::Window& w, platform::Message& m) { return plugin_button(plugin, w, m); };
    platform::create_window(b);
    // The on_redraw handler replaces any earlier one. The node passed in is ignored, and the whole
    // label is rebuilt.
    on_redraw([](tsxGNODE*) { refresh_host_window(); });
    top->show(platform::ShowState::Normal);
    return true;
}

} // namespace tshost
