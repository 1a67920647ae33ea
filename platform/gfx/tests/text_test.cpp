// The UI font: UTF-8 decoding, measuring, wrapping, mnemonics and glyphs
// blended on a transparent background.
#include <gtest/gtest.h>

#include "art.h"
#include "platform/font.h"
#include "platform/painter.h"

namespace platform {
namespace {

// Shortcut used by every test below for the regular-weight UI font.
const Font& ui() { return Font::ui(); }

// Bounding box of every pixel that differs from the background colour.
Rect inked_box(const Bitmap& b, Color background) {
    // The box starts inverted, with left at the width and right at 0, so the first differing pixel
    // sets all four sides. An untouched bitmap keeps it inverted and empty, and the function then
    // returns a default Rect.
    Rect box{b.width(), b.height(), 0, 0};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.color_at(x, y) != background)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box.empty() ? Rect{} : box;
}

TEST(Utf8, DecodesAndReplacesBadSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> want;
    } cases[] = {
        {"a\xC3\xB1", {U'a', U'ñ'}},
        {"\xC2\xBF\xE2\x82\xAC\xF0\x9F\x98\x80", {U'¿', U'€', 0x1F600}},
        {"\xC3", {0xFFFD}},                      // truncated
        {"\xC3(", {0xFFFD, U'('}},               // bad continuation
        {"\x80z", {0xFFFD, U'z'}},               // stray continuation
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},          // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
        {"\xF1", {0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // The loop relies on next_code_point moving pos forward on every call, bad input included.
        // The cases show one U+FFFD per byte that cannot start or continue a valid sequence: the
        // overlong C0 AF gives two, and the surrogate ED A0 80 gives three.
        for (size_t pos = 0; pos < c.text.size();) got.push_back(next_code_point(c.text, pos));
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(Font, UiFontHasTheClassicDialogProportions) {
    for (FontWeight w : {FontWeight::Regular, FontWeight::Bold}) {
        // Both weights must load a face, have a line height of 12..15 pixels and a positive
        // descent, and measure the empty string as 0.
        const Font& f = Font::ui(w);
        ASSERT_TRUE(f.has_face()) << "DejaVu Sans is missing";
        EXPECT_GE(f.line_height(), 12);
        EXPECT_LE(f.line_height(), 15);
        EXPECT_GT(f.descent(), 0);
        EXPECT_EQ(f.text_width(""), 0);
    }
    EXPECT_GT(Font::ui(FontWeight::Bold).text_width("Guardar"), ui().text_width("Guardar"));
    EXPECT_LT(ui().text_width("iiii"), ui().text_width("MMMM"));  // proportional
}

TEST(Font, LoadRefusesMissingAndNonFontFiles) {
    // The list holds a path that does not exist, this source file (which exists but is not a font)
    // and an empty path. Each must give a null font and a non-empty error.
    for (const char* path : {"/nonexistent/face.ttf", __FILE__, ""}) {
        std::string error;
        EXPECT_EQ(Font::load(path, 11, error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST(Font, WidthGrowsWithEveryCharacter) {
    const std::string text = "¿Desea guardar los cambios? Año: 2.0 «Dura»";
    int last = 0;
    for (size_t pos = 0; pos < text.size();) {
        // Advancing by whole code points keeps every prefix on a character boundary, so multi-byte
        // letters such as ñ and « are measured whole. Each prefix must be strictly wider than the
        // one before, spaces included.
        next_code_point(text, pos);
        int w = ui().text_width(std::string_view(text).substr(0, pos));
        EXPECT_GT(w, last) << pos;
        last = w;
    }
}

TEST(Font, FitAndWrap) {
    const Font& f = ui();
    const std::string word = "Añadir";
    const int w = f.text_width(word);
    // fit returns the number of bytes that fit. One pixel less than the full width drops the final
    // 'r', which is one byte. For "ñ", which is two bytes, a width one pixel short gives 0, not 1.
    EXPECT_EQ(f.fit(word, w), word.size());
    EXPECT_EQ(f.fit(word, w - 1), word.size() - 1);
    EXPECT_EQ(f.fit("ñ", f.text_width("ñ") - 1), 0u);  // never half a character

    struct Case {
        std::string text;
        int width;
        std::vector<std::string> want;
    } cases[] = {
        {"Libere memoria", 1000, {"Libere memoria"}},
        {"Libere memoria y vuelva", f.text_width("Libere memoria"), {"Libere memoria", "y vuelva"}},
        {"uno\n\ndos", 1000, {"uno", "", "dos"}},
        {"ñññññ", f.text_width("ññ"), {"ññ", "ññ", "ñ"}},  // a word too long is cut
        {"ab", 0, {"a", "b"}},                           // no room at all still ends
        {"", 100, {""}},
    };
    // The cases cover these rules. A width equal to "Libere memoria" breaks at the following
    // space. "\n\n" keeps an empty line. A word wider than the limit is cut per character: ñññññ
    // at the width of ññ gives ññ, ññ, ñ. Width 0 still places one character per line, and empty
    // text gives one empty line.
    for (const Case& c : cases) EXPECT_EQ(f.wrap(c.text, c.width), c.want) << c.text;
}

TEST(Text, SpanishCharactersRenderTheirOwnGlyphs) {
    const Font& f = ui();
    // U+E000 is a private-use code point with no glyph in the face, so its coverage is the
    // fallback. No Spanish letter may match it.
    const Glyph& missing = f.glyph(0xE000);  // private use: no glyph in the face
    for (char32_t cp : {U'ñ', U'á', U'¿', U'Ñ', U'é', U'ú', U'¡'}) {
        const Glyph& g = f.glyph(cp);
        EXPECT_GT(g.advance, 0);
        EXPECT_FALSE(g.coverage.empty()) << uint32_t(cp);
        EXPECT_NE(g.coverage, missing.coverage) << uint32_t(cp);
    }
    EXPECT_NE(f.glyph(U'ñ').coverage, f.glyph(U'n').coverage);
    // A larger top value means the glyph reaches higher, which is where the accent on á sits.
    EXPECT_GT(f.glyph(U'á').top, f.glyph(U'a').top);  // the accent sits higher
}

TEST(Text, DrawnOnATransparentBackgroundInsideItsLineBox) {
    Bitmap b = test::filled(80, 20, sys_colors::face);
    Painter p(b);
    const std::string text = "Año ¿Sí?";
    // draw_text returns the x just past the text, which is the start 3 plus the measured width.
    const int end = p.draw_text({3, 2}, text, ui(), colors::black);
    EXPECT_EQ(end, 3 + ui().text_width(text));
    const Rect box = inked_box(b, sys_colors::face);
    ASSERT_FALSE(box.empty());
    // Every inked pixel must lie inside the line box from (3, 2) to (end, 2 + line_height).
    EXPECT_TRUE((Rect{3, 2, end, 2 + ui().line_height()}).intersected(box) == box)
        << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    // Black over grey blends to greys only: the face shows through.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            Color c = b.color_at(x, y);
            // Black blended over the grey face can only give equal r, g and b, no lighter than the
            // face. Any other colour would mean the background was replaced rather than blended.
            ASSERT_TRUE(c.r == c.g && c.g == c.b && c.r <= sys_colors::face.r) << x << "," << y;
        }
}

TEST(Text, AlignedTextIsClippedToItsRectangle) {
    Bitmap b = test::filled(60, 20, colors::white);
    Painter p(b);
    const Rect r{10, 4, 30, 16};  // narrower than the text
    // The text is wider than the 20-pixel rectangle, so ink outside r would show that the text was
    // not clipped.
    p.draw_text_in(r, "Generar malla", ui(), colors::black, HAlign::Left, VAlign::Center);
    Rect box = inked_box(b, colors::white);
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.intersected(r), box);

    struct Case {
        HAlign h;
        int left_at_most, right_at_least;
    } cases[] = {{HAlign::Left, 11, 0}, {HAlign::Right, 60, 58}};
    for (const Case& c : cases) {
        Bitmap w = test::filled(60, 20, colors::white);
        Painter(w).draw_text_in({0, 0, 60, 20}, "Vista", ui(), colors::black, c.h);
        Rect ink = inked_box(w, colors::white);
        EXPECT_LE(ink.left, c.left_at_most);
        EXPECT_GE(ink.right, c.right_at_least);
    }
    Bitmap centred = test::filled(60, 20, colors::white);
    Painter(centred).draw_text_in({0, 0, 60, 20}, "Vista", ui(), colors::black, HAlign::Center);
    Rect ink = inked_box(centred, colors::white);
    // left + right within 3 of 60 puts the centre of the ink within 1.5 pixels of x = 30.
    EXPECT_LE(std::abs((ink.left + ink.right) - 60), 3);
}

TEST(Text, Mnemonics) {
    struct Case {
        const char* caption;
        const char* shown;
    } cases[] = {{"&Archivo", "Archivo"}, {"Ver &todo", "Ver todo"}, {"A && B", "A & B"},
                 {"Fin&", "Fin"}, {"&&&Ñ", "&Ñ"}};
    // A single & is removed, && shows as one &, and a trailing & is dropped. "&&&Ñ" reads as a
    // literal & followed by the marked Ñ.
    for (const Case& c : cases) EXPECT_EQ(strip_mnemonic(c.caption), c.shown) << c.caption;

    // The underline sits one row below the baseline, under the marked letter.
    const Font& f = ui();
    Bitmap b = test::filled(80, 20, colors::white);
    Painter(b).draw_text_in({0, 0, 80, 20}, "Ab&rir", f, colors::black, HAlign::Left, VAlign::Top,
                            Mnemonic::Underline);
    // With VAlign::Top at y = 0 the baseline is at ascent, so the underline row is ascent + 1. It
    // spans exactly the advance of "r", starting after "Ab".
    const int row = f.ascent() + 1, x0 = f.text_width("Ab"), x1 = x0 + f.text_width("r");
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(b.color_at(x, row) == colors::black, x >= x0 && x < x1) << x;
}

}  // namespace
}  // namespace platform
