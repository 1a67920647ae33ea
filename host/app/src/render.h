// Texture renders: a texture evaluated over a plane or a lit sphere into
// 8-bit RGBA pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvsdk/texture.h"

namespace qvhost {

enum class RenderShape { Plane, Sphere };

struct RenderOptions {
    int width = 512, height = 512;
    RenderShape shape = RenderShape::Plane;
    TimeValue time = 0;
    // World units per pixel (a 512-pixel picture spans 5120 units, where the
    // default texture sizes show their grain); centred on the origin.
    float units_per_pixel = 10.0f;
    // The scene's lights; with none, one white light from the viewer's
    // upper left. Textures see them through the shading context.
    std::vector<LightDesc> lights;
};

// The lights a render uses: opt.lights, or the default one.
std::vector<LightDesc> render_lights(const RenderOptions& opt);

// Rows top to bottom, 4 bytes per pixel. On the plane every pixel is the
// texture's colour at (x, y, 0); on the sphere each channel is shaded by
// 0.2 + 0.8 * the sum of the lights' diffuse coefficient times colour, and
// pixels off the sphere are clear. The eye looks down -z.
std::vector<uint8_t> render_texture(Texmap& tex, const RenderOptions& opt);

// Renders and writes a PNG; "" or the error text.
std::string render_texture_png(Texmap& tex, const RenderOptions& opt, const std::string& path);

}  // namespace qvhost
