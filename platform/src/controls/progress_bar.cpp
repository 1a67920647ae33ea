// Progress bar: range, step, position, drawn as classic blocks.
#include <algorithm>

#include "platform/controls.h"
#include "platform/painter.h"

namespace platform {

ProgressBar::ProgressBar(const WindowDesc& desc) : Window(desc) {}

void ProgressBar::set_range(int low, int high) {
    m_low = low;
    m_high = std::max(high, low);
    m_pos = std::clamp(m_pos, m_low, m_high);
    invalidate();
}

int ProgressBar::filled_width(int pos) const {
    int span = m_high - m_low;
    int inner = std::max(0, client_size().width - 2);
    return span <= 0 ? 0 : int((long long)(pos - m_low) * inner / span);
}

// Long jobs step the bar many times per pixel; repainting only when the
// filled part changes keeps the bar from costing more than the job.
void ProgressBar::move_to(int pos) {
    if (pos == m_pos)
        return;
    bool changed = filled_width(pos) != filled_width(m_pos);
    m_pos = pos;
    if (changed)
        invalidate();
}

void ProgressBar::set_pos(int pos) { move_to(std::clamp(pos, m_low, m_high)); }

int ProgressBar::step_it() {
    int old = m_pos;
    int next = m_pos + m_step;
    // Past the end the bar starts again from the low end, as the classic control does.
    if (next > m_high)
        next = m_low + (next - m_high);
    move_to(std::clamp(next, m_low, m_high));
    return old;
}

void ProgressBar::paint(Bitmap& s) {
    Painter p(s);
    p.fill_rect(s.rect(), sys_colors::face);
    if (m_high <= m_low)
        return;
    Rect inner = s.rect().inflated(-1);
    int filled = filled_width(m_pos);
    int block = std::max(4, inner.height() * 2 / 3);
    for (int x = 0; x < filled; x += block + 2) {
        int w = std::min(block, filled - x);
        p.fill_rect(Rect::from_xywh(inner.left + x, inner.top, w, inner.height()), sys_colors::progress);
    }
}

} // namespace platform
