// Background pictures: placement, drawing, and the frame's three commands.
#include "gelvo/ui/backgrounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "gelvo/background_image.h"
#include "modeller_internal.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

namespace gelvo::ui {
namespace {

// Distance of the placement plane from the origin along the viewing axis.
constexpr float kFar = 999995.0f;

// Truncation that survives the round trip through the matrices: a corner
// unprojected at pixel 640 may come back as 639.9999.
int to_pixel(double v) { return int(std::floor(v + 1e-3)); }

}  // namespace

// Front, Right and Top put the picture on the negative side of their axis; every other orientation
// puts it on the positive side.
float background_depth(int orientation) {
    switch (orientation) {
    case kFront: case kRight: case kTop: return -kFar;
    default: return kFar;
    }
}

void fit_background(BackgroundImageSlot& slot, const Pane& pane, int orientation) {
    if (orientation < 0 || orientation >= int(kUser) || slot.width == 0 || slot.height == 0) return;
    // Rect widths exclude the right edge but the drawing covers it, hence the +1: a drawing from 0
    // to 639 is 640 pixels wide.
    double W = pane.drawing.width() + 1, H = pane.drawing.height() + 1;
    double w = slot.width, h = slot.height;
    // Example: a 640 x 480 pane and a 320 x 200 picture give f = min(2, 2.4) = 2, a 640 x 400 fit,
    // mx = 0 and my = 40.
    double f = std::min(W / w, H / h);
    double mx = std::max(0.0, W / 2 - f * w / 2), my = std::max(0.0, H / 2 - f * h / 2);
    // Window y grows upwards, so H - my is the top edge and the first corner is the top-left one:
    // (0,440) in the example.
    const double corners[4][2] = {
        {mx, H - my}, {mx + f * w, H - my}, {mx + f * w, H - (my + f * h)}, {mx, H - (my + f * h)}};
    Projection pr = projection_of(pane);
    float depth = background_depth(orientation);
    for (int i = 0; i < 4; ++i) {
        Vec3 p = unproject(pr, corners[i][0], corners[i][1], 0.5);
        gelvo::Vec3& c = slot.placement[i];
        c = {float(p.x), float(p.y), float(p.z)};
        // Unprojection at depth 0.5 gives the in-plane coordinates; the viewing-axis coordinate is
        // then replaced by the orientation's plane depth.
        if (orientation == kFront || orientation == kBack) c.z = depth;
        else if (orientation == kRight || orientation == kLeft) c.x = depth;
        else c.y = depth;
    }
}

void draw_background(platform::Bitmap& image, const Pane& pane) {
    uint32_t o = pane.cam().orientation;
    if (o >= uint32_t(kUser) || image.format() != platform::PixelFormat::Bgra32) return;
    const BackgroundImageSlot& s = pane.cam().images[o];
    size_t w = s.width, h = s.height;
    // Pixels are three bytes each, in rows of w * 3; a buffer shorter than that draws nothing.
    if (!s.shown || w == 0 || h == 0 || s.pixels.size() < w * h * 3) return;

    // Corners in top-down image coordinates (window y grows upwards).
    Projection pr = projection_of(pane);
    const Rect& d = pane.drawing;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const gelvo::Vec3& c : s.placement) {
        Vec3 p = project(pr, {c.x, c.y, c.z});
        // Window y grows upwards from the pane's bottom edge; this turns it into a top-down bitmap
        // row.
        double x = d.left + p.x, y = d.bottom + 1 - p.y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
    // Clip in doubles first: a deep zoom puts corners far beyond int range.
    double cx0 = std::max(x0, double(d.left)), cy0 = std::max(y0, double(d.top));
    // Right and bottom are exclusive bounds here, one past the drawing's last pixel.
    double cx1 = std::min(x1, double(d.right + 1)), cy1 = std::min(y1, double(d.bottom + 1));
    int left = to_pixel(cx0), top = to_pixel(cy0), right = to_pixel(cx1), bottom = to_pixel(cy1);
    left = std::max(left, d.left), top = std::max(top, d.top);
    right = std::min({right, d.right + 1, image.width()}), bottom = std::min({bottom, d.bottom + 1, image.height()});
    if (left >= right || top >= bottom) return;  // wholly outside the pane

    double ox = std::floor(x0 + 1e-3), oy = std::floor(y0 + 1e-3);
    // Origin and size of the whole, unclipped picture: sampling uses them, so a clipped picture is
    // cut rather than squeezed into the visible part.
    double rw = std::floor(x1 + 1e-3) - ox, rh = std::floor(y1 + 1e-3) - oy;
    if (rw <= 0 || rh <= 0) return;
    image.prepare_write();
    for (int y = top; y < bottom; ++y) {
        // Nearest-neighbour: with h = 200 and rh = 400, image row oy + 150 reads source row 75.
        size_t row = std::min(h - 1, size_t((y - oy) * double(h) / rh));
        const uint8_t* src = s.pixels.data() + row * w * 3;
        uint8_t* dst = image.row_top_down(y);
        for (int x = left; x < right; ++x) {
            size_t col = std::min(w - 1, size_t((x - ox) * double(w) / rw));
            // Three source bytes fill the first three bytes of each four-byte target pixel; the
            // fourth is left as it was.
            std::copy_n(src + col * 3, 3, dst + size_t(x) * 4);
        }
    }
    image.note_write({left, top, right, bottom});
}

// ---- the frame's commands ----------------------------------------------------

void Modeller::add_background(bool refit_only) {
    Pane& p = views.active_pane();
    int o = int(p.cam().orientation);
    // The User orientation has no picture slot.
    if (o >= int(kUser)) {
        reporter.show(msg::kNoImageInUserView);
        return;
    }
    BackgroundImageSlot& slot = p.cam().images[o];
    if (!refit_only) {
        platform::FileDialogOptions d;
        d.owner = main_window;
        d.filters = picture_file_filters();
        d.default_extension = "tga";
        auto path = platform::open_file_dialog(d);
        ignore_next_click = true;  // the click that closed the dialog
        if (!path) return;
        std::string ext = platform::file_name_of(*path);
        size_t dot = ext.rfind('.');
        ext = dot == std::string::npos ? "" : ext.substr(dot + 1);
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The extension is lower-cased first, so "TGA" passes; any other extension ends the
        // command silently.
        if (ext != "tga" && ext != "bmp") return;
        present();
        if (!read_background(*path, o)) return;
    } else if (slot.pixels.empty()) {
        return;
    }
    // Runs after a load and on a refit alike, placing the corners by the pane's current camera.
    fit_background(slot, p, o);
    redraw_active();
}

// Reads the chosen picture into the active pane's slot under a modeless
// progress dialog (one step per row).
bool Modeller::read_background(const std::string& path, int orientation) {
    platform::Dialog* dlg = platform::create_dialog(main_window, saving_file_dialog(" Leyendo la imagen..."), {});
    DialogProgress progress(dlg, &cancel_requested);
    // Without a dialog the load runs with no progress reporting.
    bool ok = load_background_image(scene, unsigned(views.active), unsigned(orientation), path, reporter,
                                    dlg ? &progress : nullptr);
    if (dlg) platform::destroy_window(dlg);
    return ok;
}

void Modeller::toggle_background() {
    Pane& p = views.active_pane();
    uint32_t o = p.cam().orientation;
    if (o >= uint32_t(kUser) || p.cam().images[o].pixels.empty()) return;
    BackgroundImageSlot& slot = p.cam().images[o];
    slot.shown = slot.shown ? 0 : 1;
    // While any operation is half done, every pane is redrawn; otherwise only the active one.
    if (interaction)
        redraw_all();
    else
        redraw_active();
}

void Modeller::install_background_drawing() {
    // The hook draws into the renderer's own image and uses only the pane given by its index.
    renderer.on_background = [this](const Scene&, const Views& v, int pane) {
        draw_background(renderer.image(), v.panes[size_t(pane)]);
    };
}

}  // namespace gelvo::ui
