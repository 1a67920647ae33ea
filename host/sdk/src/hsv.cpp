// 8-bit RGB <-> HSV with the rounding written in hsv.h.
#include "qvsdk/hsv.h"

#include <algorithm>
#include <cmath>

namespace {
// Halves round upward, so 2.5 gives 3 and -2.5 gives -2.
int round_half_up(double x) { return int(std::floor(x + 0.5)); }
// Channels outside 0..255 are clamped.
int limit(int c) { return std::clamp(c, 0, 255); }
}  // namespace

void RGBtoHSV(const int rgb[3], int hsv[3]) {
    const int r = limit(rgb[0]), g = limit(rgb[1]), b = limit(rgb[2]);
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const int delta = mx - mn;
    hsv[2] = mx;
    // Saturation is scaled to 0..255; for example, (255,0,0) gives s 255, v 255 and h 0.
    hsv[1] = mx == 0 ? 0 : round_half_up(255.0 * delta / mx);
    if (delta == 0) {
        hsv[0] = 0;
        return;
    }
    double sector;
    if (mx == r) sector = double(g - b) / delta;
    else if (mx == g) sector = 2.0 + double(b - r) / delta;
    else sector = 4.0 + double(r - g) / delta;
    // When red is the maximum and g is below b, the sector is negative and is wrapped.
    if (sector < 0.0) sector += 6.0;
    // Hue runs on a 256-step circle, and % 256 folds a rounded 256 back to 0; for example,
    // (255,0,1) gives about 255.83, which rounds to 256 and ends as 0.
    hsv[0] = round_half_up(sector * 256.0 / 6.0) % 256;
}

void HSVtoRGB(const int hsv[3], int rgb[3]) {
    // Hue is wrapped into 0..255, negatives included, so i is always 0..5.
    const int h = ((hsv[0] % 256) + 256) % 256, s = limit(hsv[1]), v = limit(hsv[2]);
    const double sector = h * 6.0 / 256.0;
    const int i = int(sector);
    const double f = sector - i;
    const int p = round_half_up(v * (255.0 - s) / 255.0);
    const int q = round_half_up(v * (255.0 - s * f) / 255.0);
    const int t = round_half_up(v * (255.0 - s * (1.0 - f)) / 255.0);
    // Each row gives the RGB for one sector; for example, h 0, s 255, v 255 gives p 0, t 0 and so
    // (255,0,0).
    const int table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (int c = 0; c < 3; ++c) rgb[c] = table[i][c];
}
