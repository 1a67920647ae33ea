/*
 * Renders a Texmap into 8-bit RGBA by calling EvalColor once per pixel through a small
 * ShadeContext. That context carries the point, the normal, the pixel extent and the lights. On a
 * Plane the colour is used as it is. On a Sphere it is multiplied by a diffuse shade, and pixels
 * outside the disc stay clear. render_texture_png renders and passes the pixels to
 * gelvo::write_png.
 */
#include "render.h"

#include <algorithm>
#include <cmath>

#include "gelvo/png_io.h"

namespace qvhost {
namespace {

// Holds the fields that render_texture sets for each pixel. The normal stays +z for the plane.
class PixelContext : public ShadeContext {
public:
    Point3 p, n{0.0f, 0.0f, 1.0f}, dp;
    std::vector<LightDesc> lights;
    Point3 P() override { return p; }
    Point3 DP() override { return dp; }
    Point3 Normal() override { return n; }
    int nLights() override { return int(lights.size()); }
    // An index out of range gives null.
    LightDesc* Light(int i) override { return i >= 0 && i < nLights() ? &lights[size_t(i)] : nullptr; }
};

// Per channel: 0.2 ambient plus 0.8 of the diffuse light arriving.
Color diffuse_shade(PixelContext& sc) {
    // Adds k times the colour for each light whose Illuminate succeeds. One white light with k =
    // 0.5 gives 0.2 + 0.8 * 0.5 = 0.6 on each channel.
    Color sum;
    for (const LightDesc& l : sc.lights) {
        Color col;
        Point3 dir;
        float dot = 0, k = 0;
        if (!l.Illuminate(sc, sc.n, col, dir, dot, k)) continue;
        sum = Color(sum.r + k * col.r, sum.g + k * col.g, sum.b + k * col.b);
    }
    return Color(0.2f + 0.8f * sum.r, 0.2f + 0.8f * sum.g, 0.2f + 0.8f * sum.b);
}

uint8_t to_byte(float v) {
    // Writing the test as !(v > 0) also sends NaN to 0.
    if (!(v > 0.0f)) return 0;
    return v >= 1.0f ? 255 : uint8_t(std::lround(v * 255.0f));
}

}  // namespace

std::vector<LightDesc> render_lights(const RenderOptions& opt) {
    if (!opt.lights.empty()) return opt.lights;
    LightDesc l;
    l.direction = -Normalize(Point3(-0.4f, 0.5f, 0.77f));
    return {l};
}

std::vector<uint8_t> render_texture(Texmap& tex, const RenderOptions& opt) {
    // A width or height below 1 is raised to 1.
    const int w = std::max(opt.width, 1), h = std::max(opt.height, 1);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    PixelContext sc;
    sc.curtime = opt.time;
    Interval iv = FOREVER;
    // The texture is updated once for the render time before any pixel is evaluated.
    tex.Update(opt.time, iv);
    const float u = opt.units_per_pixel;
    // The radius is half the smaller side, in world units: 512 by 512 at 10 units per pixel gives
    // 2560.
    const float radius = float(std::min(w, h)) * 0.5f * u;
    sc.lights = render_lights(opt);
    // dp is one pixel's extent in world units.
    sc.dp = Point3(u, u, u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are sampled at their centres, with the origin at the image centre and y
            // pointing up. x = 0 at width 512 and 10 units gives (0.5 - 256) * 10 = -2555.
            const float wx = (float(x) + 0.5f - float(w) * 0.5f) * u;
            const float wy = (float(h) * 0.5f - float(y) - 0.5f) * u;
            uint8_t* out = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            Color shade(1.0f, 1.0f, 1.0f);
            if (opt.shape == RenderShape::Sphere) {
                const float r2 = radius * radius - wx * wx - wy * wy;
                // Pixels off the sphere are skipped, so all four bytes, alpha included, stay 0.
                if (r2 < 0.0f) continue;
                sc.p = Point3(wx, wy, std::sqrt(r2));
                sc.n = Normalize(sc.p);
                shade = diffuse_shade(sc);
            } else {
                sc.p = Point3(wx, wy, 0.0f);
            }
            const AColor c = tex.EvalColor(sc);
            out[0] = to_byte(c.r * shade.r);
            out[1] = to_byte(c.g * shade.g);
            out[2] = to_byte(c.b * shade.b);
            out[3] = 255;
        }
    }
    return px;
}

std::string render_texture_png(Texmap& tex, const RenderOptions& opt, const std::string& path) {
    const std::vector<uint8_t> px = render_texture(tex, opt);
    return gelvo::write_png(path, std::max(opt.width, 1), std::max(opt.height, 1), px.data(),
                            std::max(opt.width, 1) * 4, gelvo::PixelLayout::Rgba);
}

}  // namespace qvhost
