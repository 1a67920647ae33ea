/*
 * Renders the scene off screen at the requested size with default cameras centred on the scene
 * box, then writes the picture as an opaque RGB PNG. A bad size or a missing render target returns
 * a message; otherwise the result of write_png is returned.
 */
#include "gelvo/ui/snapshot.h"

#include <vector>

#include "gelvo/png_io.h"
#include "gelvo/ui/scene_renderer.h"

namespace gelvo::ui {

std::string write_snapshot(const Scene& scene, const std::string& path, const SnapshotOptions& o) {
    // Each side must be between 16 and 8192 pixels inclusive.
    if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) return "snapshot size out of range";
    SceneRenderer renderer;
    if (!renderer.create(o.width, o.height)) return "no OpenGL render target";
    Views views;  // default cameras, not the scene's saved ones
    layout(views, {0, 0, o.width, o.height});
    centre_all(views, scene_box(scene));
    DrawOptions opt;
    opt.use_mesh = o.show_mesh;
    renderer.clear_black();
    renderer.redraw(scene, views, opt, false, false, false);
    renderer.save_image();
    const platform::Bitmap& img = renderer.image();
    // Opaque RGB: the clear colour leaves alpha at 0.
    std::vector<uint8_t> rgb(size_t(img.width()) * img.height() * 3);
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* row = img.row_top_down(y);
        for (int x = 0; x < img.width(); ++x) {
            uint8_t* d = &rgb[(size_t(y) * img.width() + x) * 3];
            // Each 4-byte source pixel is stored blue, green, red, alpha; the bytes are reordered
            // to red, green, blue and alpha is dropped.
            d[0] = row[x * 4 + 2], d[1] = row[x * 4 + 1], d[2] = row[x * 4];
        }
    }
    // Rows are tightly packed, three bytes per pixel.
    return write_png(path, img.width(), img.height(), rgb.data(), img.width() * 3, PixelLayout::Rgb);
}

}  // namespace gelvo::ui
