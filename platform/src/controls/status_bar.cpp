// Status bar: parts set by right edges, each with a text in a sunken well.
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/painter.h"
#include "platform/toolbar.h"

namespace platform {

StatusBar::StatusBar(const WindowDesc& desc) : Window(desc) {}

void StatusBar::set_parts(std::vector<int> right_edges) {
    // An empty list becomes a single part of -1, which reaches the right edge, so the bar always
    // has at least one part; texts of parts that remain are kept.
    if (right_edges.empty())
        right_edges.push_back(-1);
    m_parts = std::move(right_edges);
    m_texts.resize(m_parts.size());
    invalidate();
}

void StatusBar::set_part_text(int part, std::string text) {
    if (part < 0 || part >= int(m_texts.size()))
        return;
    // With the headless backend each change is recorded as the part number, a bar, and the text.
    if (backend() == BackendKind::Headless)
        headless::Script::get().record(headless::EventKind::Status, std::to_string(part) + "|" + text);
    m_texts[part] = std::move(text);
    invalidate();
}

const std::string& StatusBar::part_text(int part) const {
    static const std::string empty;
    // An out-of-range part gets a reference to a static empty string, which stays valid.
    return part >= 0 && part < int(m_texts.size()) ? m_texts[part] : empty;
}

int StatusBar::height() const { return Font::ui().line_height() + 9; }

void StatusBar::fit_to_parent() {
    if (!parent())
        return;
    Size ps = parent()->client_size();
    // Spans the parent's full width along its bottom edge.
    move(Rect::from_xywh(0, ps.height - height(), ps.width, height()));
}

std::intptr_t StatusBar::on_message(Message& m) {
    if (m.kind == MessageKind::Size) { // the parent forwards its own Size here
        fit_to_parent();
        return 0;
    }
    return Window::on_message(m);
}

void StatusBar::paint(Bitmap& s) {
    Painter p(s);
    p.fill_rect(s.rect(), sys_colors::face);
    int left = 0;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        // A -1 edge reaches the bar's right edge; others are cut to its width. Each part starts
        // where the last ended: edges 100 and -1 on a 300-wide bar give wells 0 to 98 and 100 to
        // 298.
        int right = m_parts[i] < 0 ? s.width() : std::min(m_parts[i], s.width());
        Rect well{left, 2, right - 2, s.height()};
        // A well of 2 pixels or narrower draws nothing, but the next part still starts at this
        // part's right edge.
        if (well.width() > 2) {
            Rect in = p.draw_edge(well, Edge::SunkenThin);
            p.draw_text_in(in.translated(2, 0), m_texts[i], Font::ui(), sys_colors::window_text);
        }
        left = right;
    }
}

} // namespace platform
