// The title bar and border we draw when no window manager runs, under the
// headless back-end with those frames turned on for this program.
#include <cstdlib>

#include "fixture.h"

namespace platform::test {
namespace {

// Setting the variable while globals are initialised puts it in place before any fixture calls
// init(). The comma operator makes the initialiser true, and the first test asserts it, so the
// value is read.
const bool g_frames = (setenv("GELVO_HEADLESS_FRAMES", "1", 1), true);

// These are the border thickness and caption height in pixels. box() and the tests build click
// points from them, and the first test checks the caption against kCaption.
constexpr int kFrame = 3, kCaption = 18;

class FrameTest : public LayerTest {
protected:
    // A sizable window whose program keeps its width a multiple of 4 while
    // the user drags a side edge, as meshpeek does.
    Window* sizable() {
        WindowDesc d;
        d.title = "Prueba";
        d.rect = Rect::from_xywh(100, 100, 406, 327);
        d.style = StyleCaption | StyleSizable | StyleMinimizeBox | StyleMaximizeBox;
        // Every message goes into seen, which sizings() and the close check read.
        d.handler = [this](Window& w, Message& m) -> std::intptr_t {
            seen.push_back(m);
            // Only the side being dragged is trimmed, so the opposite edge stays put. Dragging the
            // right edge to a width of 443 gives 443 % 4 = 3, and right moves in by 3 to 440. Top
            // and bottom edges are left alone, which is why a bottom drag grows the height by
            // exactly the distance dragged.
            if (m.kind == MessageKind::Sizing && m.rect) {
                auto e = SizingEdge(m.id);
                if (e == SizingEdge::Left || e == SizingEdge::TopLeft || e == SizingEdge::BottomLeft)
                    m.rect->left += m.rect->width() % 4;
                else if (e == SizingEdge::Right || e == SizingEdge::TopRight || e == SizingEdge::BottomRight)
                    m.rect->right -= m.rect->width() % 4;
                return 1;
            }
            return w.default_handler(m);
        };
        Window* w = create_window(d);
        w->show(ShowState::Normal);
        return w;
    }
    // The points are given with no target window and are built from w->rect(), so they are screen
    // coordinates. The halfway move gives the drag a step between press and release, and pump()
    // delivers it all.
    void drag(Point from, Point by) {
        script().mouse_down(nullptr, from);
        script().mouse_move(nullptr, {from.x + by.x / 2, from.y + by.y / 2});
        script().mouse_move(nullptr, {from.x + by.x, from.y + by.y});
        script().mouse_up(nullptr, {from.x + by.x, from.y + by.y});
        script().pump();
    }
    // The centre of a caption box, counted from the right (0: close).
    Point box(Window* w, int from_right) {
        Rect r = w->rect();
        // Close sits 3 + 2 + 8 = 13 pixels in from the right edge, the next box 18 further, and
        // each one after that 16 more. With right at 506, close is at x 493, maximise at 475 and
        // minimise at 459.
        int x = r.right - kFrame - 2 - 8 - (from_right == 0 ? 0 : 18 + 16 * (from_right - 1));
        return {x, r.top + kFrame + 2 + 7};
    }
    int sizings(SizingEdge e) const {
        int n = 0;
        for (const Message& m : seen)
            n += m.kind == MessageKind::Sizing && m.id == int(e);
        return n;
    }
    std::vector<Message> seen;
};

TEST_F(FrameTest, DraggingTheBorderSizesThroughTheProgramsSizingMessages) {
    ASSERT_TRUE(g_frames);
    Window* w = sizable();
    ASSERT_EQ(w->caption_height(), kCaption);
    const Rect start = w->rect();
    // The drag grabs the right border one pixel inside the edge, half-way down. A 406-wide window
    // pulled 37 to the right reaches 443 and is trimmed to 440.
    drag({start.right - 1, start.top + 150}, {37, 0});
    EXPECT_GT(sizings(SizingEdge::Right), 0);
    EXPECT_EQ(w->rect().left, start.left);
    EXPECT_EQ(w->rect().width() % 4, 0);
    EXPECT_GT(w->rect().width(), start.width());
    const Rect wide = w->rect();
    // From 440, pulling left by 13 gives 453, so the handler moves left in by 1 to 452 while the
    // right edge keeps its place.
    drag({wide.left, wide.top + 150}, {-13, 0});
    EXPECT_GT(sizings(SizingEdge::Left), 0);
    EXPECT_EQ(w->rect().right, wide.right);
    EXPECT_EQ(w->rect().width() % 4, 0);
    drag({w->rect().left + 200, w->rect().bottom - 1}, {0, 21});
    EXPECT_GT(sizings(SizingEdge::Bottom), 0);
    EXPECT_EQ(w->rect().height(), start.height() + 21);
    drag({w->rect().right - 1, w->rect().bottom - 1}, {-30, -30});
    EXPECT_GT(sizings(SizingEdge::BottomRight), 0);
}

TEST_F(FrameTest, BoxesMaximiseRestoreMinimiseAndClose) {
    Window* w = sizable();
    const Rect normal = w->rect();
    script().click(nullptr, box(w, 1));
    script().pump();
    EXPECT_EQ(w->show_state(), ShowState::Maximized);
    EXPECT_EQ(w->rect(), work_area());
    script().click(nullptr, box(w, 1));
    script().pump();
    EXPECT_EQ(w->show_state(), ShowState::Normal);
    EXPECT_EQ(w->rect(), normal);
    script().click(nullptr, box(w, 2));
    script().pump();
    EXPECT_EQ(w->show_state(), ShowState::Minimized);
    w->show(ShowState::Normal);
    // The icon opens the system menu.
    script().answer_popup(0xF030);
    script().click(nullptr, {normal.left + kFrame + 2 + 8, normal.top + kFrame + 1 + 8});
    script().pump();
    EXPECT_EQ(w->show_state(), ShowState::Maximized);
    script().click(nullptr, box(w, 0));
    script().pump();
    bool closed = false;
    for (const Message& m : seen)
        closed = closed || m.kind == MessageKind::Close;
    EXPECT_TRUE(closed);
    EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace platform::test
