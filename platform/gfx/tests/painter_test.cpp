// Exact pixels of lines, rectangles, clipping and the classic 3D edges.
#include "platform/painter.h"

#include <gtest/gtest.h>

#include <climits>

#include "art.h"

namespace platform {
namespace {

using Art = std::vector<std::string>;
// Colours outside this legend have no character of their own, so every expected picture below uses
// only white '.' and black '#'.
const test::Legend ink{{'.', colors::white}, {'#', colors::black}};

// Starts each case from all white, so any '#' in the result was drawn by the call under test.
Bitmap blank(int w, int h) { return test::filled(w, h, colors::white); }

TEST(Painter, Lines) {
    const Pen solid{colors::black, PenStyle::Solid}, dotted{colors::black, PenStyle::Dotted};
    struct Case {
        const char* name;
        Point from, to;
        Pen pen;
        LineEnd end;
        Art want;
    } cases[] = {
        {"end left out", {1, 1}, {5, 1}, solid, LineEnd::Excluded,
         {"......", ".####.", "......"}},
        {"end drawn", {1, 1}, {5, 1}, solid, LineEnd::Included,
         {"......", ".#####", "......"}},
        {"right to left", {5, 2}, {0, 2}, solid, LineEnd::Excluded,
         {"......", "......", ".#####"}},
        {"vertical", {2, 0}, {2, 3}, solid, LineEnd::Included,
         {"..#...", "..#...", "..#..."}},
        {"shallow slope", {0, 0}, {5, 2}, solid, LineEnd::Included,
         {"##....", "..##..", "....##"}},
        {"dotted", {0, 1}, {6, 1}, dotted, LineEnd::Included,
         {"......", "#.#.#.", "......"}},
        {"dotted from the other end", {5, 0}, {0, 0}, dotted, LineEnd::Included,
         {".#.#.#", "......", "......"}},
        {"single point", {3, 1}, {3, 1}, solid, LineEnd::Included,
         {"......", "...#..", "......"}},
        {"zero length, end left out", {3, 1}, {3, 1}, solid, LineEnd::Excluded,
         {"......", "......", "......"}},
        {"far outside both ends", {INT_MIN / 2, 1}, {INT_MAX / 2, 1}, solid, LineEnd::Included,
         {"......", "######", "......"}},
    };
    // Each case gets a fresh 6 x 3 bitmap. The cases show LineEnd::Excluded leaving out only the
    // final point, and dotted lines counting their rhythm from the start point. The line from
    // INT_MIN / 2 to INT_MAX / 2 must still ink exactly the six visible pixels of row 1.
    for (const Case& c : cases) {
        Bitmap b = blank(6, 3);
        Painter(b).draw_line(c.from, c.to, c.pen, c.end);
        EXPECT_EQ(test::art(b, ink), c.want) << c.name;
    }
}

// From (-3, -12) to (10, 20), dx = 13 and dy = 32, so the line is steep. Both painters must land
// on the same pixels, whether clipping comes from the bitmap bounds or from an explicit set_clip.
TEST(Painter, SteepLineFromFarAwayMatchesTheShortOne) {
    // Clipping must not change which pixels a line picks.
    Bitmap near = blank(8, 8), far = blank(8, 8);
    Painter(near).draw_line({-3, -12}, {10, 20}, {}, LineEnd::Included);
    Painter p(far);
    p.set_clip({0, 0, 8, 8});
    p.draw_line({-3, -12}, {10, 20}, {}, LineEnd::Included);
    EXPECT_EQ(test::art(near, ink), test::art(far, ink));
    int inked = 0;
    // Each of the 8 rows is crossed exactly once, so the drawing must leave exactly 8 '#'.
    for (const auto& row : test::art(near, ink)) inked += int(std::count(row.begin(), row.end(), '#'));
    EXPECT_EQ(inked, 8);  // steep: one pixel per row
}

TEST(Painter, RectanglesOutlineFillAndDottedRhythm) {
    Bitmap b = blank(7, 5);
    Painter p(b);
    // The outline covers columns 0..3 and rows 0..2, with right and bottom exclusive. The fill
    // asks for rows 1..8 but gets rows 1..4, because the bitmap is only 5 high. The default pen
    // draws black here.
    p.draw_rect({0, 0, 4, 3}, {});
    p.fill_rect({5, 1, 7, 9}, colors::black);
    EXPECT_EQ(test::art(b, ink), (Art{"####...", "#..#.##", "####.##", ".....##", ".....##"}));

    // The dotted outline alternates along the whole perimeter, corners too.
    Bitmap d = blank(5, 4);
    // Clockwise from (0, 0), all 14 perimeter pixels alternate ink and gap: #.#.# along the top,
    // then down the right at (4, 2), then back along the bottom at (3, 3) and (1, 3), and up the
    // left at (0, 2).
    Painter(d).draw_focus_rect({0, 0, 5, 4});
    EXPECT_EQ(test::art(d, ink), (Art{"#.#.#", ".....", "#...#", ".#.#."}));

    // One-pixel-thin rectangles are a single line, not a doubled one.
    Bitmap t = blank(4, 2);
    // The rectangle is one row high, so its top and bottom edges are the same row. Drawing that
    // row only once keeps the dotted pattern #.#. instead of filling the gaps on a second pass.
    Painter(t).draw_rect({0, 1, 4, 2}, {colors::black, PenStyle::Dotted});
    EXPECT_EQ(test::art(t, ink), (Art{"....", "#.#."}));
}

TEST(Painter, OriginAndClipMoveAndCutEverything) {
    Bitmap b = blank(6, 4);
    Painter p(b);
    // The clip is given in origin-relative coordinates, so {0, 0, 3, 2} covers device columns 2..4
    // and rows 1..2. The oversized fill inks only that block.
    p.set_origin({2, 1});
    p.set_clip({0, 0, 3, 2});  // device 2..4 x 1..2
    EXPECT_EQ(p.clip(), (Rect{0, 0, 3, 2}));
    p.fill_rect({-5, -5, 50, 50}, colors::black);
    p.draw_line({-1, 3}, {9, 3}, {}, LineEnd::Included);  // below the clip
    // The point (3, 0) is device (5, 1), one column past the clip, so it stays white until
    // reset_clip.
    p.set_pixel({3, 0}, colors::black);                    // right of it
    EXPECT_EQ(test::art(b, ink), (Art{"......", "..###.", "..###.", "......"}));

    p.reset_clip();
    p.set_pixel({3, 0}, colors::black);
    EXPECT_EQ(test::art(b, ink)[1], "..####");
    // The clip is cut to the bitmap in origin-relative terms. The 6 x 4 device area minus the
    // origin (2, 1) gives {-2, -1, 4, 3}.
    p.set_clip({-10, -10, 100, 100});  // kept inside the bitmap
    EXPECT_EQ(p.clip(), (Rect{-2, -1, 4, 3}));
}

TEST(Painter, ClassicEdges) {
    // Red '.' marks pixels the edge left alone, which is the interior of every case.
    const test::Legend scheme{{'.', colors::red},
                              {'F', sys_colors::face},  // face and light are the same grey
                              {'H', sys_colors::highlight},
                              {'S', sys_colors::shadow},
                              {'D', sys_colors::dark_shadow}};
    struct Case {
        Edge edge;
        Art want;
    } cases[] = {
        {Edge::Raised, {"FFFFFD", "FHHHSD", "FH..SD", "FH..SD", "FSSSSD", "DDDDDD"}},
        {Edge::Sunken, {"SSSSSH", "SDDDFH", "SD..FH", "SD..FH", "SFFFFH", "HHHHHH"}},
        {Edge::RaisedThin, {"HHHHHS", "H....S", "H....S", "H....S", "H....S", "SSSSSS"}},
        {Edge::SunkenThin, {"SSSSSH", "S....H", "S....H", "S....H", "S....H", "HHHHHH"}},
        {Edge::Etched, {"SSSSSH", "SHHHSH", "SH..SH", "SH..SH", "SSSSSH", "HHHHHH"}},
        {Edge::Button, {"HHHHHD", "HFFFSD", "HF..SD", "HF..SD", "HSSSSD", "DDDDDD"}},
        {Edge::ButtonDown, {"DDDDDD", "DSSSSD", "DS..SD", "DS..SD", "DSSSSD", "DDDDDD"}},
    };
    for (const Case& c : cases) {
        Bitmap b = test::filled(6, 6, colors::red);
        Rect inside = Painter(b).draw_edge({0, 0, 6, 6}, c.edge);
        EXPECT_EQ(test::art(b, scheme), c.want) << int(c.edge);
        // Thin edges use one ring and the others use two. On the 6 x 6 rectangle the returned
        // interior is {1,1,5,5} or {2,2,4,4}.
        int ring = c.edge == Edge::RaisedThin || c.edge == Edge::SunkenThin ? 1 : 2;
        EXPECT_EQ(inside, (Rect{ring, ring, 6 - ring, 6 - ring}));
    }
    Bitmap b = test::filled(5, 5, colors::red);
    // A 5 x 5 sunken edge leaves only the centre pixel {2,2,3,3}, and Fill::Face paints that pixel
    // in the face colour.
    EXPECT_EQ(Painter(b).draw_edge({0, 0, 5, 5}, Edge::Sunken, Painter::Fill::Face), (Rect{2, 2, 3, 3}));
    EXPECT_EQ(b.color_at(2, 2), sys_colors::face);
    // A 3 x 3 rectangle has no room inside two rings, so the returned rectangle is empty.
    EXPECT_TRUE(Painter(b).draw_edge({0, 0, 3, 3}, Edge::Raised).empty());
}

TEST(Painter, EightBitTargetsAreLeftAlone) {
    Bitmap b;
    ASSERT_TRUE(b.create(4, 4, PixelFormat::Indexed8));
    Painter p(b);
    p.fill_rect({0, 0, 4, 4}, colors::white);
    p.draw_line({0, 0}, {3, 3}, {}, LineEnd::Included);
    p.draw_text({0, 0}, "x", Font::ui(), colors::white);
    // The bitmap starts as all zero bytes, and the fill, line and text calls must leave every byte
    // unchanged.
    for (size_t i = 0; i < b.byte_size(); ++i) ASSERT_EQ(b.data()[i], 0);
}

}  // namespace
}  // namespace platform
