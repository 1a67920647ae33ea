// Mouse routing: double clicks, capture, disabled windows, cursor confinement.
#include "fixture.h"

namespace platform::test {
namespace {

class InputTest : public LayerTest {
protected:
    Window* child(Window* parent, Rect r, Handler h, unsigned style = StyleDoubleClicks) {
        WindowDesc d;
        d.style = StyleChild | style;
        d.parent = parent;
        d.rect = r;
        d.handler = std::move(h);
        return create_window(d);
    }
};

TEST_F(InputTest, DoubleClicksNeedTheStyleTheTimeAndThePlace) {
    Recorder with, without;
    Window* top = make_top();
    Window* view = child(top, Rect::from_xywh(0, 0, 100, 100), with.handler());
    Window* plain = child(top, Rect::from_xywh(100, 0, 100, 100), without.handler(), 0);
    // The clock is later moved one past this limit, so the click after it is too late to pair.
    int dbl = double_click_time();
    script().click(view, {10, 10});
    script().click(view, {11, 11}); // double
    script().click(view, {11, 11}); // a third press starts over
    script().advance_clock(dbl + 1);
    script().click(view, {11, 11}); // too late for a double
    script().click(view, {30, 30}); // too far
    script().double_click(plain, {5, 5});
    script().pump();
    // Tracing the presses on view: the second, close by and in time, becomes the one double click
    // instead of a down. The third counts as a new first press, and the late and far clicks are
    // plain downs. That leaves 4 downs, 1 double and an up for each of the 5 clicks, while the
    // child without the style gets two plain downs from its scripted double click.
    EXPECT_EQ(with.of(MessageKind::LeftDoubleClick).size(), 1u);
    EXPECT_EQ(with.of(MessageKind::LeftDown).size(), 4u);
    EXPECT_EQ(with.of(MessageKind::LeftUp).size(), 5u);
    EXPECT_TRUE(without.of(MessageKind::LeftDoubleClick).empty());
    EXPECT_EQ(without.of(MessageKind::LeftDown).size(), 2u);
}

TEST_F(InputTest, CaptureTakesTheMouseOutsideTheWindow) {
    Recorder rec, other;
    Window* top = make_top();
    Window* view = child(top, Rect::from_xywh(0, 0, 100, 100), rec.handler());
    child(top, Rect::from_xywh(100, 0, 100, 100), other.handler());
    set_capture(view);
    script().mouse_move(view, {150, 20});
    script().pump(); // input is routed when taken from the queue
    release_capture();
    // Without capture the same point, 150 in view's coordinates, lies in the second child at x 100
    // to 200. So that child takes the move, and view keeps its single captured one.
    script().mouse_move(view, {150, 20});
    script().pump();
    ASSERT_EQ(rec.of(MessageKind::MouseMove).size(), 1u);
    EXPECT_EQ(rec.of(MessageKind::MouseMove)[0].x, 150); // client coordinates of the captor
    EXPECT_EQ(other.of(MessageKind::MouseMove).size(), 1u);
}

TEST_F(InputTest, DisabledWindowsGetNoInput) {
    Recorder rec;
    Window* top = make_top(rec.handler());
    top->set_enabled(false);
    script().click(top, {10, 10});
    script().press_key(vk::letter('f'));
    script().pump();
    EXPECT_TRUE(rec.of(MessageKind::LeftDown).empty());
    EXPECT_TRUE(rec.of(MessageKind::KeyUp).empty());
}

TEST_F(InputTest, KeysGoToTheFocusAndCarryShift) {
    Recorder rec;
    Window* top = make_top();
    Window* view = child(top, Rect::from_xywh(0, 0, 100, 100), rec.handler());
    // The keys go to the focused child, not to the top window, whose handler is not recorded.
    set_focus(view);
    script().key_down(vk::Shift);
    script().press_key(vk::letter('s'));
    script().key_up(vk::Shift);
    script().press_key(vk::function_key(4));
    script().pump();
    // Shift is held across the letter, so the first release is the letter's and carries ModShift,
    // and Shift's own release comes next. The function key is pressed after Shift is up, so its
    // release has no ModShift.
    auto ups = rec.of(MessageKind::KeyUp);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(ups[0].id, 83);
    EXPECT_TRUE(ups[0].modifiers & ModShift);
    EXPECT_EQ(ups[1].id, vk::Shift);
    EXPECT_EQ(ups[2].id, 115);
    EXPECT_FALSE(ups[2].modifiers & ModShift);
}

TEST_F(InputTest, ConfinedCursorStaysInItsRectangle) {
    Recorder rec;
    Window* top = make_top(rec.handler());
    Rect pane = Rect::from_xywh(top->client_to_screen({0, 0}).x + 10, top->client_to_screen({0, 0}).y + 10, 50, 40);
    clip_cursor(pane);
    // The move far outside lands on the pane's nearest edge: x 10 + 50 - 1 = 59 and y 10 in client
    // coordinates.
    script().mouse_move(top, {500, -50});
    script().pump();
    set_cursor_pos({0, 0});
    EXPECT_EQ(cursor_pos(), (Point{pane.left, pane.top}));
    clip_cursor(std::nullopt);
    set_cursor_pos({3, 4});
    EXPECT_EQ(cursor_pos(), (Point{3, 4}));
    script().pump();
    // There is one move in total, the clamped one from the first pump; the set_cursor_pos calls
    // queued none for this window.
    ASSERT_EQ(rec.of(MessageKind::MouseMove).size(), 1u);
    EXPECT_EQ(rec.of(MessageKind::MouseMove)[0].point(), (Point{59, 10}));
}

TEST_F(InputTest, CursorShowCountAndShapes) {
    // The show count starts at 0 in this test. Each call moves it by one and returns the new
    // value.
    EXPECT_EQ(show_cursor(false), -1);
    EXPECT_EQ(show_cursor(false), -2);
    EXPECT_EQ(show_cursor(true), -1);
    EXPECT_EQ(show_cursor(true), 0);
    set_cursor(standard_cursor(StandardCursor::AppStarting));
    EXPECT_EQ(current_cursor(), standard_cursor(StandardCursor::AppStarting));
    Bitmap img;
    img.create(16, 16, PixelFormat::Bgra32);
    Cursor mine = create_cursor(img, {8, 8});
    EXPECT_FALSE(mine.is_null());
    // The same image with a different hot spot still gives a distinct cursor.
    EXPECT_NE(mine, create_cursor(img, {0, 0}));
}

TEST_F(InputTest, MinimisingAndRestoringSendSizeKinds) {
    Recorder rec;
    Window* top = make_top(rec.handler());
    top->show(ShowState::Minimized);
    top->show(ShowState::Normal);
    top->move(Rect::from_xywh(0, 0, 320, 240));
    auto sizes = rec.of(MessageKind::Size);
    // There are three Size messages in all, so creating and first showing the window in make_top
    // sent none the recorder saw. The third carries the new client size in x and y.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].code, int(SizeKind::Minimized));
    EXPECT_EQ(sizes[1].code, int(SizeKind::Restored));
    EXPECT_EQ(sizes[2].x, 320);
    EXPECT_EQ(sizes[2].y, 240);
    EXPECT_EQ(top->surface().width(), 320);
}

} // namespace
} // namespace platform::test
