// Controls: state changes from user actions and the notifications they send.
#include "fixture.h"

namespace platform::test {
namespace {

class ControlsTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top = make_top(rec.handler(), {400, 300});
    }
    template <class T> T* add(ControlKind kind, int id, Rect r, std::string text = {}, unsigned style = 0) {
        return dynamic_cast<T*>(create_control(top, {kind, id, std::move(text), r, style}));
    }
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
    script().click(b, {5, 5});
    script().mouse_down(b, {5, 5});
    script().mouse_move(b, {200, 5});
    script().mouse_up(b, {200, 5}); // released outside: no click
    script().pump();
    EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{40, cmd::Clicked}}));
    EXPECT_EQ(capture(), nullptr);
}

TEST_F(ControlsTest, CheckBoxesToggleAndRadioButtonsStayExclusiveWithinTheirGroup) {
    auto* check = add<Button>(ControlKind::CheckBox, 1, Rect::from_xywh(10, 10, 100, 16), "Casilla");
    auto* r1 = add<Button>(ControlKind::RadioButton, 2, Rect::from_xywh(10, 30, 100, 16), "a", StyleGroup);
    auto* r2 = add<Button>(ControlKind::RadioButton, 3, Rect::from_xywh(10, 50, 100, 16), "b");
    auto* r3 = add<Button>(ControlKind::RadioButton, 4, Rect::from_xywh(10, 70, 100, 16), "c", StyleGroup);
    r3->set_checked(true);
    script().click(check, {3, 3});
    script().click(r1, {3, 3});
    script().click(r2, {3, 3});
    script().pump();
    EXPECT_TRUE(check->is_checked());
    EXPECT_FALSE(r1->is_checked());
    EXPECT_TRUE(r2->is_checked());
    EXPECT_TRUE(r3->is_checked()); // another group
    script().advance_clock(1000);
    script().click(check, {3, 3});
    script().pump();
    EXPECT_FALSE(check->is_checked());
    EXPECT_EQ(commands().size(), 4u);
}

TEST_F(ControlsTest, EditStopsTypingAtItsLimitAndBeeps) {
    auto* e = add<Edit>(ControlKind::Edit, 7, Rect::from_xywh(10, 10, 150, 22));
    e->set_limit(5);
    set_focus(e);
    script().type_text("Añadir");
    script().pump();
    EXPECT_EQ(e->text(), "Añadi");
    EXPECT_EQ(script().log_of(headless::EventKind::Beep).size(), 1u);
    script().press_key(vk::Back);
    script().press_key(vk::Home);
    script().press_key(vk::Delete);
    script().pump();
    EXPECT_EQ(e->text(), "ñad");
    for (auto [id, code] : commands())
        EXPECT_EQ(code, cmd::EditUpdate);
    EXPECT_EQ(commands().size(), 7u); // five characters, backspace, delete
}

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

TEST_F(ControlsTest, ComboBoxSelectionAndTyping) {
    auto* list = add<ComboBox>(ControlKind::ComboBox, 8, Rect::from_xywh(10, 10, 120, 22));
    for (const char* u : {"m", "cm", "mm"})
        list->add_item(u);
    list->set_selection(0);
    set_focus(list);
    script().press_key(vk::Down);
    script().press_key(vk::Down);
    script().press_key(vk::Down); // already last
    script().pump();
    EXPECT_EQ(list->selection(), 2);
    EXPECT_EQ(list->text(), "mm");
    EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{8, cmd::SelChange}, {8, cmd::SelChange}}));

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
    bar->step_it();
    bar->step_it();
    EXPECT_EQ(bar->pos(), 1500);
    bar->set_pos(5000);
    EXPECT_EQ(bar->pos(), 3000);
    bar->set_range(0, 10);
    bar->set_step(1);
    bar->set_pos(10);
    bar->step_it(); // past the end the bar starts over
    EXPECT_EQ(bar->pos(), 1);
}

struct ScrollCase {
    int key;
    ScrollCode code;
    int pos;
};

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
    script().mouse_down(tb, {8, 15}); // on the thumb at the left end
    script().mouse_move(tb, {100, 15});
    script().mouse_move(tb, {400, 15}); // far past the end
    script().mouse_up(tb, {400, 15});
    script().pump();
    std::vector<int> codes;
    for (const Message& m : rec.of(MessageKind::HScroll))
        codes.push_back(m.code);
    EXPECT_EQ(codes, (std::vector<int>{int(ScrollCode::ThumbTrack), int(ScrollCode::ThumbTrack),
                                       int(ScrollCode::ThumbPosition), int(ScrollCode::EndTrack)}));
    EXPECT_EQ(tb->pos(), 75);
    EXPECT_EQ(rec.of(MessageKind::HScroll).back().id, 75);
}

TEST_F(ControlsTest, ToolbarCheckButtonsToggleAndTooltipsAreAskedFromTheOwner) {
    auto* bar = add<ToolBar>(ControlKind::ToolBar, 10000, Rect::from_xywh(0, 0, 400, 28));
    bar->add_separator();
    bar->add_button(524, 0);
    bar->add_button(532, 15, ToolStyle::Check, true);
    bar->add_button(506, 5, ToolStyle::Check);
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
    EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{532, 0}, {506, 0}}));
    EXPECT_EQ(bar->tooltip_for(506), "Zomm región");
    EXPECT_EQ(bar->tooltip_for(524), "");
    bar->set_button_enabled(524, false);
    r = bar->button_rect(524);
    script().click(bar, {r.left + 3, r.top + 3});
    script().pump();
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
    script().advance_clock(600);
    script().pump();
    EXPECT_TRUE(tooltip_shown());
    script().mouse_move(top, {200, 200}); // straight into the parent, as a fast pointer does
    script().pump();
    EXPECT_FALSE(tooltip_shown());
}

TEST_F(ControlsTest, StatusBarPartsFollowRightEdgesAndTextsAreLogged) {
    auto* sb = add<StatusBar>(ControlKind::StatusBar, 0, Rect::from_xywh(0, 0, 10, 10));
    sb->fit_to_parent();
    EXPECT_EQ(sb->rect().bottom, top->client_size().height);
    EXPECT_EQ(sb->rect().width(), 400);
    sb->set_parts({100, 200, 300, -1});
    sb->set_part_text(1, "X:");
    sb->set_part_text(0, "Seleccione el objeto que desea mover.");
    sb->set_part_text(9, "ignored");
    EXPECT_EQ(sb->part_text(1), "X:");
    EXPECT_EQ(script().log_of(headless::EventKind::Status),
              (std::vector<std::string>{"1|X:", "0|Seleccione el objeto que desea mover."}));
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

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

} // namespace
} // namespace platform::test
