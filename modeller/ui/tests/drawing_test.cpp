// Pictures of the drawing rules on the off-screen render target.
#include <gtest/gtest.h>

#include "gelvo/scene.h"
#include "gelvo/ui/scene_renderer.h"
#include "gelvo/ui/snapshot.h"
#include "gelvo/png_io.h"

using namespace gelvo;
using namespace gelvo::ui;

namespace {

struct Fixture {
    Scene scene;
    Views views;
    SceneRenderer renderer;
    DrawOptions opt;

    Fixture() {
        EXPECT_TRUE(renderer.create(402, 402));
        layout(views, {0, 0, 402, 402});
        for (Pane& p : views.panes) p.cam().extent[p.cam().orientation] = 10;
        EXPECT_NE(create_gelsphere(scene, {0, 0, 0}, 3), nullptr);
    }
    // One triangle in front of the sphere, facing the Front pane's viewer or away from it.
    void add_mesh(bool facing_viewer) {
        GeneratedMesh& m = scene.mesh;
        m.vertices.resize(3);
        float pts[3][3] = {{-8, -8, 5}, {8, -8, 5}, {0, 8, 5}};
        for (int i = 0; i < 3; ++i) {
            std::copy(pts[i], pts[i] + 3, m.vertices[i].position);
            m.vertices[i].normal[2] = 1;
        }
        MeshFace f;
        f.vertex[0] = 0, f.vertex[1] = facing_viewer ? 1 : 2, f.vertex[2] = facing_viewer ? 2 : 1;
        f.normal[2] = facing_viewer ? 1.0f : -1.0f;
        m.faces.push_back(f);
        scene.mesh_exists = 1;
    }
    void draw(bool overlay = false) {
        renderer.redraw(scene, views, opt, false, false, overlay);
        renderer.save_image();
    }
    platform::Color at(int x, int y) const { return platform::Color::from_pixel(renderer.image().pixel(x, y)); }
    // Centre of the Front pane.
    platform::Color centre() const {
        const Rect& d = views.panes[0].drawing;
        return at((d.left + d.right) / 2, (d.top + d.bottom) / 2);
    }
    int count_in_front_pane(bool (*pred)(platform::Color)) const {
        const Rect& d = views.panes[0].drawing;
        int n = 0;
        for (int y = d.top + 20; y <= d.bottom - 40; ++y)
            for (int x = d.left + 40; x <= d.right; ++x) n += pred(at(x, y));
        return n;
    }
};

bool is_red(platform::Color c) { return c.r > 100 && c.g < 60 && c.b < 60; }
bool is_grey(platform::Color c) { return c.r == c.g && c.g == c.b && c.r > 60 && c.r < 250; }
bool is_orange(platform::Color c) { return c.r == 255 && c.g > 140 && c.g < 180 && c.b == 0; }

}  // namespace

TEST(Drawing, ObjectsAloneShowInEveryPane) {
    Fixture f;
    f.draw();
    EXPECT_TRUE(is_red(f.centre()));
    for (int i = 1; i < 4; ++i) {
        const Rect& d = f.views.panes[i].drawing;
        EXPECT_TRUE(is_red(f.at((d.left + d.right) / 2, (d.top + d.bottom) / 2))) << "pane " << i;
    }
    // The active pane is framed in red, the others white outside and black inside.
    EXPECT_EQ(f.at(f.views.panes[0].outer.left, 100), platform::colors::red);
    EXPECT_EQ(f.at(f.views.panes[1].outer.left, 100), platform::colors::white);
    EXPECT_EQ(f.at(f.views.panes[1].inner.left, 100), platform::colors::black);
}

TEST(Drawing, MeshHidesTheObjectsUnlessShownAlways) {
    Fixture f;
    f.add_mesh(true);
    f.draw();
    EXPECT_TRUE(is_grey(f.centre()));
    EXPECT_EQ(f.count_in_front_pane(is_red), 0);
    // Objects are drawn over the mesh: depth is cleared, colour is not.
    f.opt.show_mesh_always = true;
    f.draw();
    EXPECT_TRUE(is_red(f.centre()));
    const Rect& d = f.views.panes[0].drawing;
    EXPECT_TRUE(is_grey(f.at((d.left + d.right) / 2, d.bottom - 45)));  // mesh below the sphere
}

TEST(Drawing, WireMeshShowsFrontFacingEdgesOnly) {
    for (bool facing : {true, false}) {
        Fixture f;
        f.views.panes[0].cam().display_mode = kWire;
        f.add_mesh(facing);
        f.draw();
        SCOPED_TRACE(facing ? "facing" : "away");
        EXPECT_EQ(f.count_in_front_pane(is_grey) > 0, facing);
        EXPECT_FALSE(is_grey(f.centre()));  // lines only, no filled triangle
    }
}

TEST(Drawing, BoundingCubeNotInTheOverlayPassNorWithTheMesh) {
    Fixture f;
    for (auto& c : f.scene.bounding_cube) c = {c.x / 400, c.y / 400, c.z / 400};  // -5 .. 5
    f.opt.show_bounding_cube = true;
    f.draw();
    EXPECT_GT(f.count_in_front_pane(is_orange), 0);
    f.opt.selected = &f.scene.object(0);
    f.draw(true);
    EXPECT_EQ(f.count_in_front_pane(is_orange), 0);
    EXPECT_TRUE(is_red(f.centre()));  // the selected object is drawn by the overlay
    f.opt.selected = nullptr;
    f.add_mesh(true);
    f.draw();
    EXPECT_EQ(f.count_in_front_pane(is_orange), 0);
}

TEST(Drawing, SmoothFlatAndWireOfTheSameSphere) {
    Fixture f;
    f.views.panes[1].cam().display_mode = kFlat;
    f.views.panes[2].cam().display_mode = kWire;
    f.draw();
    auto centre_of = [&](int i) {
        const Rect& d = f.views.panes[i].drawing;
        return f.at((d.left + d.right) / 2 + 3, (d.top + d.bottom) / 2 + 3);
    };
    EXPECT_TRUE(is_red(centre_of(0)));
    EXPECT_TRUE(is_red(centre_of(1)));
    // Wire: unlit red lines; between them the white background shows.
    const Rect& d = f.views.panes[2].drawing;
    int red = 0, white = 0;
    for (int x = (d.left + d.right) / 2 - 60; x < (d.left + d.right) / 2 + 60; ++x) {
        platform::Color c = f.at(x, (d.top + d.bottom) / 2 + 10);
        red += c == platform::Color{255, 0, 0, c.a};
        white += c.r == 255 && c.g == 255 && c.b == 255;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
}

TEST(Snapshot, WritesThePanesAsPng) {
    Scene scene;
    create_gelsphere(scene, {100, 50, 0}, 40);
    std::string path = testing::TempDir() + "snapshot_test.png";
    ASSERT_EQ(write_snapshot(scene, path, {320, 240, false}), "");
    PngImage img;
    ASSERT_EQ(read_png(path, img), "");
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    // Centred on the sphere: the middle of the Front pane is red.
    const uint8_t* p = &img.rgba[(size_t(60) * 320 + 80) * 4];
    EXPECT_GT(p[0], 100);
    EXPECT_LT(p[1], 60);
    EXPECT_EQ(write_snapshot(scene, path, {4, 4, false}), "snapshot size out of range");
}
