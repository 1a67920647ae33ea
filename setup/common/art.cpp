// Pictures of the setup programs. The backdrop is a soft 2D metaball field
// over a blue gradient, in keeping with what the modeller makes.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/painter.h"

namespace setup {

namespace {

using platform::Color;

// Centre and radius in pixels.
struct Blob {
    double x, y, r;
};

// Each blob adds r² / (d² + 1). The + 1 keeps the centre finite at r². A lone blob of radius 46
// gives 2116 / 2117 at distance 46, so the field crosses 1 about one radius out.
double field_at(const Blob* blobs, int count, double x, double y) {
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        double dx = x - blobs[i].x, dy = y - blobs[i].y;
        sum += blobs[i].r * blobs[i].r / (dx * dx + dy * dy + 1.0);
    }
    return sum;
}

// Linear blend from a to b, clamped to 0..255, so a t above 1 (as in draw_congratulations)
// saturates instead of wrapping.
std::uint8_t mix(int a, int b, double t) {
    return static_cast<std::uint8_t>(std::clamp(a + (b - a) * t, 0.0, 255.0));
}

// Kept for the whole run, like the shared UI fonts: freeing it at exit would
// come after the font library itself is gone.
const platform::Font& title_font(int size) {
    // The static is set once, on the first call, so later calls get that first size whatever they
    // pass. A failed load leaves it null, and the bold UI font is used instead.
    static const platform::Font* loaded = [size] {
        std::string error;
        return platform::Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size, error).release();
    }();
    return loaded ? *loaded : platform::Font::ui(platform::FontWeight::Bold);
}

} // namespace

platform::Bitmap draw_fondo() {
    constexpr int w = 512, h = 384;
    const Blob blobs[] = {{380, 250, 46}, {450, 300, 34}, {330, 320, 28}, {300, 40, 22}, {470, 120, 18}};
    platform::Bitmap b;
    b.create(w, h, platform::PixelFormat::Bgra32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Vertical gradient parameter, from 0 at the top to just under 1 at the bottom row.
            double t = double(y) / h;
            Color c{mix(8, 20, t), mix(24, 70, t), mix(72, 130, t), 255};
            double f = field_at(blobs, 5, x, y);
            if (f > 1.0) { // inside a blob: shade by how deep the field is
                // Depth is capped at 1, so any field of 2.25 or more gets the full light colour:
                // (2.25 - 1) * 0.8 = 1.
                double s = std::min(1.0, (f - 1.0) * 0.8);
                c = Color{mix(60, 150, s), mix(120, 210, s), mix(170, 235, s), 255};
            } else if (f > 0.85) { // a thin rim
                // For a field in (0.85, 1], the pixel lies halfway between the gradient and a pale
                // blue.
                c = Color{mix(c.r, 200, 0.5), mix(c.g, 230, 0.5), mix(c.b, 255, 0.5), 255};
            }
            b.set_pixel(x, y, c.to_pixel());
        }
    return b;
}

platform::Bitmap draw_titulo() {
    constexpr int w = 440, h = 110;
    platform::Bitmap b;
    b.create(w, h, platform::PixelFormat::Bgra32);
    platform::Painter p(b);
    for (int y = 0; y < h; ++y)
        p.fill_rect(platform::Rect::from_xywh(0, y, w, 1), Color{8, mix(24, 40, y / double(h)), mix(72, 90, y / double(h)), 255});
    const platform::Font& big = title_font(56);
    // The black copy is drawn 3 pixels down and right first, so the yellow text drawn over it
    // leaves a shadow.
    p.draw_text({23, 9}, "Gelvo 3D", big, Color{0, 0, 0, 255});
    p.draw_text({20, 6}, "Gelvo 3D", big, Color{250, 220, 90, 255});
    p.draw_text({24, 84}, "Programa de instalación", platform::Font::ui(platform::FontWeight::Bold),
                Color{220, 235, 255, 255});
    p.fill_rect(platform::Rect::from_xywh(20, 78, 400, 2), Color{250, 220, 90, 255});
    return b;
}

platform::Bitmap draw_congratulations() {
    constexpr int s = 64;
    const Blob blobs[] = {{26, 30, 14}, {40, 38, 11}};
    platform::Bitmap b;
    b.create(s, s, platform::PixelFormat::Bgra32);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            double f = field_at(blobs, 2, x, y);
            // Outside the blobs the system face colour is used, so the picture merges with the
            // dialog background.
            Color c = f > 1.0 ? Color{mix(40, 120, (f - 1) * 0.5), mix(150, 220, (f - 1) * 0.5), 60, 255}
                              : platform::sys_colors::face;
            b.set_pixel(x, y, c.to_pixel());
        }
    platform::Painter p(b);
    platform::Pen pen{Color{255, 255, 255, 255}};
    // Three one-pixel lines, each one row lower, make a check mark three pixels thick.
    for (int d = 0; d < 3; ++d) {
        p.draw_line({18, 32 + d}, {28, 42 + d}, pen, platform::LineEnd::Included);
        p.draw_line({28, 42 + d}, {46, 22 + d}, pen, platform::LineEnd::Included);
    }
    return b;
}

} // namespace setup
