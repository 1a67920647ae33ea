// Pictures drawn with a few primitives so that they stay crisp at their small
// sizes: outlines in dark colours, shaded balls lit from the top left.
#include "gelvo/ui/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/font.h"
#include "platform/painter.h"

namespace gelvo::ui {
namespace {

using platform::Color;

constexpr Color kFace = Color::rgb(192, 192, 192);
constexpr Color kBlack = Color::rgb(0, 0, 0);
constexpr Color kWhite = Color::rgb(255, 255, 255);
constexpr Color kDark = Color::rgb(64, 64, 64);
constexpr Color kGrey = Color::rgb(128, 128, 128);
constexpr Color kRed = Color::rgb(220, 0, 0);
constexpr Color kOrange = Color::rgb(255, 160, 0);
constexpr Color kBlue = Color::rgb(0, 0, 200);
constexpr Color kGreen = Color::rgb(0, 150, 0);
constexpr Color kNavy = Color::rgb(0, 0, 128);

// Drawing inside one cell of a strip.
struct Canvas {
    // The bitmap is shared by all cells. ox and oy place the cell inside it, and w and h clip
    // drawing to the cell.
    platform::Bitmap& bmp;
    int ox = 0, oy = 0, w = 0, h = 0;

    void px(int x, int y, Color c) {
        // Clips to the cell, so a shape never spills into the neighbouring cell.
        if (x >= 0 && y >= 0 && x < w && y < h) bmp.set_pixel(ox + x, oy + y, c.to_pixel());
    }
    void line(int x0, int y0, int x1, int y1, Color c, bool dotted = false) {
        // Integer Bresenham line: dy is kept negative and err = dx + dy. Each step moves x, y or
        // both, and both endpoints are plotted.
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy, n = 0;
        for (;;) {
            // Dotted lines plot every other step, starting with the first.
            if (!dotted || (n++ % 2) == 0) px(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    void rect(int x0, int y0, int x1, int y1, Color c, bool dotted = false) {
        line(x0, y0, x1, y0, c, dotted), line(x1, y0, x1, y1, c, dotted);
        line(x1, y1, x0, y1, c, dotted), line(x0, y1, x0, y0, c, dotted);
    }
    // Both corners are inclusive.
    void fill(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) px(x, y, c);
    }
    // A ball lit from the top left, with a dark rim.
    void ball(double cx, double cy, double r, Color base) {
        // Scans the bounding square, widened by one pixel, and keeps the pixels that fall inside
        // the disc.
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
                // Offset from the pixel centre, in units of r.
                double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r, d2 = dx * dx + dy * dy;
                if (d2 > 1.0) continue;
                // Height of a unit sphere at that point, used as the normal's z.
                double nz = std::sqrt(1 - d2);
                // Diffuse light from (-0.5, -0.55, 0.65): negative x and y mean up and left. The
                // upper bound of 1.3 lets lit pixels grow brighter than the base colour.
                double lum = std::clamp(0.35 + 0.75 * (-0.5 * dx - 0.55 * dy + 0.65 * nz), 0.15, 1.3);
                // A tight highlight, raised to the 24th power and scaled to 0.9 of white.
                double spec = std::pow(std::max(0.0, -0.4 * dx - 0.45 * dy + 0.8 * nz), 24) * 0.9;
                auto ch = [&](uint8_t v) { return uint8_t(std::clamp(v * lum + 255 * spec, 0.0, 255.0)); };
                // Pixels with d2 > 0.78, beyond about 0.88 r, are halved to form the dark rim.
                // Balls of radius 3 or less get no rim; at r = 6.5 the rim starts about 5.7 pixels
                // from the centre.
                Color c = d2 > 0.78 && r > 3 ? Color::rgb(ch(base.r) / 2, ch(base.g) / 2, ch(base.b) / 2)
                                             : Color::rgb(ch(base.r), ch(base.g), ch(base.b));
                px(x, y, c);
            }
    }
    void circle(double cx, double cy, double r, Color c) {
        // Plots 64 separate points, about 2πr/64 pixels apart, which is just under one pixel at r
        // = 10.
        for (int a = 0; a < 64; ++a) {
            double t = a * 2 * M_PI / 64;
            px(int(std::lround(cx + r * std::cos(t))), int(std::lround(cy + r * std::sin(t))), c);
        }
    }
    // Row i lies i pixels back from the tip and is 2i + 1 pixels wide, so the tip is one pixel and
    // the back row five.
    void arrow_head(int x, int y, int dx, int dy, Color c) {
        // A small filled head pointing along (dx, dy), one of the four axes.
        for (int i = 0; i < 3; ++i)
            for (int j = -i; j <= i; ++j) px(x - dx * i + dy * j, y - dy * i + dx * j, c);
    }
    // Each string is one pixel row; '#' sets a pixel, and any other character leaves it alone.
    void glyph(const char* rows[], int n, int x, int y, Color c) {
        for (int r = 0; r < n; ++r)
            for (int k = 0; rows[r][k]; ++k)
                if (rows[r][k] == '#') px(x + k, y + r, c);
    }
};

// Cells sit side by side along x, each w pixels wide.
Canvas cell(platform::Bitmap& b, int index, int w, int h) { return {b, index * w, 0, w, h}; }

void magnifier(Canvas& c, int cx, int cy) {
    c.circle(cx, cy, 4, kBlack);
    c.fill(cx - 2, cy - 2, cx + 2, cy + 2, Color::rgb(200, 230, 255));
    c.circle(cx, cy, 4, kBlack);
    // The handle is four one-pixel steps along the diagonal.
    for (int i = 0; i < 4; ++i) c.line(cx + 3 + i, cy + 3 + i, cx + 4 + i, cy + 3 + i, kDark);
}

void four_arrows(Canvas& c, int cx, int cy, int r, Color col) {
    c.line(cx - r, cy, cx + r, cy, col), c.line(cx, cy - r, cx, cy + r, col);
    c.arrow_head(cx + r, cy, 1, 0, col), c.arrow_head(cx - r, cy, -1, 0, col);
    c.arrow_head(cx, cy + r, 0, 1, col), c.arrow_head(cx, cy - r, 0, -1, col);
}

// The front square is shifted down by d and the back square right by d; four lines join their
// corners.
void wire_cube(Canvas& c, int x, int y, int s, int d, Color col) {
    c.rect(x, y + d, x + s, y + d + s, col);
    c.rect(x + d, y, x + d + s, y + s, col);
    c.line(x, y + d, x + d, y, col), c.line(x + s, y + d, x + s + d, y, col);
    c.line(x, y + d + s, x + d, y + s, col), c.line(x + s, y + d + s, x + s + d, y + s, col);
}

void mesh_ball(Canvas& c, int cx, int cy, int r) {
    c.ball(cx, cy, r, Color::rgb(210, 210, 210));
    // Grid lines every 3 pixels, each cut to the chord half-width sqrt(r² − k²) and inset by one
    // pixel.
    for (int k = -r + 2; k < r; k += 3) {
        int half = int(std::sqrt(double(r * r - k * k)));
        c.line(cx - half + 1, cy + k, cx + half - 1, cy + k, kGrey);
        c.line(cx + k, cy - half + 1, cx + k, cy + half - 1, kGrey);
    }
}

const char* kX[] = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
const char* kY[] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
const char* kZ[] = {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"};

void axis_button(Canvas& c, const char* glyph[], Color col) {
    // Drawn twice, one pixel apart, to thicken the strokes.
    c.glyph(glyph, 7, 2, 4, col);
    c.glyph(glyph, 7, 3, 4, col);
    c.line(9, 12, 14, 12, kDark), c.arrow_head(14, 12, 1, 0, kDark);
    c.line(9, 12, 9, 7, kDark), c.arrow_head(9, 6, 0, -1, kDark);
}

// index is the cell's position in the strip. Indices with no case keep the face colour.
void draw_tool(Canvas& c, int index) {
    switch (index) {
    case 0:  // maximise the active view
        c.rect(1, 1, 14, 13, kBlack), c.fill(2, 2, 13, 3, kNavy);
        c.rect(3, 5, 7, 8, kDark), c.fill(9, 5, 12, 8, kRed), c.rect(9, 5, 12, 8, kBlack), c.rect(3, 9, 7, 12, kDark);
        c.rect(9, 9, 12, 12, kDark);
        break;
    case 1:  // centre all views
        for (int i = 0; i < 4; ++i) {
            int x = 1 + (i % 2) * 7, y = 1 + (i / 2) * 7;
            c.fill(x, y, x + 5, y + 5, kWhite), c.rect(x, y, x + 5, y + 5, kDark);
            c.px(x + 2, y + 3, kRed), c.px(x + 3, y + 3, kRed), c.px(x + 3, y + 2, kRed), c.px(x + 3, y + 4, kRed);
        }
        break;
    case 2:  // centre the view
        c.fill(1, 1, 14, 13, kWhite), c.rect(1, 1, 14, 13, kDark);
        c.line(4, 7, 11, 7, kRed), c.line(7, 4, 7, 10, kRed), c.circle(7.5, 7, 3, kBlack);
        break;
    case 3:  // zoom in
        magnifier(c, 6, 6), c.line(4, 6, 8, 6, kBlack), c.line(6, 4, 6, 8, kBlack);
        break;
    case 4:  // zoom out
        magnifier(c, 6, 6), c.line(4, 6, 8, 6, kBlack);
        break;
    case 5:  // zoom region
        c.rect(1, 1, 10, 8, kBlack, true), magnifier(c, 9, 8);
        break;
    case 6:  // rotate view
        // An arc from 30° to 330° leaves a gap on the right. It is drawn at two radii for
        // thickness, and y is subtracted so that angles turn upward.
        for (int a = 30; a < 330; a += 6) {
            double t = a * M_PI / 180;
            c.px(int(std::lround(7.5 + 5.5 * std::cos(t))), int(std::lround(7 - 5.5 * std::sin(t))), kNavy);
            c.px(int(std::lround(7.5 + 4.5 * std::cos(t))), int(std::lround(7 - 4.5 * std::sin(t))), kNavy);
        }
        c.arrow_head(12, 3, 0, -1, kNavy), c.ball(7.5, 7, 2.2, kRed);
        break;
    case 7:  // move view
        four_arrows(c, 7, 7, 6, kNavy);
        break;
    case 8:  // create Gelsphere
        c.ball(7.5, 7.5, 6.5, kRed);
        break;
    case 9:  // create Gelspline
        // Thirteen overlapping balls along half a sine arch.
        for (int i = 0; i <= 12; ++i) c.ball(2.5 + i, 11 - 8 * std::sin(i * M_PI / 14), 2.6, kRed);
        break;
    case 10:  // create group
        c.ball(4.5, 10, 3.2, kRed), c.ball(11, 10, 3.2, Color::rgb(240, 220, 0)), c.ball(7.5, 4.5, 3.2, kGreen);
        c.line(0, 1, 0, 13, kDark), c.line(15, 1, 15, 13, kDark);
        c.line(0, 1, 1, 1, kDark), c.line(0, 13, 1, 13, kDark), c.line(14, 1, 15, 1, kDark), c.line(14, 13, 15, 13, kDark);
        break;
    case 11:  // mirror
        c.ball(4, 7.5, 3.5, kRed), c.ball(12, 7.5, 3.5, Color::rgb(255, 150, 150));
        c.line(8, 0, 8, 14, kBlack, true);
        break;
    case 12:  // modify radius
        c.ball(7.5, 7.5, 6.5, kRed), c.line(8, 8, 14, 8, kWhite), c.arrow_head(14, 8, 1, 0, kWhite);
        c.px(7, 8, kBlack), c.px(8, 7, kBlack);
        break;
    case 13:  // move object
        c.ball(7.5, 7.5, 4.5, kRed), four_arrows(c, 7, 7, 6, kBlack);
        break;
    case 14:  // move control point
        for (int i = 0; i <= 12; ++i) c.px(2 + i, int(12 - 9 * std::sin(i * M_PI / 12)), kDark);
        c.fill(1, 10, 3, 12, kOrange), c.fill(6, 2, 8, 4, kOrange), c.fill(12, 10, 14, 12, kOrange);
        c.rect(6, 2, 8, 4, kBlack);
        break;
    case 15: axis_button(c, kX, kRed); break;
    case 16: axis_button(c, kY, kGreen); break;
    case 17: axis_button(c, kZ, kBlue); break;
    case 18:  // bounding cube
        wire_cube(c, 1, 2, 9, 4, kOrange);
        // Red pixels mark the cube's corners.
        c.px(1, 6, kRed), c.px(10, 6, kRed), c.px(5, 2, kRed), c.px(14, 2, kRed), c.px(1, 15, kRed);
        c.px(10, 14, kRed), c.px(14, 11, kRed);
        break;
    case 19:  // generate mesh
        mesh_ball(c, 7, 7, 6);
        break;
    case 20:  // free mesh
        mesh_ball(c, 7, 7, 6);
        // Each stroke is doubled one pixel apart to make a thick cross.
        for (int i = 0; i < 2; ++i) c.line(3 + i, 3, 12 + i, 12, kRed), c.line(12 + i, 3, 3 + i, 12, kRed);
        break;
    default: break;  // spare images: the plain face
    }
}

void draw_tree_image(Canvas& c, int index) {
    switch (index) {
    case 0: c.ball(7, 6, 5, kRed); break;
    case 1:
        for (int i = 0; i <= 8; ++i) c.ball(2.5 + i, 8 - 4 * std::sin(i * M_PI / 8), 2.4, kRed);
        break;
    case 2: c.circle(7, 6, 5, kGrey), c.circle(7, 6, 4, Color::rgb(200, 200, 200)); break;
    case 3:
        // Two rows of dots follow the same curve, two pixels above and two below it.
        for (int i = 0; i <= 8; ++i) c.px(int(2.5 + i), int(8 - 4 * std::sin(i * M_PI / 8)) - 2, kGrey);
        for (int i = 0; i <= 8; ++i) c.px(int(2.5 + i), int(8 - 4 * std::sin(i * M_PI / 8)) + 2, kGrey);
        break;
    case 4:  // group: a folder
        c.fill(1, 3, 12, 10, Color::rgb(240, 210, 90)), c.rect(1, 3, 12, 10, kDark);
        c.fill(1, 1, 5, 2, Color::rgb(240, 210, 90)), c.line(1, 1, 5, 1, kDark);
        break;
    case 5: mesh_ball(c, 7, 6, 5); break;
    case 6:  // faces
        c.line(1, 10, 7, 1, kDark), c.line(7, 1, 12, 10, kDark), c.line(1, 10, 12, 10, kDark);
        c.line(4, 6, 9, 6, kGrey), c.line(4, 6, 7, 10, kGrey), c.line(9, 6, 7, 10, kGrey);
        break;
    case 7:  // vertices
        // Each vertex is a 2×2 square ending at (x, y).
        for (auto [x, y] : {std::pair{2, 9}, {7, 2}, {11, 9}, {5, 6}, {9, 5}}) c.fill(x - 1, y - 1, x, y, kNavy);
        break;
    default: break;
    }
}

}  // namespace

platform::Bitmap toolbar_strip() {
    platform::Bitmap b;
    // The width is count × cell width. The face colour fills every cell first, so spare cells come
    // out plain.
    b.create(kToolImageWidth * kToolImageCount, kToolImageHeight, platform::PixelFormat::Bgra32);
    b.fill(kFace.to_pixel());
    for (int i = 0; i < kToolImageCount; ++i) {
        Canvas c = cell(b, i, kToolImageWidth, kToolImageHeight);
        draw_tool(c, i);
    }
    return b;
}

platform::Bitmap tree_images() {
    platform::Bitmap b;
    b.create(kTreeImageWidth * kTreeImageCount, kTreeImageHeight, platform::PixelFormat::Bgra32);
    // Tree cells start white, and unhandled indices stay blank.
    b.fill(kWhite.to_pixel());
    for (int i = 0; i < kTreeImageCount; ++i) {
        Canvas c = cell(b, i, kTreeImageWidth, kTreeImageHeight);
        draw_tree_image(c, i);
    }
    return b;
}

platform::Bitmap cursor_image(CursorShape shape, int& hot_x, int& hot_y) {
    platform::Bitmap b;
    b.create(32, 32, platform::PixelFormat::Bgra32);  // all zero: transparent
    Canvas c{b, 0, 0, 32, 32};
    // Every shape is drawn twice: a white outline one pixel around the black shape.
    auto both = [&](auto&& draw) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                Canvas o{b, dx, dy, 32, 32};
                draw(o, kWhite);
            }
        draw(c, kBlack);
    };
    // Hot spot at the centre by default. The zoom-region cursor moves it to the tip of its small
    // cross at (2, 2).
    hot_x = hot_y = 15;
    switch (shape) {
    case CursorShape::Move:
        both([](Canvas& k, Color col) { four_arrows(k, 15, 15, 10, col); });
        break;
    case CursorShape::MoveView:
        both([](Canvas& k, Color col) {
            four_arrows(k, 15, 15, 10, col);
            k.rect(11, 11, 19, 19, col);
        });
        break;
    case CursorShape::ZoomRegion:
        hot_x = hot_y = 2;
        both([](Canvas& k, Color col) {
            k.line(2, 0, 2, 4, col), k.line(0, 2, 4, 2, col);
            k.rect(6, 6, 16, 14, col, true);
            k.circle(19, 18, 5, col);
            k.line(23, 22, 28, 27, col), k.line(24, 22, 29, 27, col);
        });
        break;
    case CursorShape::RotateView:
        both([](Canvas& k, Color col) {
            for (int a = 20; a < 340; a += 3) {
                double t = a * M_PI / 180;
                k.px(int(std::lround(15 + 9 * std::cos(t))), int(std::lround(15 - 9 * std::sin(t))), col);
            }
            k.arrow_head(23, 10, 0, -1, col);
            k.line(13, 15, 17, 15, col), k.line(15, 13, 15, 17, col);
        });
        break;
    case CursorShape::Radius:
        both([](Canvas& k, Color col) {
            k.circle(15, 15, 10, col);
            k.line(15, 15, 25, 15, col), k.arrow_head(25, 15, 1, 0, col);
            k.px(15, 15, col);
        });
        break;
    case CursorShape::Mirror:
        both([](Canvas& k, Color col) {
            k.line(15, 3, 15, 27, col, true);
            for (int i = 0; i < 8; ++i) k.line(12 - i, 15 - i, 12 - i, 15 + i, col), k.line(18 + i, 15 - i, 18 + i, 15 + i, col);
            k.line(15, 13, 15, 17, col);
        });
        break;
    }
    return b;
}

platform::Bitmap program_icon() {
    platform::Bitmap b;
    b.create(32, 32, platform::PixelFormat::Bgra32);
    Canvas c{b, 0, 0, 32, 32};
    // Two blobs melting together, the modeller's subject.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double f = 0;
            // Two metaball fields: each adds (1 − q)² while the scaled squared distance q is below
            // 1. A single blob passes 0.25 where q < 0.5, which for r = 9 is within about 9.4
            // pixels. Between the two blobs the sums add up and bridge them.
            for (auto [cx, cy, r] : {std::tuple{11.0, 18.0, 9.0}, {21.0, 12.0, 8.0}}) {
                double q = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r * 2.2);
                if (q < 1) f += (1 - q) * (1 - q);
            }
            if (f > 0.25) c.px(x, y, kRed);
        }
    // The shaded balls are drawn over the flat fill, so flat red shows only where the field joins
    // the two blobs.
    c.ball(11, 18, 8.5, kRed);
    c.ball(21, 12, 7.5, kRed);
    return b;
}

platform::Bitmap about_picture() {
    platform::Bitmap b;
    b.create(256, 160, platform::PixelFormat::Bgra32);
    Canvas c{b, 0, 0, 256, 160};
    // A vertical gradient, one line per row. At y = 159 it reaches (59, 83, 169), which still fits
    // in a byte.
    for (int y = 0; y < 160; ++y) c.line(0, y, 255, y, Color::rgb(uint8_t(20 + y / 4), uint8_t(30 + y / 3), uint8_t(90 + y / 2)));
    c.ball(70, 80, 34, kRed);
    c.ball(112, 64, 24, Color::rgb(250, 230, 20));
    c.ball(138, 98, 20, kGreen);
    c.ball(170, 70, 16, Color::rgb(40, 80, 255));
    platform::Painter p(b);
    const platform::Font& bold = platform::Font::ui(platform::FontWeight::Bold);
    const platform::Font& regular = platform::Font::ui();
    const char* subtitle = "Modelado con metaballs";
    // Right-aligned at x = 248 by subtracting the text's width.
    p.draw_text({248 - bold.text_width("Gelvo 3D"), 118}, "Gelvo 3D", bold, kWhite);
    p.draw_text({248 - regular.text_width(subtitle), 134}, subtitle, regular, Color::rgb(220, 220, 255));
    return b;
}

}  // namespace gelvo::ui
