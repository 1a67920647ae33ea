// Pictures of the drawing rules on the off-screen render target.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../src/object_drawing.h"
#include "gelvo/field.h"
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

// A closed box, outward-wound: its front (z = +2) is split along one diagonal,
// its back (z = -2) along the other, so a back face drawn in Wire would show
// as a cross.
void add_box(GeneratedMesh& m) {
    const float c[8][3] = {{-6, -6, 2}, {6, -6, 2}, {6, 6, 2}, {-6, 6, 2},
                           {-6, -6, -2}, {6, -6, -2}, {6, 6, -2}, {-6, 6, -2}};
    const uint32_t t[12][3] = {{0, 1, 2}, {0, 2, 3},                         // front, diagonal 0-2
                               {5, 4, 7}, {5, 7, 6},                         // back, diagonal 5-7
                               {1, 5, 6}, {1, 6, 2}, {4, 0, 3}, {4, 3, 7},   // right, left
                               {3, 2, 6}, {3, 6, 7}, {4, 5, 1}, {4, 1, 0}};  // top, bottom
    m.vertices.resize(8);
    for (int i = 0; i < 8; ++i) std::copy(c[i], c[i] + 3, m.vertices[i].position);
    for (const auto& tri : t) {
        MeshFace f;
        std::copy(tri, tri + 3, f.vertex);
        m.faces.push_back(f);
    }
}

// A coarse sphere of radius 8 whose vertex normals differ from its face normals.
void add_ball(GeneratedMesh& m) {
    const int rings = 8, segs = 10;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segs; ++s) {
            double th = M_PI * r / rings, ph = 2 * M_PI * s / segs;
            MeshVertex v;
            float n[3] = {float(std::sin(th) * std::cos(ph)), float(std::cos(th)), float(std::sin(th) * std::sin(ph))};
            for (int k = 0; k < 3; ++k) v.position[k] = 8 * n[k], v.normal[k] = n[k];
            m.vertices.push_back(v);
        }
    auto normal_of = [&](MeshFace& f) {
        const float *a = m.vertices[f.vertex[0]].position, *b = m.vertices[f.vertex[1]].position,
                    *c = m.vertices[f.vertex[2]].position;
        float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k) f.normal[k] = l > 0 ? n[k] / l : 0;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            uint32_t a = r * segs + s, b = r * segs + (s + 1) % segs, c = a + segs, d = b + segs;
            for (auto tri : {std::array<uint32_t, 3>{a, b, c}, std::array<uint32_t, 3>{b, d, c}}) {
                MeshFace f;
                std::copy(tri.begin(), tri.end(), f.vertex);
                normal_of(f);
                m.faces.push_back(f);
            }
        }
}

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

// Two surfaces 4 units apart, in a scene as large as the samples: the nearer
// one hides the other in every pixel, in every display mode that fills.
TEST(Drawing, NearSurfacesDoNotSpeckle) {
    Fixture f;
    clear_scene(f.scene);
    SceneObject* front = create_gelsphere(f.scene, {0, 0, 0}, 100);
    SceneObject* behind = create_gelsphere(f.scene, {0, 0, -4}, 99);
    ASSERT_TRUE(front && behind);
    set_fusion(f.scene, *behind, kFusionDura);  // blue
    create_gelsphere(f.scene, {3000, 2000, -1500}, 50);
    for (Pane& p : f.views.panes) p.cam().extent[p.cam().orientation] = 110;
    for (uint32_t mode : {kSmooth, kFlat}) {
        f.views.panes[0].cam().display_mode = mode;
        f.draw();
        EXPECT_EQ(f.count_in_front_pane([](platform::Color c) { return c.b > c.r; }), 0) << "mode " << mode;
        EXPECT_TRUE(is_red(f.centre()));
    }
}

// A drag's frames put back only what the frames before them drew: after
// many moves the picture is the one a drag starting at the last place shows.
TEST(Drawing, DragFramesLeaveNoTrailAndMatchAFreshStart) {
    Fixture moved, fresh;
    for (Fixture* f : {&moved, &fresh}) {
        create_gelsphere(f->scene, {6, 6, 0}, 2);  // stays put
        f->opt.selected = f->scene.objects[0].get();
        f->views.panes[3].cam().display_mode = kWire;
    }
    GelsphereBody& s = *moved.scene.objects[0]->sphere;
    moved.renderer.redraw(moved.scene, moved.views, moved.opt, false, true, false);
    for (float x : {2.0f, 5.0f, 9.0f, 30.0f, -4.0f}) {  // 30: out of every pane's view
        s.centre.x = x;
        s.radius = 2 + x / 10;
        update_gelsphere(s);
        moved.renderer.overlay_refresh(moved.scene, moved.views, moved.opt, false, 0);
    }
    GelsphereBody& t = *fresh.scene.objects[0]->sphere;
    t.centre = s.centre, t.radius = s.radius;
    update_gelsphere(t);
    fresh.renderer.redraw(fresh.scene, fresh.views, fresh.opt, false, true, false);
    int differ = 0;
    for (int y = 0; y < 402; ++y)
        for (int x = 0; x < 402; ++x) differ += moved.renderer.image().pixel(x, y) != fresh.renderer.image().pixel(x, y);
    EXPECT_EQ(differ, 0);
}

TEST(Drawing, RedrawingOnePaneKeepsTheOthersLabelsAndFrames) {
    // GL writes its whole picture back when it finishes, so the painted
    // labels, tripods and frames must have reached it.
    Fixture f;
    f.draw();
    platform::Bitmap first;
    first.copy_from(f.renderer.image());
    f.views.panes[0].cam().display_mode = kWire;
    f.renderer.redraw(f.scene, f.views, f.opt, true, false, false);
    int changed_elsewhere = 0, changed_active = 0;
    for (int y = 0; y < 402; ++y)
        for (int x = 0; x < 402; ++x) {
            bool changed = first.pixel(x, y) != f.renderer.image().pixel(x, y);
            const Rect& d = f.views.panes[0].drawing;
            bool active = x >= d.left && x <= d.right && y >= d.top && y <= d.bottom;
            (active ? changed_active : changed_elsewhere) += changed;
        }
    EXPECT_EQ(changed_elsewhere, 0);
    EXPECT_GT(changed_active, 0);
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

TEST(Drawing, WireMeshDrawsEachFrontEdgeOnceAndNoBackFace) {
    Fixture f;
    f.views.panes[0].cam().display_mode = kWire;
    add_box(f.scene.mesh);
    f.scene.mesh_exists = 1;
    f.draw();
    const Pane& pane = f.views.panes[0];
    Projection pr = projection_of(pane);
    Mat4 mvp = pr.projection * pr.modelview;
    // Whether a grey line passes within a pixel of the point.
    auto line_at = [&](gelvo::ui::Vec3 p) {
        gelvo::ui::Vec3 n = transform(mvp, p);
        const Rect& d = pane.drawing;
        int x = d.left + int((n.x + 1) / 2 * (d.width() + 1)), y = d.bottom - int((n.y + 1) / 2 * (d.height() + 1));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (is_grey(f.at(x + dx, y + dy))) return true;
        return false;
    };
    // Front diagonal drawn, back diagonal not: the faces seen from behind are culled.
    EXPECT_TRUE(line_at({3, 3, 2}));
    EXPECT_TRUE(line_at({-3, -3, 2}));
    EXPECT_FALSE(line_at({3, -3, -2}));
    EXPECT_FALSE(line_at({-3, 3, -2}));
    EXPECT_TRUE(line_at({0, 6, 2}));  // outline
    // The two front triangles: 4 outline edges and their shared diagonal once.
    std::vector<int32_t> twins;
    find_edge_twins(f.scene.mesh, twins);
    std::vector<GLuint> edges;
    WireScratch scratch;
    ASSERT_TRUE(front_face_edges(f.scene.mesh, mvp, twins, edges, scratch));
    EXPECT_EQ(edges.size(), 10u);
    // Without the twin table every front triangle lists its three edges.
    ASSERT_TRUE(front_face_edges(f.scene.mesh, mvp, {}, edges, scratch));
    EXPECT_EQ(edges.size(), 12u);
}

TEST(Drawing, OnlyTrianglesGlWouldDrawAreHandedToIt) {
    Fixture f;
    GeneratedMesh& m = f.scene.mesh;
    add_box(m);
    std::vector<GLuint> corners, out;
    for (const MeshFace& face : m.faces) corners.insert(corners.end(), face.vertex, face.vertex + 3);
    WireScratch scratch;
    Pane& pane = f.views.panes[0];
    auto visible = [&] {
        const Projection pr = projection_of(pane);
        EXPECT_TRUE(front_faces(m, pr.projection * pr.modelview, corners, out, scratch));
        return out;
    };
    EXPECT_EQ(visible(), (std::vector<GLuint>{0, 1, 2, 0, 2, 3}));  // the front, not the back or the sides
    cur_pan(pane.cam()) = {30, 0, 0};                                 // the box beyond the pane's left edge
    EXPECT_TRUE(visible().empty());
}

TEST(Drawing, EdgeTwinsPairTheTwoFacesOfEachEdge) {
    GeneratedMesh m;
    add_box(m);
    m.faces.push_back(m.faces[0]);  // a third face on edges 0-1, 1-2, 2-0: no pairs there
    std::vector<int32_t> twins;
    find_edge_twins(m, twins);
    ASSERT_EQ(twins.size(), m.faces.size() * 3);
    EXPECT_EQ(twins[1 * 3 + 1], 8);   // front edge 2-3 meets the top face (3, 2, 6)
    EXPECT_EQ(twins[8 * 3 + 0], 1);
    EXPECT_EQ(twins[2 * 3 + 0], 10);  // back edge 5-4 meets the bottom face (4, 5, 1)
    EXPECT_EQ(twins[10 * 3 + 0], 2);
    EXPECT_EQ(twins[0 * 3 + 0], -1);  // edge 0-1 and the front diagonal are on three faces
    EXPECT_EQ(twins[1 * 3 + 0], -1);
}

TEST(Drawing, FlatMeshLooksLikeFaceNormalsAtEveryCorner) {
    // Flat shading of the shared-vertex mesh against the same triangles
    // drawn Smooth, each with its own three corners carrying the face normal.
    Fixture flat, reference;
    flat.scene.mesh_exists = reference.scene.mesh_exists = 1;
    add_ball(flat.scene.mesh);
    const GeneratedMesh& m = flat.scene.mesh;
    for (const MeshFace& face : m.faces) {
        MeshFace copy = face;
        for (int c = 0; c < 3; ++c) {
            MeshVertex v = m.vertices[face.vertex[c]];
            std::copy(face.normal, face.normal + 3, v.normal);
            copy.vertex[c] = reference.scene.mesh.vertex_count();
            reference.scene.mesh.vertices.push_back(v);
        }
        reference.scene.mesh.faces.push_back(copy);
    }
    for (Pane& p : flat.views.panes) p.cam().display_mode = kFlat;
    for (Pane& p : reference.views.panes) p.cam().display_mode = kSmooth;
    flat.draw();
    reference.draw();
    int differing = 0, lit = 0;
    for (int y = 0; y < 402; ++y)
        for (int x = 0; x < 402; ++x) {
            differing += flat.at(x, y) != reference.at(x, y);
            lit += is_grey(flat.at(x, y));
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 1000);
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
