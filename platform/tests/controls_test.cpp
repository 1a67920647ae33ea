// Controls: state changes from user actions and the notifications they send.
#include "fixture.h"

#include <algorithm>

namespace platform::test {
namespace {

// Each test gets one 400x300 top-level window whose handler is the recorder. Every message the
// controls send their parent is therefore logged in rec.
class ControlsTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top = make_top(rec.handler(), {400, 300});
    }
    // Creates a child of the top window from a control description and downcasts it. The pointer
    // is null when the kind does not build a T.
    template <class T> T* add(ControlKind kind, int id, Rect r, std::string text = {}, unsigned style = 0) {
        return dynamic_cast<T*>(create_control(top, {kind, id, std::move(text), r, style}));
    }
    // Lists the Command messages the top window received, in arrival order. This is how the tests
    // observe control notifications.
    std::vector<std::pair<int, int>> commands() const { // (id, code)
        std::vector<std::pair<int, int>> out;
        for (const Message& m : rec.of(MessageKind::Command))
            out.emplace_back(m.id, m.code);
        return out;
    }
    Recorder rec;
    Window* top = nullptr;
};

TEST_F(ControlsTest, ButtonsNotifyOnReleaseInsideOnly) {
    auto* b = add<Button>(ControlKind::Button, 40, Rect::from_xywh(10, 10, 80, 24), "Pulsar");
    // The first press and release land inside and notify. The second press leaves the button
    // before release, so no Clicked is sent, and capture is released either way.
    script().click(b, {5, 5});
    script().mouse_down(b, {5, 5});
    script().mouse_move(b, {200, 5});
    script().mouse_up(b, {200, 5}); // released outside: no click
    script().pump();
    EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{40, cmd::Clicked}}));
    EXPECT_EQ(capture(), nullptr);
}

// r1 starts a group (StyleGroup) that r2 joins, since r2 has no group style. r3 starts another
// group, so checking r2 unchecks r1 but leaves r3 checked.
TEST_F(ControlsTest, CheckBoxesToggleAndRadioButtonsStayExclusiveWithinTheirGroup) {
    auto* check = add<Button>(ControlKind::CheckBox, 1, Rect::from_xywh(10, 10, 100, 16), "Casilla");
    auto* r1 = add<Button>(ControlKind::RadioButton, 2, Rect::from_xywh(10, 30, 100, 16), "a", StyleGroup);
    auto* r2 = add<Button>(ControlKind::RadioButton, 3, Rect::from_xywh(10, 50, 100, 16), "b");
    auto* r3 = add<Button>(ControlKind::RadioButton, 4, Rect::from_xywh(10, 70, 100, 16), "c", StyleGroup);
    // Set from code, so it sends no notification.
    r3->set_checked(true);
    script().click(check, {3, 3});
    script().click(r1, {3, 3});
    script().click(r2, {3, 3});
    script().pump();
    EXPECT_TRUE(check->is_checked());
    EXPECT_FALSE(r1->is_checked());
    EXPECT_TRUE(r2->is_checked());
    EXPECT_TRUE(r3->is_checked()); // another group
    // Puts time between the two clicks on the check box so the second one is not taken as a double
    // click.
    script().advance_clock(1000);
    script().click(check, {3, 3});
    script().pump();
    EXPECT_FALSE(check->is_checked());
    // Four: the check box twice, r1 and r2 once each.
    EXPECT_EQ(commands().size(), 4u);
}

TEST_F(ControlsTest, EditStopsTypingAtItsLimitAndBeeps) {
    auto* e = add<Edit>(ControlKind::Edit, 7, Rect::from_xywh(10, 10, 150, 22));
    // The limit counts characters, not bytes: "Añadi" is five characters but six UTF-8 bytes. The
    // rejected "r" beeps once.
    e->set_limit(5);
    set_focus(e);
    script().type_text("Añadir");
    script().pump();
    EXPECT_EQ(e->text(), "Añadi");
    EXPECT_EQ(script().log_of(headless::EventKind::Beep).size(), 1u);
    // Backspace removes the final "i", Home moves the caret to the start and Delete removes the
    // "A", leaving "ñad".
    script().press_key(vk::Back);
    script().press_key(vk::Home);
    script().press_key(vk::Delete);
    script().pump();
    EXPECT_EQ(e->text(), "ñad");
    // Only accepted edits notify; the rejected character and Home send nothing.
    for (auto [id, code] : commands())
        EXPECT_EQ(code, cmd::EditUpdate);
    EXPECT_EQ(commands().size(), 7u); // five characters, backspace, delete
}

// Neither typed characters nor Backspace change a read-only box, and neither sends a notification.
TEST_F(ControlsTest, ReadOnlyEditIgnoresTyping) {
    auto* e = add<Edit>(ControlKind::Edit, 7, Rect::from_xywh(10, 10, 150, 60), "licencia",
                        CtlReadOnly | CtlMultiLine);
    set_focus(e);
    script().type_text("x");
    script().press_key(vk::Back);
    script().pump();
    EXPECT_EQ(e->text(), "licencia");
    EXPECT_TRUE(commands().empty());
}

// A long licence in a read-only box: the wheel and the bar's arrows scroll
// it to its last line, and its lines are wrapped beside the bar.
TEST_F(ControlsTest, MultiLineReadOnlyEditScrollsByWheelAndBar) {
    // Forty lines, far more than a 100-pixel box shows.
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "Linea " + std::to_string(i) + " de la licencia.\n";
    auto* e = add<Edit>(ControlKind::Edit, 7, Rect::from_xywh(10, 10, 200, 100), text,
                        CtlReadOnly | CtlMultiLine | CtlVScroll);
    const Size client = e->client_size();
    // A negative notch scrolls toward the end, three lines per notch.
    script().wheel(e, {20, 20}, -1);
    script().pump();
    EXPECT_EQ(e->first_line(), 3);
    // Five pixels inside the client's bottom-right corner is on the bar's down arrow, which
    // scrolls one line.
    script().click(e, {client.width - 5, client.height - 5}); // the down arrow
    script().pump();
    EXPECT_EQ(e->first_line(), 4);
    // A huge count clamps where the last line is in view. The exact first line depends on line
    // height and wrapping, hence the range.
    script().wheel(e, {20, 20}, -100);
    script().pump();
    const int last = e->first_line();
    EXPECT_GT(last, 30);
    EXPECT_LE(last, 40);
    // From the clamped end, one notch back moves exactly three lines.
    script().wheel(e, {20, 20}, 1);
    script().pump();
    EXPECT_EQ(e->first_line(), last - 3);
    // The bar is drawn at the right edge.
    auto* plain = add<Edit>(ControlKind::Edit, 8, Rect::from_xywh(220, 10, 150, 100), "short",
                            CtlReadOnly | CtlMultiLine | CtlVScroll);
    script().pump();
    const Bitmap shown = snapshot(top);
    // Maps a point 8 pixels inside a control's client corner to screen, then into the top window's
    // snapshot by subtracting that window's origin.
    auto near_corner = [&](Window* w) {
        Point s = w->client_to_screen({w->client_size().width - 8, w->client_size().height - 8});
        return shown.pixel(s.x - top->rect().left, s.y - top->rect().top);
    };
    EXPECT_NE(near_corner(e), near_corner(plain)); // an arrow button, and the short text's background
    // Neither scrolling nor clicks on the bar send commands to the parent.
    EXPECT_TRUE(commands().empty());
}

TEST_F(ControlsTest, ComboBoxSelectionAndTyping) {
    auto* list = add<ComboBox>(ControlKind::ComboBox, 8, Rect::from_xywh(10, 10, 120, 22));
    for (const char* u : {"m", "cm", "mm"})
        list->add_item(u);
    // Set from code, so it sends no SelChange; only the two moving Down presses do.
    list->set_selection(0);
    set_focus(list);
    script().press_key(vk::Down);
    script().press_key(vk::Down);
    script().press_key(vk::Down); // already last
    script().pump();
    EXPECT_EQ(list->selection(), 2);
    EXPECT_EQ(list->text(), "mm");
    EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{8, cmd::SelChange}, {8, cmd::SelChange}}));

    // The editable kind takes typed text as its own. Text matching no item leaves no selection.
    auto* edit = add<ComboBox>(ControlKind::ComboEdit, 9, Rect::from_xywh(10, 40, 120, 22));
    edit->add_item("m");
    set_focus(edit);
    script().type_text("km");
    script().pump();
    EXPECT_EQ(edit->text(), "km");
    EXPECT_EQ(edit->selection(), -1); // typed text not in the list
}

TEST_F(ControlsTest, ComboBoxDropsAListThatAClickChoosesFrom) {
    auto* list = add<ComboBox>(ControlKind::ComboBox, 8, Rect::from_xywh(10, 10, 120, 22));
    list->add_item("uno");
    list->add_item("dos");
    // The click drops the list. Its button-up stays over the box, so no row is chosen yet.
    script().click(list, {5, 5});
    script().pump();
    ASSERT_TRUE(list->is_dropped());
    // Second row of the list below the box.
    script().mouse_move(list, {10, 22 + 16 + 8});
    script().mouse_up(list, {10, 22 + 16 + 8});
    script().pump();
    EXPECT_FALSE(list->is_dropped());
    EXPECT_EQ(list->selection(), 1);
}

TEST_F(ControlsTest, ProgressBarStepsAndClamps) {
    auto* bar = add<ProgressBar>(ControlKind::ProgressBar, 9, Rect::from_xywh(10, 10, 200, 18));
    bar->set_range(0, 3000);
    bar->set_step(750);
    // 0 + 750 + 750 = 1500.
    bar->step_it();
    bar->step_it();
    EXPECT_EQ(bar->pos(), 1500);
    // Positions past the range clamp to its maximum.
    bar->set_pos(5000);
    EXPECT_EQ(bar->pos(), 3000);
    bar->set_range(0, 10);
    bar->set_step(1);
    bar->set_pos(10);
    // 10 + 1 lands on 1, not 11.
    bar->step_it(); // past the end the bar starts over
    EXPECT_EQ(bar->pos(), 1);
}

// One key of the trackbar trace: the scroll code it must send and the position it must reach.
struct ScrollCase {
    int key;
    ScrollCode code;
    int pos;
};

// Trace over 0..75 with a page of 5: Right 0→1, PageDown 6, Left 5, End 75. PageDown at the end
// stays 75 but still sends its codes, and Home goes to 0. Each key sends exactly two HScroll
// messages to the parent, the action and then EndTrack, with the trackbar as source.
TEST_F(ControlsTest, TrackbarKeysSendScrollCodesThenEndTrack) {
    auto* tb = add<Trackbar>(ControlKind::Trackbar, 10, Rect::from_xywh(10, 10, 200, 30));
    tb->set_range(0, 75);
    tb->set_page_size(5);
    tb->set_ticks({25, 50});
    const ScrollCase cases[] = {
        {vk::Right, ScrollCode::LineDown, 1}, {vk::PageDown, ScrollCode::PageDown, 6},
        {vk::Left, ScrollCode::LineUp, 5},    {vk::End, ScrollCode::Bottom, 75},
        {vk::PageDown, ScrollCode::PageDown, 75}, {vk::Home, ScrollCode::Top, 0},
    };
    set_focus(tb);
    for (const auto& c : cases) {
        // Cleared per key so each key's messages are counted alone.
        rec.clear();
        script().press_key(c.key);
        script().pump();
        auto s = rec.of(MessageKind::HScroll);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].code, int(c.code));
        EXPECT_EQ(s[1].code, int(ScrollCode::EndTrack));
        EXPECT_EQ(tb->pos(), c.pos);
        EXPECT_EQ(s[0].source, tb);
    }
}

TEST_F(ControlsTest, TrackbarThumbDragTracksThenReportsThePositionOnRelease) {
    auto* tb = add<Trackbar>(ControlKind::Trackbar, 10, Rect::from_xywh(0, 0, 200, 30));
    tb->set_range(0, 75);
    tb->set_thumb_length(14);
    tb->set_pos(0);
    // At position 0 a 14-pixel thumb spans the left end, so x 8 grabs it.
    script().mouse_down(tb, {8, 15}); // on the thumb at the left end
    script().mouse_move(tb, {100, 15});
    script().mouse_move(tb, {400, 15}); // far past the end
    script().mouse_up(tb, {400, 15});
    script().pump();
    std::vector<int> codes;
    for (const Message& m : rec.of(MessageKind::HScroll))
        codes.push_back(m.code);
    // Each move during the drag sends ThumbTrack, the one past the end included. The release sends
    // ThumbPosition and then EndTrack.
    EXPECT_EQ(codes, (std::vector<int>{int(ScrollCode::ThumbTrack), int(ScrollCode::ThumbTrack),
                                       int(ScrollCode::ThumbPosition), int(ScrollCode::EndTrack)}));
    // The drag past the end clamps to the maximum.
    EXPECT_EQ(tb->pos(), 75);
    // The final message carries the position in its id field.
    EXPECT_EQ(rec.of(MessageKind::HScroll).back().id, 75);
}

TEST_F(ControlsTest, ToolbarCheckButtonsToggleAndTooltipsAreAskedFromTheOwner) {
    auto* bar = add<ToolBar>(ControlKind::ToolBar, 10000, Rect::from_xywh(0, 0, 400, 28));
    bar->add_separator();
    bar->add_button(524, 0);
    // Starts pressed as a check button, so the click below releases it.
    bar->add_button(532, 15, ToolStyle::Check, true);
    bar->add_button(506, 5, ToolStyle::Check);
    // Replaces the recorder's handler, so it records into rec.seen itself to keep commands()
    // working. It also answers the tooltip request for 506 only.
    top->set_handler([&](Window& w, Message& m) -> std::intptr_t {
        rec.seen.push_back(m);
        if (m.kind == MessageKind::Notify && m.notify->code == NotifyCode::NeedToolTip && m.notify->id == 506)
            m.notify->text = "Zomm región";
        return w.default_handler(m);
    });
    Rect r = bar->button_rect(532);
    script().click(bar, {r.left + 3, r.top + 3});
    r = bar->button_rect(506);
    script().advance_clock(1000);
    script().click(bar, {r.left + 3, r.top + 3});
    script().pump();
    EXPECT_FALSE(bar->is_pressed(532));
    EXPECT_TRUE(bar->is_pressed(506));
    // Toolbar buttons notify with their own id and code 0, not the toolbar's id.
    EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{532, 0}, {506, 0}}));
    EXPECT_EQ(bar->tooltip_for(506), "Zomm región");
    // The owner left the text unset, so the tooltip is empty.
    EXPECT_EQ(bar->tooltip_for(524), "");
    bar->set_button_enabled(524, false);
    r = bar->button_rect(524);
    script().click(bar, {r.left + 3, r.top + 3});
    script().pump();
    // A greyed button sends nothing, so the count stays at the earlier two.
    EXPECT_EQ(commands().size(), 2u); // greyed button sends nothing
}

TEST_F(ControlsTest, ToolbarTooltipShowsAfterAPauseAndGoesWhenThePointerLeaves) {
    auto* bar = add<ToolBar>(ControlKind::ToolBar, 10000, Rect::from_xywh(0, 0, 400, 28));
    bar->add_button(510, 8, ToolStyle::Check);
    top->set_handler([&](Window& w, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::Notify && m.notify->code == NotifyCode::NeedToolTip)
            m.notify->text = "Crear Gelsphere";
        return w.default_handler(m);
    });
    Rect r = bar->button_rect(510);
    script().mouse_move(bar, {r.left + 3, r.top + 3});
    // The tooltip appears only after the pointer rests for the delay, here 600 ms on the clock.
    script().advance_clock(600);
    script().pump();
    EXPECT_TRUE(tooltip_shown());
    // The pointer goes straight into the parent, with no move over the bar's edge, and the tooltip
    // still goes.
    script().mouse_move(top, {200, 200}); // straight into the parent, as a fast pointer does
    script().pump();
    EXPECT_FALSE(tooltip_shown());
}

TEST_F(ControlsTest, StatusBarPartsFollowRightEdgesAndTextsAreLogged) {
    auto* sb = add<StatusBar>(ControlKind::StatusBar, 0, Rect::from_xywh(0, 0, 10, 10));
    // Whatever the creation rect, the bar is sized to the parent: full 400-pixel width, bottom at
    // the parent client's bottom.
    sb->fit_to_parent();
    EXPECT_EQ(sb->rect().bottom, top->client_size().height);
    EXPECT_EQ(sb->rect().width(), 400);
    // Values are right edges; -1 makes the last part reach the bar's right edge.
    sb->set_parts({100, 200, 300, -1});
    sb->set_part_text(1, "X:");
    sb->set_part_text(0, "Seleccione el objeto que desea mover.");
    // Index 9 is past the four parts, so the call is ignored and leaves no log entry.
    sb->set_part_text(9, "ignored");
    EXPECT_EQ(sb->part_text(1), "X:");
    // Each accepted text is logged as "index|text" in call order.
    EXPECT_EQ(script().log_of(headless::EventKind::Status),
              (std::vector<std::string>{"1|X:", "0|Seleccione el objeto que desea mover."}));
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

// The dropped list is a top-level window of its own, as open() below relies on. Destroying its
// owner must remove it too, and the later click and key must find nothing to reach.
TEST_F(ControlsTest, ClosingAWindowWithItsListOpenLeavesNothingBehind) {
    auto* list = add<ComboBox>(ControlKind::ComboBox, 8, Rect::from_xywh(10, 10, 120, 22));
    list->add_item("uno");
    script().click(list, {5, 5});
    script().pump();
    ASSERT_TRUE(list->is_dropped());
    destroy_window(top);
    script().click(nullptr, {100, 100});
    script().press_key(vk::Down);
    script().pump();
    EXPECT_TRUE(top_level_windows().empty());
}

// Scrolling lists: a tree of 200x180 client pixels whose rows overflow it.
class ScrollingTest : public ControlsTest {
protected:
    // kBar is the width of the vertical bar and the height of each of its arrow squares, as the
    // coordinates below use it.
    static constexpr int kWidth = 200, kHeight = 180, kBar = 16;
    void SetUp() override {
        ControlsTest::SetUp();
        tree = add<TreeView>(ControlKind::TreeView, 30, Rect::from_xywh(10, 10, kWidth, kHeight));
    }
    // Adds n items at the root. It takes the row height from the first one and sets page to the
    // whole rows that fit in kHeight, e.g. 11 for 16-pixel rows.
    void fill(int n) {
        for (int i = 0; i < n; ++i)
            items.push_back(tree->insert(kTreeRoot, "Objeto" + std::to_string(i), 0, 0));
        row = tree->item_rect(items[0]).height();
        page = kHeight / row;
    }
    // Gives -1 when the top row is not one of the root items, such as a child row.
    int top_row() const { // index of the item in the top row
        auto it = std::find(items.begin(), items.end(), tree->first_visible());
        return it == items.end() ? -1 : int(it - items.begin());
    }
    void click(Point p) {
        script().advance_clock(1000); // no double clicks
        script().click(tree, p);
        script().pump();
    }
    // Paints pending changes first, then compares the colour at the bar's centre column, 4 pixels
    // down, with the face colour. Alpha is ignored.
    bool bar_drawn() { // the up arrow's face at the top right corner
        tree->update();
        return tree->surface().color_at(kWidth - kBar / 2, 4).opaque() == sys_colors::face.opaque();
    }
    TreeView* tree = nullptr;
    std::vector<TreeItem> items;
    int row = 0, page = 0;
};

TEST_F(ScrollingTest, WheelGoesToTheWindowUnderThePointerOrTheCaptor) {
    // There are no items yet, so the wheel goes to the window under the pointer. The -2 arrives as
    // two one-notch messages, three in all with the next call.
    script().wheel(top, {300, 250}, -2);
    script().wheel(top, {310, 260}, 1, ModControl);
    script().pump();
    auto wheels = rec.of(MessageKind::MouseWheel);
    ASSERT_EQ(wheels.size(), 3u);
    EXPECT_EQ(wheels[0].code, -1);
    EXPECT_EQ(wheels[0].point(), (Point{300, 250}));
    EXPECT_EQ(wheels[2].code, 1);
    EXPECT_TRUE(wheels[2].modifiers & ModControl);
    fill(60);
    rec.clear();
    set_capture(top);
    // With capture on the top window the wheel goes to it, not to the tree under the pointer, so
    // the tree does not scroll.
    script().wheel(tree, {50, 50}, -1); // over the tree, but the top has the mouse
    script().pump();
    EXPECT_EQ(rec.of(MessageKind::MouseWheel).size(), 1u);
    EXPECT_EQ(top_row(), 0);
    release_capture();
    // A disabled tree ignores the wheel.
    tree->set_enabled(false);
    script().wheel(tree, {50, 50}, -1);
    script().pump();
    EXPECT_EQ(top_row(), 0);
}

TEST_F(ScrollingTest, WheelScrollsThreeRowsPerNotchAndStopsAtBothEnds) {
    fill(60);
    // The top row that puts the last item on the bottom row.
    int last = 60 - page;
    struct Case { int notches; int expected; };
    // Trace: up at the top stays 0, -1 gives 3, -2 gives 9, +1 gives 6, and -100 clamps at last. A
    // further -1 stays there and +100 clamps back to 0.
    const Case cases[] = {{1, 0}, {-1, 3}, {-2, 9}, {1, 6}, {-100, last}, {-1, last}, {100, 0}};
    for (const Case& c : cases) {
        script().wheel(tree, {50, 50}, c.notches);
        script().pump();
        EXPECT_EQ(top_row(), c.expected) << "after " << c.notches << " notches";
    }
    EXPECT_TRUE(bar_drawn());
}

TEST_F(ScrollingTest, KeysMoveTheSelectionByRowPageAndToTheEnds) {
    fill(60);
    set_focus(tree);
    tree->select(items[0]);
    // With a page of 11, PageDown goes 0→10→20, Up 19, PageUp 9. End goes to 59, where PageDown
    // and Down stay, and the Home case mirrors this at 0.
    const int step = page - 1; // a page keeps one row of the last one in sight
    struct Case { int key; int expected; };
    const Case cases[] = {{vk::PageDown, step}, {vk::PageDown, 2 * step}, {vk::Up, 2 * step - 1},
                          {vk::PageUp, step - 1}, {vk::End, 59}, {vk::PageDown, 59}, {vk::Down, 59},
                          {vk::Home, 0}, {vk::PageUp, 0}, {vk::Up, 0}};
    for (const Case& c : cases) {
        script().press_key(c.key);
        script().pump();
        auto it = std::find(items.begin(), items.end(), tree->selection());
        int at = int(it - items.begin());
        EXPECT_EQ(at, c.expected) << "key " << c.key;
        // Each move scrolls as needed to keep the selected row among the page rows shown.
        EXPECT_TRUE(at >= top_row() && at < top_row() + page) << "key " << c.key << " left the selection out of view";
    }
}

TEST_F(ScrollingTest, ArrowsScrollARowTheTrackAPage) {
    fill(60);
    const int x = kWidth - kBar / 2;
    const Point down_arrow{x, kHeight - 4}, up_arrow{x, 4};
    // The arrows are kBar-pixel squares at the ends of the bar; these points sit one pixel inside
    // the track.
    const Point track_top{x, kBar + 1}, track_bottom{x, kHeight - kBar - 1};
    struct Case { Point at; int expected; };
    // Trace: up at the top stays 0, down twice 2, up 1. A click below the thumb pages down by page
    // rows, twice, and clicks above page back. The last, from 1, clamps at 0.
    const Case cases[] = {{up_arrow, 0},         {down_arrow, 1},       {down_arrow, 2}, {up_arrow, 1},
                          {track_bottom, 1 + page}, {track_bottom, 1 + 2 * page}, {track_top, 1 + page},
                          {track_top, 1},        {track_top, 0}};
    for (const Case& c : cases) {
        script().advance_clock(1000);
        script().mouse_down(tree, c.at);
        script().pump();
        // The press captures the mouse and the release frees it.
        EXPECT_EQ(capture(), tree);
        script().mouse_up(tree, c.at);
        script().pump();
        EXPECT_EQ(top_row(), c.expected) << "click at y " << c.at.y;
        EXPECT_EQ(capture(), nullptr);
    }
    // Zero compared as a TreeItem means nothing is selected.
    EXPECT_EQ(tree->selection(), 0u); // the bar never selects
    // The last pixel column left of the bar belongs to the rows.
    click({kWidth - kBar - 1, 0});    // just left of it, the top row
    EXPECT_EQ(tree->selection(), items[0]);
}

TEST_F(ScrollingTest, DraggingTheThumbScrollsInProportionWhileTheMouseIsCaptured) {
    fill(60);
    const int x = kWidth - kBar / 2, last = 60 - page;
    const int track = kHeight - 2 * kBar;
    // track = 180 - 32 = 148. For a page of 11, thumb = max(8, 148 * 11 / 60) = 27 and span = 121,
    // the thumb's travel.
    const int thumb = std::max(8, track * page / 60), span = track - thumb;
    Point grab{x, kBar + thumb / 2};
    script().mouse_down(tree, grab);
    script().mouse_move(tree, {x, grab.y + span / 2});
    script().pump();
    EXPECT_EQ(capture(), tree);
    // Half the travel gives about half of last, within one row of rounding.
    EXPECT_NEAR(top_row(), last / 2, 1);
    // Capture keeps the drag going outside the tree; the row clamps at the end.
    script().mouse_move(tree, {x + 300, grab.y + 1000}); // far outside: still dragging
    script().pump();
    EXPECT_EQ(top_row(), last);
    // Far above, it clamps at the top.
    script().mouse_move(tree, {x, -500});
    script().pump();
    EXPECT_EQ(top_row(), 0);
    script().mouse_move(tree, {x, grab.y + span});
    script().mouse_up(tree, {x, grab.y + span});
    // After the release this move is ignored, so the view stays at last.
    script().mouse_move(tree, {x, grab.y}); // released: moving does nothing
    script().pump();
    EXPECT_EQ(top_row(), last);
    EXPECT_EQ(capture(), nullptr);
    EXPECT_EQ(tree->selection(), 0u);
}

TEST_F(ScrollingTest, BarShowsOnlyWhileRowsOverflowAndThePositionFollowsTheRows) {
    fill(5);
    // Five root rows; the 40 children added under the fifth stay hidden until it is expanded.
    TreeItem group = items[4];
    for (int i = 0; i < 40; ++i)
        tree->insert(group, "Hijo" + std::to_string(i), 0, 0);
    EXPECT_FALSE(bar_drawn());
    script().wheel(tree, {50, 50}, -1);
    script().pump();
    EXPECT_EQ(top_row(), 0);
    // With no overflow the full width is rows, so this point selects the top row.
    click({kWidth - 4, 4}); // the right edge is rows, not a bar
    EXPECT_EQ(tree->selection(), items[0]);

    tree->expand(group);
    EXPECT_TRUE(bar_drawn());
    script().wheel(tree, {50, 50}, -100);
    script().pump();
    // The bottom of the last child divided by the row height equals page, so the last child fills
    // the last whole row.
    EXPECT_EQ(tree->item_rect(tree->children_of(group).back()).bottom / row, page); // last row at the bottom
    // Collapsing leaves too few rows to scroll, so the view returns to the top and the bar goes.
    tree->expand(group, false); // fewer rows: back to the top, no bar
    EXPECT_EQ(top_row(), 0);
    EXPECT_FALSE(bar_drawn());
}

TEST_F(ScrollingTest, ClicksAndLabelEditingFollowTheScrolledRows) {
    fill(60);
    script().wheel(tree, {50, 50}, -2);
    script().pump();
    // Two notches of three rows.
    ASSERT_EQ(top_row(), 6);
    // Screen row 2 under a top row of 6 is items[8]. x starts just inside its rect.
    click({tree->item_rect(items[8]).left + 2, 2 * row + row / 2});
    EXPECT_EQ(tree->selection(), items[8]);
    // The bar has no item under it.
    EXPECT_EQ(tree->hit_test({kWidth - 4, 2 * row + 2}).item, 0u); // on the bar

    tree->set_text(items[8], std::string(40, 'W'));
    ASSERT_TRUE(tree->edit_label(items[8]));
    Rect editor = tree->edit_control()->rect();
    // The editor sits on the item's scrolled row and is clipped left of the bar, however long the
    // text.
    EXPECT_EQ(editor.top, 2 * row);
    EXPECT_LE(editor.right, kWidth - kBar);
    script().wheel(tree, {50, 5 * row}, -1); // scrolling ends the edit
    script().pump();
    EXPECT_EQ(tree->editing(), 0u);
    // The notch also scrolls, 6 + 3 = 9.
    EXPECT_EQ(top_row(), 9);
    // items[40] is below the view, so removing it leaves the top row alone.
    tree->remove(items[40]); // removing a row elsewhere leaves the view where it was
    EXPECT_EQ(top_row(), 9);
}

TEST_F(ScrollingTest, AShortTreeKeepsItsArrowsWithoutRoomForAThumb) {
    tree->move(Rect::from_xywh(10, 10, kWidth, 30)); // arrows of 15 pixels, no track
    fill(10);
    const int x = kWidth - kBar / 2;
    // y 25 is on the lower arrow and y 3 on the upper: 0→1→2→1. The moves after each click must
    // not drag, since the release already ended capture.
    for (Point p : {Point{x, 25}, Point{x, 25}, Point{x, 3}}) {
        click(p);
        script().mouse_move(tree, {x, 200});
        script().pump();
    }
    EXPECT_EQ(top_row(), 1);
    EXPECT_EQ(capture(), nullptr);
}

// The combo box's list shows ten rows and scrolls the rest.
TEST_F(ControlsTest, LongComboListsScrollByWheelArrowsThumbAndKeys) {
    auto* combo = add<ComboBox>(ControlKind::ComboBox, 8, Rect::from_xywh(10, 10, 120, 22));
    for (int i = 0; i < 25; ++i)
        combo->add_item("Elemento" + std::to_string(i));
    // Advances the clock so the clicks on the box are not paired as double clicks. The dropped
    // list is the newest top-level window.
    auto open = [&]() -> Window* {
        script().advance_clock(1000);
        script().click(combo, {5, 5});
        script().pump();
        return combo->is_dropped() ? top_level_windows().back() : nullptr;
    };
    // Rows are 16 pixels below a 1-pixel border, so y is the middle of visible row r. The release
    // there chooses it and closes the list.
    auto choose_row = [&](Window* list, int r) { // a click on a visible row
        script().mouse_move(list, {20, 1 + r * 16 + 8});
        script().mouse_up(list, {20, 1 + r * 16 + 8});
        script().pump();
        return combo->selection();
    };
    Window* list = open();
    ASSERT_NE(list, nullptr);
    // Ten 16-pixel rows plus a 1-pixel border above and below.
    EXPECT_EQ(list->client_size().height, 10 * 16 + 2);
    // Eight pixels in from the inner right edge, in the bar's column.
    const int x = list->client_size().width - 1 - 8;
    script().wheel(list, {20, 20}, -1);
    script().pump();
    // One notch scrolls three rows, so row 0 shows item 3.
    EXPECT_EQ(choose_row(list, 0), 3);

    list = open(); // the selection is on the first page: the list starts at the top
    script().click(list, {x, 1 + 4});          // up arrow: already at the top
    script().click(list, {x, 10 * 16 + 1 - 4}); // down arrow, twice
    script().click(list, {x, 10 * 16 + 1 - 4});
    script().pump();
    EXPECT_TRUE(combo->is_dropped());
    EXPECT_EQ(choose_row(list, 0), 2);

    list = open();
    script().mouse_down(list, {x, 1 + 16 + 2}); // the thumb, dragged to the bottom
    script().mouse_move(list, {x, 400});
    script().mouse_up(list, {x, 400});
    script().pump();
    // With 25 items and 10 rows the thumb at the bottom shows 15..24, so row 9 is item 24.
    EXPECT_EQ(choose_row(list, 9), 24);

    list = open(); // the last item selected: its page is shown
    EXPECT_EQ(choose_row(list, 0), 15);
    list = open();
    for (int i = 0; i < 12; ++i) // from 15 up to 3: keys keep it in view
        script().press_key(vk::Up);
    script().pump();
    EXPECT_EQ(choose_row(list, 0), 3);
}

} // namespace
} // namespace platform::test
