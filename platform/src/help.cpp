// The help viewer: one window with the help file's text, scrollable by keys.
#include "platform/help.h"

#include <fstream>
#include <sstream>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "window_system.h"

namespace platform {

namespace {

// This is the single help window. Its own Destroy handling and close_help clear it, so a later
// show_help either reuses a live window or creates a new one.
Window* g_help = nullptr;

bool valid_utf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        // n is the number of continuation bytes implied by the lead byte's high bits. A byte that
        // cannot start a sequence gives -1. The bound test rejects a sequence cut off at the end
        // of the string.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

std::string display_text(std::string raw) {
    // Carriage returns are removed, so CRLF files show single line breaks. Text that is not valid
    // UTF-8 is converted as code page 1252.
    std::erase(raw, '\r');
    return valid_utf8(raw) ? raw : utf8_from_cp1252(raw);
}

} // namespace

bool show_help(Window* owner, const std::string& path) {
    // The file is read whole in binary. A file that cannot be opened returns false and shows
    // nothing.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    if (backend() == BackendKind::Headless)
        headless::Script::get().record(headless::EventKind::Help, path);
    std::string text = display_text(ss.str());
    // If the window already exists, its edit (id 1) gets the new text and the window is shown
    // again, instead of opening a second one.
    if (is_window(g_help)) {
        if (auto* e = dynamic_cast<Edit*>(g_help->child_by_id(1)))
            e->set_text(text);
        g_help->show(ShowState::Normal);
        return true;
    }
    WindowDesc d;
    d.title = "Ayuda";
    Rect wa = work_area();
    d.rect = Rect::from_xywh(wa.left + 60, wa.top + 60, 560, 440);
    d.style = StyleCaption | StyleSizable | StyleMinimizeBox | StyleMaximizeBox;
    d.parent = owner ? owner->top_level() : nullptr;
    d.background = sys_colors::face;
    // On Size, the edit is stretched to the new client size given in m.x and m.y. On Destroy,
    // g_help is cleared only if it still points to this window.
    d.handler = [](Window& w, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::Size)
            if (Window* e = w.child_by_id(1))
                e->move(Rect::from_xywh(0, 0, m.x, m.y));
        if (m.kind == MessageKind::Destroy && g_help == &w)
            g_help = nullptr;
        return w.default_handler(m);
    };
    g_help = create_window(d);
    if (!g_help)
        return false;
    Size cs = g_help->client_size();
    // A read-only, multi-line edit fills the client area, and focusing it lets keys scroll the
    // text.
    create_control(g_help, {ControlKind::Edit, 1, text, Rect::from_xywh(0, 0, cs.width, cs.height),
                            CtlMultiLine | CtlReadOnly | CtlVScroll});
    g_help->show(ShowState::Normal);
    set_focus(g_help->child_by_id(1));
    return true;
}

void close_help() {
    if (is_window(g_help))
        destroy_window(g_help);
    g_help = nullptr;
}

} // namespace platform
