// Modal dialogs: idle messages to the owner, nested pumping, results, keys.
#include "fixture.h"

namespace platform::test {
namespace {

// Static text 10, progress bar 11 and a Cancel button with IdCancel; the idle handler below finds
// the bar by its id.
DialogTemplate progress_template() {
    DialogTemplate t;
    t.caption = " Generando la malla...";
    t.size = {300, 120};
    t.controls = {
        {ControlKind::Static, 10, "Espere un momento por favor...", Rect::from_xywh(10, 10, 280, 16)},
        {ControlKind::ProgressBar, 11, "", Rect::from_xywh(10, 36, 280, 18)},
        {ControlKind::Button, IdCancel, "Cancelar", Rect::from_xywh(110, 70, 80, 24)},
    };
    return t;
}

class DialogTest : public LayerTest {};

// The pattern of the long operations: the owner runs the work on the first
// idle message, pumps the queue itself between steps (so a Cancel click is
// served) and ends the dialog with a code.
TEST_F(DialogTest, IdleWorkPumpsNestedMessagesAndEndsWithItsCode) {
    Window* dialog_seen = nullptr;
    bool cancel = false;
    int idles = 0, steps = 0;
    Window* owner = make_top([&](Window& w, Message& m) -> std::intptr_t {
        if (m.kind != MessageKind::EnterIdle)
            return w.default_handler(m);
        ++idles;
        EXPECT_EQ(m.code, int(IdleKind::Dialog));
        dialog_seen = m.source;
        auto* dlg = static_cast<Dialog*>(m.source);
        auto* bar = dlg->item_as<ProgressBar>(11);
        bar->set_range(0, 10);
        bar->set_step(1);
        for (steps = 0; steps < 10 && !cancel; ++steps) {
            bar->step_it();
            if (steps == 3) // the user presses Cancel while the work runs
                script().click(dlg->item(IdCancel), {5, 5});
            Message msg;
            // Without this pump the queued Cancel click would sit until the loop ended and cancel
            // would stay false.
            while (peek(msg, PeekMode::Remove)) {
                translate(msg);
                dispatch(msg);
            }
        }
        // end_dialog only marks the end; dialog_box returns the code once this handler returns.
        end_dialog(dlg, cancel ? 6 : 4);
        return 0;
    });
    int result = dialog_box(owner, progress_template(), [&](Dialog&, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::Command && m.id == IdCancel) {
            cancel = true;
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(result, 6);
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(steps, 4);
    // The dialog is destroyed and the owner re-enabled before dialog_box returns.
    EXPECT_FALSE(is_window(dialog_seen)); // gone once dialog_box returns
    EXPECT_TRUE(owner->is_enabled());
    EXPECT_EQ(script().log_of(headless::EventKind::Dialog),
              std::vector<std::string>{" Generando la malla..."});
}

TEST_F(DialogTest, OwnerIsDisabledWhileModalAndClicksOnItAreDropped) {
    Recorder rec;
    Window* owner = make_top(rec.handler());
    bool was_enabled = true;
    // Runs inside the modal loop, while the owner is disabled.
    script().when_idle([&] {
        was_enabled = owner->is_enabled();
        script().click(owner, {20, 20});
        script().press_key(vk::Escape);
    });
    int r = dialog_box(owner, progress_template(), [](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::Command)
            end_dialog(&d, m.id);
        return 0;
    });
    EXPECT_EQ(r, IdCancel);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(was_enabled);
    // The click on the disabled owner never reaches it; the Escape ends the dialog through a
    // Cancel command.
    EXPECT_TRUE(rec.of(MessageKind::LeftDown).empty());
}

// A setup program's pattern: a full-screen backdrop owns a dialog, and a box
// that the dialog's checks show is owned by the backdrop too. While the box
// runs, the dialog behind it takes no input, clicks on it or on the backdrop
// bring the box back, and the backdrop never rises above its dialogs.
TEST_F(DialogTest, ABoxOverAnotherModalDialogBlocksItAndStaysAbove) {
    WindowDesc bd;
    bd.rect = Rect::from_xywh(0, 0, 800, 600);
    bd.style = StylePopup;
    Window* backdrop = create_window(bd);
    backdrop->show(ShowState::Normal);
    auto at = [](const char* caption, Point where) {
        DialogTemplate t;
        t.caption = caption;
        t.size = {200, 80};
        t.centered = false;
        t.position = where;
        t.controls = {{ControlKind::DefaultButton, IdOk, "Continuar", Rect::from_xywh(10, 40, 80, 24)}};
        return t;
    };
    auto ends_on_command = [](std::vector<int>* seen) {
        return [seen](Dialog& d, Message& m) -> std::intptr_t {
            if (m.kind == MessageKind::Command) {
                seen->push_back(m.id);
                end_dialog(&d, m.id);
            }
            return 0;
        };
    };
    std::vector<int> folder_commands, box_commands;
    Window* folder = nullptr;
    Window* box = nullptr;
    int box_result = 0;
    // when_idle callbacks run one per idle, in order: the first in the folder dialog's loop, the
    // next ones in the nested box's loop, the last back in the folder's.
    script().when_idle([&] { // in the folder dialog: its check shows the box
        folder = top_level_windows().back();
        box_result = dialog_box(backdrop, at("Aviso", {400, 300}), ends_on_command(&box_commands));
    });
    script().when_idle([&] { // in the box
        box = top_level_windows().back();
        EXPECT_FALSE(folder->is_enabled());
        EXPECT_FALSE(backdrop->is_enabled());
        // All three clicks land on blocked windows. The folder's OK must not reach its procedure,
        // and three beeps are expected at the end, one per click.
        script().click(static_cast<Dialog*>(folder)->item(IdOk), {5, 5});
        script().click(backdrop, {700, 500});
        script().click(folder, {50, 10});
    });
    script().when_idle([&] {
        // The clicks raise the box again, and the backdrop stays lowest.
        EXPECT_EQ(top_level_windows().back(), box);
        EXPECT_EQ(top_level_windows().front(), backdrop);
        EXPECT_EQ(focus()->top_level(), box);
        script().press_key(vk::Return);
    });
    script().when_idle([&] { // the folder dialog again
        EXPECT_TRUE(folder->is_enabled());
        EXPECT_EQ(top_level_windows().back(), folder);
        script().press_key(vk::Return);
    });
    EXPECT_EQ(dialog_box(backdrop, at("Carpeta", {50, 50}), ends_on_command(&folder_commands)), IdOk);
    EXPECT_EQ(box_result, IdOk);
    EXPECT_EQ(box_commands, std::vector<int>{IdOk});
    EXPECT_EQ(folder_commands, std::vector<int>{IdOk}); // only its own Return
    EXPECT_TRUE(backdrop->is_enabled());
    EXPECT_EQ(script().log_of(headless::EventKind::Beep).size(), 3u);
}

// With creation made to fail the call returns -1 at once. The owner stays enabled and no dialog is
// logged, so the caller can run the work without one.
TEST_F(DialogTest, FailedCreationReturnsMinusOneSoTheWorkRunsDirectly) {
    Window* owner = make_top();
    script().fail_next_dialog();
    EXPECT_EQ(dialog_box(owner, progress_template(), {}), -1);
    EXPECT_TRUE(owner->is_enabled());
    EXPECT_TRUE(script().log_of(headless::EventKind::Dialog).empty());
}

// One key case: which control to focus before the key and which code the dialog must return.
struct KeyCase {
    const char* name;
    int key;
    int focus_id; // 0: leave the first control focused
    int expected;
};

// Escape sends the Cancel command, and Return sends the default button's id even with the edit
// focused. With push button 5 focused, Return sends 5. Each case uses a fresh owner, destroyed
// afterwards.
TEST_F(DialogTest, KeysEndTheDialogThroughCommands) {
    const KeyCase cases[] = {
        {"escape answers cancel", vk::Escape, 0, IdCancel},
        {"return presses the default button", vk::Return, 0, IdOk},
        {"return on a focused push button presses it", vk::Return, 5, 5},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* owner = make_top();
        DialogTemplate t;
        t.caption = "Teclas";
        t.size = {200, 100};
        t.controls = {{ControlKind::Edit, 20, "", Rect::from_xywh(5, 5, 100, 20)},
                      {ControlKind::DefaultButton, IdOk, "Ok", Rect::from_xywh(5, 40, 60, 22)},
                      {ControlKind::Button, 5, "Otro", Rect::from_xywh(70, 40, 60, 22)}};
        script().when_idle([&] {
            if (c.focus_id)
                set_focus(static_cast<Dialog*>(focus()->top_level())->item(c.focus_id));
            script().press_key(c.key);
        });
        int r = dialog_box(owner, t, [](Dialog& d, Message& m) -> std::intptr_t {
            if (m.kind == MessageKind::Command) {
                end_dialog(&d, m.id);
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(r, c.expected);
        destroy_window(owner);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(DialogTest, TabMovesFocusThroughTheControls) {
    DialogTemplate t;
    t.caption = "Tab";
    t.size = {200, 100};
    t.controls = {{ControlKind::Edit, 1, "", Rect::from_xywh(5, 5, 100, 20)},
                  {ControlKind::Static, 2, "texto", Rect::from_xywh(5, 30, 100, 16)},
                  {ControlKind::CheckBox, 3, "casilla", Rect::from_xywh(5, 50, 100, 16)}};
    // Created with a null owner and no procedure, without a modal loop; the first control is
    // focused on creation.
    Dialog* d = create_dialog(nullptr, t, {});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(focus(), d->item(1));
    script().press_key(vk::Tab);
    script().pump();
    EXPECT_EQ(focus(), d->item(3)); // static text is skipped
    // Holding Shift makes Tab go back, again passing over the static text.
    script().key_down(vk::Shift);
    script().press_key(vk::Tab);
    script().key_up(vk::Shift);
    script().pump();
    EXPECT_EQ(focus(), d->item(1));
    destroy_window(d);
}

TEST_F(DialogTest, NestedModalDialogsUnwindInOrder) {
    Window* owner = make_top();
    std::vector<int> results;
    // Runs in the outer dialog's loop. It queues the next idle callback for the inner loop before
    // dialog_box blocks, and after the inner one returns it presses Escape for the outer.
    script().when_idle([&] {
        // Inside the outer dialog's loop: open an inner one that ends at once.
        script().when_idle([&] { script().press_key(vk::Escape); });
        // The owner is the focused top-level window, the outer dialog, so the inner one disables
        // it.
        results.push_back(dialog_box(focus()->top_level(), progress_template(),
                                     [](Dialog& d, Message& m) -> std::intptr_t {
                                         if (m.kind == MessageKind::Command)
                                             end_dialog(&d, 20 + m.id);
                                         return m.kind == MessageKind::Command;
                                     }));
        script().press_key(vk::Escape);
    });
    results.push_back(dialog_box(owner, progress_template(), [](Dialog& d, Message& m) -> std::intptr_t {
        if (m.kind == MessageKind::Command)
            end_dialog(&d, 10 + m.id);
        return m.kind == MessageKind::Command;
    }));
    // Each result is the procedure's offset, 20 inner and 10 outer, plus the Cancel id. The inner
    // returns first.
    EXPECT_EQ(results, (std::vector<int>{22, 12}));
    EXPECT_TRUE(owner->is_enabled());
    EXPECT_EQ(top_level_windows().size(), 1u);
}

} // namespace
} // namespace platform::test
