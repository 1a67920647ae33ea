// Menus: state, the highlight and open notifications, popups under the script.
#include "fixture.h"

namespace platform::test {
namespace {

// A fresh bar is built on each call. 821 sits two submenus deep under Archivo, 817 starts greyed,
// and the separator after Abrir shifts the rows below it.
std::unique_ptr<Menu> main_menu() {
    auto bar = std::make_unique<Menu>();
    Menu& file = bar->append_submenu("&Archivo");
    file.append(801, "&Abrir");
    file.append_separator();
    Menu& exp = file.append_submenu("&Exportar malla...");
    exp.append(821, "&Exportar a ASCII");
    Menu& views = bar->append_submenu("&Vistas");
    views.append(807, "&Malla siempre visible");
    views.append(817, "&Actualizar background", MenuGrayed);
    return bar;
}

class MenuTest : public LayerTest {};

TEST_F(MenuTest, ItemStateIsFoundThroughSubmenus) {
    auto m = main_menu();
    // Each call searches the whole tree, so items in nested submenus are found, while an id
    // present nowhere gives false.
    EXPECT_TRUE(m->set_checked(821, true));
    EXPECT_TRUE(m->is_checked(821));
    EXPECT_FALSE(m->is_enabled(817));
    EXPECT_TRUE(m->set_enabled(817, true));
    EXPECT_TRUE(m->is_enabled(817));
    EXPECT_TRUE(m->set_item_text(807, "Desactivar"));
    EXPECT_EQ(m->item_text(807), "Desactivar");
    EXPECT_FALSE(m->set_checked(999, true));
    // The path has three entries, as 821 is reached through three menus: the bar, Archivo and
    // Exportar malla.
    EXPECT_EQ(m->path_to(821).size(), 3u);
}

TEST_F(MenuTest, ChoosingAnItemAnnouncesPopupsHighlightsAndSendsTheCommand) {
    Recorder rec;
    Window* w = make_top(rec.handler());
    w->set_menu(main_menu());
    EXPECT_GT(w->menu_bar_height(), 0);
    ASSERT_TRUE(script().choose_menu(w, 821));
    script().pump();
    std::vector<MessageKind> kinds;
    for (const Message& m : rec.seen)
        if (m.kind == MessageKind::InitMenuPopup || m.kind == MessageKind::MenuSelect ||
            m.kind == MessageKind::Command)
            kinds.push_back(m.kind);
    // Reaching 821 opens Archivo and then Exportar malla, one InitMenuPopup each. The item is
    // highlighted, a second MenuSelect reports the menu closing, and only then is the command
    // sent.
    EXPECT_EQ(kinds, (std::vector<MessageKind>{MessageKind::InitMenuPopup, MessageKind::InitMenuPopup,
                                               MessageKind::MenuSelect, MessageKind::MenuSelect,
                                               MessageKind::Command}));
    EXPECT_EQ(rec.of(MessageKind::MenuSelect)[0].id, 821);
    EXPECT_EQ(rec.of(MessageKind::MenuSelect)[1].code, MenuSelectClosed);
    EXPECT_EQ(rec.of(MessageKind::Command)[0].id, 821);
    EXPECT_FALSE(script().choose_menu(w, 817)); // greyed
    EXPECT_FALSE(script().choose_menu(w, 12345));
}

TEST_F(MenuTest, ClickOnTheMenuBarOpensTheMenuAndAClickChoosesAnItem) {
    Recorder rec;
    Window* w = make_top(rec.handler());
    w->set_menu(main_menu());
    Point bar = {w->rect().left + 10, w->rect().top + 5}; // screen: "Archivo"
    // This callback is queued first and runs when the tracking loop goes idle after the press
    // below.
    script().when_idle([&] {
        // The menu is open: its popup is the top-most window.
        Window* popup = top_level_windows().back();
        ASSERT_NE(popup, w);
        // 3 pixels into the popup and 9 more down lands on the first item.
        Point item = {popup->rect().left + 20, popup->rect().top + 3 + 9}; // "Abrir"
        script().mouse_move(nullptr, item);
        script().mouse_up(nullptr, item);
    });
    script().mouse_down(nullptr, bar);
    script().pump();
    script().pump();
    ASSERT_EQ(rec.of(MessageKind::Command).size(), 1u);
    EXPECT_EQ(rec.of(MessageKind::Command)[0].id, 801);
    // The popup is gone once the command is chosen, leaving the main window alone.
    EXPECT_EQ(top_level_windows().size(), 1u);
    EXPECT_TRUE(failures.empty());
}

// Near the right edge of the screen a submenu opens to the left of its
// parent instead of on top of it; elsewhere to the right.
TEST_F(MenuTest, SubmenusOpenToTheLeftWithoutRoomOnTheRight) {
    // The second left puts the window's right edge at 1024, the limit the submenu is held to.
    for (int left : {10, 1024 - 120}) {
        SCOPED_TRACE(left);
        WindowDesc d;
        d.title = "Prueba";
        d.rect = Rect::from_xywh(left, 10, 120, 100);
        Window* w = create_window(d);
        w->show(ShowState::Normal);
        w->set_menu(main_menu());
        Rect parent, sub;
        // Callbacks run in the order queued, at successive idles. The first hovers the item to
        // open the submenu; the second reads its rectangle and presses Escape twice, once per open
        // menu.
        script().when_idle([&] {
            Window* popup = top_level_windows().back();
            parent = popup->rect();
            // This adds 18 and 9 to the offsets that reach Abrir, stepping past its row and the
            // separator.
            Point item = {parent.left + 20, parent.top + 3 + 18 + 9 + 9}; // "Exportar malla..."
            script().mouse_move(nullptr, item);
        });
        script().when_idle([&] {
            sub = top_level_windows().back()->rect();
            script().press_key(vk::Escape);
            script().press_key(vk::Escape);
        });
        script().mouse_down(nullptr, {w->rect().left + 10, w->rect().top + 5});
        script().pump();
        // A non-empty rectangle shows the second callback ran.
        ASSERT_FALSE(sub.empty());
        EXPECT_LE(sub.right, 1024);
        // The bounds leave a few pixels of overlap with the parent's edge: 3 on the right side, 2
        // on the left.
        if (left == 10)
            EXPECT_GE(sub.left, parent.right - 3); // beside the parent, on its right
        else
            EXPECT_LE(sub.right, parent.left + 2);
        // Each round makes its own window, so this one is removed before the next.
        destroy_window(w);
    }
}

TEST_F(MenuTest, PopupMenusTakeTheScriptedChoice) {
    Recorder rec;
    Window* w = make_top(rec.handler());
    Menu popup;
    Menu& fusion = popup.append_submenu("Fusión...");
    fusion.append(1000, "Blanda", MenuChecked);
    fusion.append(1003, "Dura");
    popup.append(1007, "Cambiar nombre", MenuGrayed);
    popup.append_separator();
    popup.append(1006, "Eliminar");
    // Answers are taken in order, one per track_popup_menu call. 1003 sits in the Fusión submenu
    // and is returned, while 1007 is greyed and 0 picks nothing, so both give 0.
    script().answer_popup(1003);
    script().answer_popup(1007); // greyed: nothing
    script().answer_popup(0);
    EXPECT_EQ(track_popup_menu(popup, w, {50, 50}), 1003);
    EXPECT_EQ(track_popup_menu(popup, w, {50, 50}), 0);
    EXPECT_EQ(track_popup_menu(popup, w, {50, 50}), 0);
    script().pump();
    // Only the first choice posts a command.
    ASSERT_EQ(rec.of(MessageKind::Command).size(), 1u);
    EXPECT_EQ(rec.of(MessageKind::Command)[0].id, 1003);
    // The log lists the top-level entries joined by |, the separator as - and a submenu by its
    // title only.
    EXPECT_EQ(script().log_of(headless::EventKind::Popup)[0], "Fusión...|Cambiar nombre|-|Eliminar");
    EXPECT_TRUE(failures.empty());
    track_popup_menu(popup, w, {50, 50});
    // With the queue empty the call still returns, and the missing answer is reported as one
    // failure.
    EXPECT_EQ(failures.size(), 1u); // nothing queued
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

TEST_F(MenuTest, DestroyingTheOwnerWhileItsMenuIsOpenEndsTheTracking) {
    Window* w = make_top();
    w->set_menu(main_menu());
    // The first idle destroys the owner while its menu is tracked; the next idle posts the quit
    // that ends the loop with 0.
    script().when_idle([&] { destroy_window(w); });
    script().when_idle([] { post_quit(0); });
    script().mouse_down(nullptr, {w->rect().left + 10, w->rect().top + 5});
    EXPECT_EQ(run_message_loop(), 0);
    // No popup outlives its owner.
    EXPECT_TRUE(top_level_windows().empty());
    EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

TEST_F(MenuTest, KeyboardOpensTheBarMenuAndChoosesAnItem) {
    struct Case { const char* name; std::vector<int> keys; int command; };
    // The keys are split. The first key, and the letter after Alt, go in before pumping; the rest
    // are queued from the idle callback so they reach the open menu.
    const Case cases[] = {
        {"F10, then down to the first item", {vk::function_key(10), vk::Down, vk::Return}, 801},
        {"Alt+V opens Vistas", {vk::Alt, vk::letter('v'), vk::Down, vk::Return}, 807},
        {"Escape closes without a command", {vk::function_key(10), vk::Escape}, 0},
        {"right moves to the next menu", {vk::function_key(10), vk::Right, vk::Down, vk::Return}, 807},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder rec;
        Window* w = make_top(rec.handler());
        w->set_menu(main_menu());
        script().key_down(c.keys[0]);
        if (c.keys[0] == vk::Alt)
            script().key_down(c.keys[1]);
        script().when_idle([&] {
            for (size_t i = c.keys[0] == vk::Alt ? 2 : 1; i < c.keys.size(); ++i)
                script().key_down(c.keys[i]);
        });
        // Alt is released only after the first pump returns, and a second pump handles what that
        // queues.
        script().pump();
        script().key_up(vk::Alt);
        script().pump();
        auto cmds = rec.of(MessageKind::Command);
        // 0 stands for no command, as when Escape closes the menu.
        EXPECT_EQ(cmds.empty() ? 0 : cmds[0].id, c.command);
        EXPECT_EQ(top_level_windows().size(), 1u);
        destroy_window(w);
        EXPECT_TRUE(failures.empty()) << failures.front();
        // Cleared so each case is judged by its own failures.
        failures.clear();
    }
}

} // namespace
} // namespace platform::test
