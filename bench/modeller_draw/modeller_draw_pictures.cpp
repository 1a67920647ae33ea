// Writes the pictures that the drawing benchmark times, as PNG files, so
// that two builds of the renderer can be compared pixel for pixel.
//   modeller_draw_pictures OUTPUT_DIR
#include <cstdio>
#include <string>

#include "bench_scenes.h"
#include "draw_scenes.h"
#include "gelvo/ui/scene_renderer.h"
#include "platform/bitmap_png.h"

using namespace gelvo;
using namespace gelvo::ui;

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

// One scene, a four-pane layout and a renderer at 1600 x 1000. A positive triangle count gives a
// UV-sphere mesh plus one Gelsphere at (30, 0, 0); otherwise it builds the mixed scene. The
// cameras are then centred on the scene box.
struct Picture {
    Scene scene;
    Views views;
    SceneRenderer renderer;
    DrawOptions opt;
    Picture(int mesh_triangles) {
        renderer.create(kWidth, kHeight);
        layout(views, {0, 0, kWidth, kHeight});
        if (mesh_triangles > 0) {
            drawbench::uv_sphere_mesh(scene.mesh, mesh_triangles);
            scene.mesh_exists = 1;
            create_gelsphere(scene, {30, 0, 0}, 80);
        } else {
            bench::mixed_scene(scene);
        }
        centre_all(views, scene_box(scene));
    }
    // Sets the display modes of panes 0 to 3, in that order.
    void modes(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        uint32_t m[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) views.panes[i].cam().display_mode = m[i];
    }
    // Returns the first object that has a spline, or null when there is none.
    const SceneObject* first_spline() const {
        for (uint32_t i = 0; i < scene.object_count; ++i)
            if (scene.objects[i]->spline) return scene.objects[i].get();
        return nullptr;
    }
};

// Number of pictures that failed to save; main returns 1 when this is not zero.
int failures = 0;

void save(const Picture& p, const std::string& dir, const std::string& name) {
    // save_png returns error text, which is empty on success.
    std::string err = platform::save_png(p.renderer.image(), dir + "/" + name + ".png");
    if (!err.empty()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), err.c_str());
        ++failures;
    }
}

void objects(const std::string& dir) {
    Picture p(0);
    p.opt.show_bounding_cube = true;
    p.modes(kSmooth, kFlat, kWire, kSmooth);
    p.renderer.redraw(p.scene, p.views, p.opt, false, false, false);
    save(p, dir, "objects_mixed");
    p.modes(kWire, kWire, kWire, kWire);
    // Makes pane 2 active before redrawing.
    p.views.active = 2;
    p.renderer.redraw(p.scene, p.views, p.opt, false, false, false);
    save(p, dir, "objects_wire");
    // A drag: the rest saved, the selected object over it.
    p.modes(kFlat, kSmooth, kWire, kSmooth);
    p.opt.selected = p.scene.objects[0].get();
    // Redraws with the drag flag set, then refreshes the overlay. The drag benchmarks time this
    // same order.
    p.renderer.redraw(p.scene, p.views, p.opt, false, true, false);
    p.renderer.overlay_refresh(p.scene, p.views, p.opt, false, 0);
    save(p, dir, "objects_drag");
    // Radius change of a Gelspline: overlay phase.
    p.opt.selected = p.opt.overlay_spline = p.first_spline();
    p.opt.overlay = SplineOverlay::Radius;
    p.opt.radius_sample = 3;
    p.renderer.redraw(p.scene, p.views, p.opt, false, true, true);
    save(p, dir, "objects_radius");
}

void mesh(const std::string& dir, int triangles, const std::string& tag) {
    Picture p(triangles);
    p.modes(kWire, kFlat, kSmooth, kWire);
    p.renderer.redraw(p.scene, p.views, p.opt, false, false, false);
    save(p, dir, "mesh_" + tag);
    p.modes(kSmooth, kWire, kFlat, kFlat);
    p.opt.show_mesh_always = true;
    p.opt.show_bounding_cube = true;
    p.renderer.redraw(p.scene, p.views, p.opt, false, false, false);
    save(p, dir, "mesh_always_" + tag);
    p.views.active = 3;
    // The active-pane redraw (fourth argument true), as the pan benchmark uses for each mouse
    // move, here with pane 3 active.
    p.renderer.redraw(p.scene, p.views, p.opt, true, false, false);
    save(p, dir, "mesh_active_" + tag);
}

}  // namespace

// Exits with 2 on a wrong argument count; otherwise it exits with 0, or 1 if any picture failed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    objects(dir);
    mesh(dir, 2000, "coarse");
    // The fine mesh has the 200 000-triangle count that the drawing benchmark times.
    mesh(dir, 200000, "fine");
    return failures ? 1 : 0;
}
