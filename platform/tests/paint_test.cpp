// Painting: the classic look in exact pixels, and snapshots of whole windows.
#include "fixture.h"

#include "platform/painter.h"

namespace platform::test {
namespace {

class PaintTest : public LayerTest {};

TEST_F(PaintTest, ControlsPaintWithTheClassicFaces) {
    Window* top = make_top({}, {200, 100});
    WindowDesc d;
    // The pixel checks follow the control rectangles. The button covers 10..69 by 10..33, so its
    // corners show the raised edges and (40, 14) its face. The edit starts at (100, 10), and (5,
    // 90) lies outside both controls.
    create_control(top, {ControlKind::Button, 1, "Ok", Rect::from_xywh(10, 10, 60, 24)});
    create_control(top, {ControlKind::Edit, 2, "", Rect::from_xywh(100, 10, 60, 22)});
    script().pump();
    Bitmap shot = snapshot(top);
    ASSERT_EQ(shot.width(), 200);
    EXPECT_EQ(shot.color_at(10, 10), sys_colors::highlight);   // raised: light top-left
    EXPECT_EQ(shot.color_at(69, 33), sys_colors::dark_shadow); // dark bottom-right
    EXPECT_EQ(shot.color_at(40, 14), sys_colors::face);
    EXPECT_EQ(shot.color_at(100, 10), sys_colors::shadow);     // sunken edit box
    EXPECT_EQ(shot.color_at(130, 20), sys_colors::window);
    EXPECT_EQ(shot.color_at(5, 90), colors::white);            // the window's own background
}

TEST_F(PaintTest, ProgramPaintReachesTheSnapshotAndChildrenAreClipped) {
    Window* top = make_top([](Window& w, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::Paint) {
            Painter p(w.surface());
            p.fill_rect(Rect::from_xywh(0, 0, 10, 10), colors::red);
            return 0;
        }
        return w.default_handler(m);
    }, {100, 50});
    WindowDesc d;
    d.style = StyleChild | StyleClientEdge;
    d.parent = top;
    // The child runs from 60 to 140 across a 100-wide parent. The snapshot stays 100 wide and
    // shows the child's client edge at its corner and its blue inside.
    d.rect = Rect::from_xywh(60, 20, 80, 80); // sticks out of the parent
    d.background = colors::blue;
    create_window(d);
    script().pump();
    Bitmap shot = snapshot(top);
    EXPECT_EQ(shot.color_at(5, 5), colors::red);
    EXPECT_EQ(shot.color_at(60, 20), sys_colors::shadow);
    EXPECT_EQ(shot.color_at(70, 30), colors::blue);
    EXPECT_EQ(shot.width(), 100);
}

TEST_F(PaintTest, MenuBarSitsAboveTheClientArea) {
    Window* top = make_top({}, {200, 100});
    auto bar = std::make_unique<Menu>();
    bar->append_submenu("&Archivo").append(1, "&Salir");
    top->set_menu(std::move(bar));
    int h = top->menu_bar_height();
    // The bar's height comes out of the 100-pixel client height make_top asked for, and the client
    // origin moves down by the same amount.
    EXPECT_EQ(top->client_size().height, 100 - h);
    EXPECT_EQ(top->client_to_screen({0, 0}).y, top->rect().top + h);
    script().pump();
    Bitmap shot = snapshot(top);
    // y 2 falls in the bar and h + 2 in the client area.
    EXPECT_EQ(shot.color_at(150, 2), sys_colors::face);
    EXPECT_EQ(shot.color_at(150, h + 2), colors::white);
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

TEST_F(PaintTest, EightBitPictureIsStretchedOverTheClientArea) {
    Window* top = make_top({}, {8, 4});
    Bitmap img;
    ASSERT_TRUE(img.create(4, 2, PixelFormat::Indexed8));
    img.palette()[2] = colors::white;
    img.palette()[1] = colors::grey;
    img.set_pixel(0, 0, 2); // top-left
    img.set_pixel(3, 1, 1); // bottom-right
    // A 4 by 2 image over an 8 by 4 client doubles each pixel both ways. Source (0,0) fills 0..1
    // by 0..1, and (3,1) fills x 6..7, y 2..3. (2,0) comes from source (1,0), left at index 0,
    // which comes out black.
    ASSERT_TRUE(stretch_to_window(*top, img));
    Bitmap shot = snapshot(top);
    EXPECT_EQ(shot.color_at(0, 0), colors::white);
    EXPECT_EQ(shot.color_at(1, 1), colors::white);
    EXPECT_EQ(shot.color_at(2, 0), colors::black);
    EXPECT_EQ(shot.color_at(7, 3), colors::grey);
    EXPECT_EQ(shot.color_at(6, 2), colors::grey);
}

} // namespace
} // namespace platform::test
