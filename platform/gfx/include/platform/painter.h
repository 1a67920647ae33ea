// Drawing onto a 32-bit Bitmap: pens, lines, rectangles, pixels, classic 3D
// edges and text. Coordinates are top-down and relative to the painter's
// origin; everything is clipped to the clip rectangle and the bitmap.
//
// A Painter borrows its bitmap and must not outlive it. Painting on an
// Indexed8 bitmap does nothing (the 8-bit images have their own drawing).
#pragma once

#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/font.h"
#include "platform/geometry.h"

namespace platform {

enum class PenStyle {
    Solid,
    Dotted,  // one pixel on, one off, starting on at the line's first pixel
};

struct Pen {
    Color color = colors::black;
    PenStyle style = PenStyle::Solid;
};

// Whether a line's end point is drawn. The classic line call leaves it out,
// so that joined lines do not draw their shared corner twice.
enum class LineEnd { Excluded, Included };

// Classic 3D borders. Raised and Sunken are two pixels wide, the others as
// noted. Colours come from sys_colors.
enum class Edge {
    Raised,      // window and dialog frame: light/dark_shadow outside, highlight/shadow inside
    Sunken,      // edit box, tree, status well: shadow/highlight outside, dark_shadow/light inside
    RaisedThin,  // 1 pixel: highlight top-left, shadow bottom-right (toolbar button, status part)
    SunkenThin,  // 1 pixel: shadow top-left, highlight bottom-right
    Etched,      // 2 pixels: shadow then highlight (group box, separator)
    Button,      // push button up: highlight/dark_shadow outside, face/shadow inside
    ButtonDown,  // push button pressed: dark_shadow outside, shadow inside, all round
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// How draw_text_in treats '&' in menu and button captions: Underline draws
// the character after '&' underlined, Hide just drops the '&'; "&&" is a
// plain '&' in both. Plain shows the text as it is.
enum class Mnemonic { Plain, Underline, Hide };

// The caption without its mnemonic marks ("&Abrir" -> "Abrir").
std::string strip_mnemonic(std::string_view caption);

class Painter {
public:
    explicit Painter(Bitmap& target);

    Bitmap& target() { return m_target; }

    // The origin moves every later coordinate (like a child window inside
    // its parent's surface). The clip rectangle is given in origin
    // coordinates too and is always kept inside the bitmap.
    void set_origin(Point origin);
    Point origin() const { return m_origin; }
    void set_clip(const Rect& clip);
    void reset_clip();  // the whole bitmap
    Rect clip() const;  // in origin coordinates

    void set_pixel(Point p, Color c);
    // Lines in the classic way: Bresenham, from `from` towards `to`.
    void draw_line(Point from, Point to, const Pen& pen, LineEnd end = LineEnd::Excluded);
    // One-pixel outline just inside r (its right and bottom lines are at
    // r.right - 1 and r.bottom - 1).
    void draw_rect(const Rect& r, const Pen& pen);
    void fill_rect(const Rect& r, Color c);
    // Draws the border inside r and returns what is left inside it. When
    // fill is set the inside is filled with sys_colors::face.
    enum class Fill { None, Face };
    Rect draw_edge(const Rect& r, Edge edge, Fill fill = Fill::None);
    // A focus rectangle: dotted one-pixel outline inside r.
    void draw_focus_rect(const Rect& r);

    // Text on a transparent background; top_left is the top of the line box
    // (the baseline is top_left.y + font.ascent()). Newlines are not special.
    // Returns the x just past the text.
    int draw_text(Point top_left, std::string_view utf8, const Font& font, Color color);
    // One line of text aligned inside r and clipped to it.
    void draw_text_in(const Rect& r, std::string_view utf8, const Font& font, Color color,
                      HAlign h = HAlign::Left, VAlign v = VAlign::Center,
                      Mnemonic m = Mnemonic::Plain);

private:
    void plot(int x, int y, uint32_t value);  // device coordinates inside the clip
    void trace_line(Point a, Point b, const Pen& pen, LineEnd end, int& phase);
    void fill_device(Rect r, uint32_t value);
    // Returns the area it wrote.
    Rect blend_glyph(const Glyph& g, int pen_x, int baseline, Color color, const Rect& clip);

    Bitmap& m_target;
    Point m_origin{};
    Rect m_clip{};  // device coordinates
};

}  // namespace platform
