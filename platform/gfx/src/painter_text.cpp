// Text drawing: glyph masks blended over the bitmap (transparent
// background), alignment in a rectangle and mnemonic underlines.
#include <algorithm>

#include "platform/painter.h"

namespace platform {

namespace {

uint8_t mix(uint8_t over, uint8_t under, int coverage) {
    // Rounded blend of one channel: coverage 255 gives over, 0 gives under. E.g. over 255, under
    // 0, coverage 128: (32640 + 127) / 255 = 128.
    return uint8_t((over * coverage + under * (255 - coverage) + 127) / 255);
}

}  // namespace

// Each '&' is dropped and the byte after it kept, so "&&" yields one '&' and a trailing lone '&'
// disappears. E.g. "Save &As" gives "Save As".
std::string strip_mnemonic(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (++i == caption.size()) break;
        }
        out += caption[i];
    }
    return out;
}

Rect Painter::blend_glyph(const Glyph& g, int pen_x, int baseline, Color color, const Rect& clip) {
    // The glyph's bearings place its coverage box against the pen position and baseline. Only the
    // part inside clip is blended, and that part, possibly empty, is returned. The caller must
    // already have called prepare_write.
    const Rect box = Rect::from_xywh(pen_x + g.left, baseline - g.top, g.width, g.height);
    const Rect vis = box.intersected(clip);
    for (int y = vis.top; y < vis.bottom; ++y) {
        const uint8_t* cov = g.coverage.data() + size_t(y - box.top) * size_t(g.width);
        uint8_t* row = m_target.row_top_down(y);
        for (int x = vis.left; x < vis.right; ++x) {
            const int c = cov[x - box.left];
            if (c == 0) continue;
            uint8_t* px = row + 4 * x;
            px[0] = mix(color.b, px[0], c);
            px[1] = mix(color.g, px[1], c);
            px[2] = mix(color.r, px[2], c);
            // Every pixel with nonzero coverage ends up fully opaque, whatever alpha it had
            // before.
            px[3] = 255;
        }
    }
    return vis;
}

// Returns the pen x in caller coordinates. Once the pen passes the clip's right edge the loop
// stops, so for clipped text this is not the full text width.
int Painter::draw_text(Point top_left, std::string_view s, const Font& font, Color color) {
    int x = top_left.x + m_origin.x;
    const int baseline = top_left.y + m_origin.y + font.ascent();
    Rect touched{};
    if (!m_clip.empty()) m_target.prepare_write();
    for (size_t pos = 0; pos < s.size();) {
        const Glyph& g = font.glyph(next_code_point(s, pos));
        if (x >= m_clip.right) break;
        const Rect vis = blend_glyph(g, x, baseline, color, m_clip);
        touched = touched.united(vis);
        x += g.advance;
    }
    m_target.note_write(touched);
    return x - m_origin.x;
}

void Painter::draw_text_in(const Rect& r, std::string_view s, const Font& font, Color color,
                           HAlign h, VAlign v, Mnemonic m) {
    // In both Mnemonic modes other than Plain, the markers are stripped before measuring and
    // drawing.
    const std::string shown = m == Mnemonic::Plain ? std::string(s) : strip_mnemonic(s);
    const int width = font.text_width(shown);
    int x = r.left;
    // Integer halving: text wider than r starts left of r.left, and the narrowed clip below cuts
    // it off.
    if (h == HAlign::Center) x = r.left + (r.width() - width) / 2;
    if (h == HAlign::Right) x = r.right - width;
    int y = r.top;
    if (v == VAlign::Center) y = r.top + (r.height() - font.line_height()) / 2;
    if (v == VAlign::Bottom) y = r.bottom - font.line_height();

    const Rect saved = m_clip;
    // The clip is narrowed to r only for this call and restored at the end, so neither text nor
    // underline spills outside r.
    m_clip = r.translated(m_origin.x, m_origin.y).intersected(m_clip);
    draw_text({x, y}, shown, font, color);
    if (m == Mnemonic::Underline) {
        // The marked character is the one after the first single '&'.
        const std::string_view raw = s;
        // shown_pos follows the byte in shown that matches raw[i]. Only a marker '&' has no
        // counterpart, which the skipped second '&' of a pair accounts for. E.g. raw "a&&b&c" and
        // shown "a&bc": the marker before 'c' is found at shown_pos 3.
        size_t shown_pos = 0;
        for (size_t i = 0; i + 1 < raw.size(); ++i, ++shown_pos) {
            if (raw[i] != '&') continue;
            if (raw[i + 1] == '&') {
                ++i;
                continue;
            }
            size_t end = shown_pos;
            // end moves past one whole UTF-8 sequence, so a multi-byte marked character is
            // underlined at its full width.
            next_code_point(shown, end);
            const int ux = x + font.text_width(std::string_view(shown).substr(0, shown_pos));
            const int uw = font.text_width(std::string_view(shown).substr(shown_pos, end - shown_pos));
            // A one-pixel line just below the baseline, as wide as the marked character.
            fill_rect(Rect::from_xywh(ux, y + font.ascent() + 1, uw, 1), color);
            break;
        }
    }
    m_clip = saved;
}

}  // namespace platform
