// Dialogs from templates: modal loop with idle messages, modeless dialogs, keyboard.
#include "platform/dialog.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/queue.h"
#include "window_system.h"

namespace platform {

// Builds a dialog window from a template and returns it shown, or nullptr. It returns nullptr when
// the owner is no longer a window, when the window system refuses the window, or when the handler
// destroys the dialog while it handles InitDialog.
struct DialogFactory {
    static Dialog* make(Window* owner, const DialogTemplate& t, DialogHandler handler, bool modal) {
        if (owner && !is_window(owner))
            return nullptr;
        Size screen = ws().backend().screen_size();
        unsigned style = StyleCaption | StyleDialogFrame;
        // The template size is the client area. outer_rect_for adds the caption and frame, so the
        // window is placed by its full outer size.
        Rect outer = Window::outer_rect_for(style, Rect::from_xywh(0, 0, t.size.width, t.size.height));
        Rect around = owner ? owner->top_level()->rect() : Rect{0, 0, screen.width, screen.height};
        // Centering example: the owner's top-level has left 100 and width 600, and the outer width
        // is 400, so left = 100 + (600 - 400) / 2 = 200. Without an owner, the dialog centers on
        // the whole screen.
        Point at = t.centered ? Point{around.left + (around.width() - outer.width()) / 2,
                                      around.top + (around.height() - outer.height()) / 2}
                              : t.position;
        // A dialog larger than the area it centers on would get a negative position. Clamping
        // keeps the top-left corner on screen.
        at.x = std::max(0, at.x);
        at.y = std::max(0, at.y);
        WindowDesc d;
        d.title = t.caption;
        d.rect = Rect::from_xywh(at.x, at.y, outer.width(), outer.height());
        d.style = style;
        d.parent = owner ? owner->top_level() : nullptr;
        d.background = sys_colors::face;
        // The handler and the modal flag are set before ws().create takes ownership through the
        // unique_ptr. If create fails, nullptr is returned and dlg is not touched again.
        auto* dlg = new Dialog(d);
        dlg->m_dialog_handler = std::move(handler);
        dlg->m_modal = modal;
        if (!ws().create(d, std::unique_ptr<Window>(dlg)))
            return nullptr;
        for (const ControlDesc& c : t.controls)
            create_control(dlg, c);
        if (backend() == BackendKind::Headless)
            headless::Script::get().record(headless::EventKind::Dialog, t.caption);
        // Only the first child that takes focus, is enabled and is not hidden gets focus. The
        // order is the order of the children.
        for (Window* c : dlg->children())
            if (WindowSystem::takes_focus(*c) && c->is_enabled() && c->show_state() != ShowState::Hide) {
                set_focus(c);
                break;
            }
        // InitDialog is sent after the controls exist and initial focus is set, so the handler can
        // fill the controls and move focus. The handler may destroy the dialog, so is_window is
        // checked afterwards.
        dlg->send(Message{.kind = MessageKind::InitDialog});
        if (!is_window(dlg))
            return nullptr;
        // A text the dialog put into its first edit box is selected, so typing replaces it.
        if (auto* e = dynamic_cast<Edit*>(focus()); e && e->top_level() == dlg && !(e->style() & CtlMultiLine))
            e->select_all();
        // The dialog is shown last, after InitDialog has filled its controls.
        dlg->show(ShowState::Normal);
        return dlg;
    }
};

Dialog::Dialog(const WindowDesc& desc) : Window(desc) {}

// If no item has this id, the call does nothing.
void Dialog::set_item_text(int id, std::string text) {
    if (Window* w = item(id))
        w->set_text(std::move(text));
}

// A missing item gives an empty string.
std::string Dialog::item_text(int id) const {
    Window* w = item(id);
    return w ? w->text() : std::string{};
}

// This does nothing when item_as finds no Button with this id.
void Dialog::check(int id, bool checked) {
    if (auto* b = item_as<Button>(id))
        b->set_checked(checked);
}

bool Dialog::is_checked(int id) const {
    auto* b = item_as<Button>(id);
    return b && b->is_checked();
}

// end only records the result. For modal dialogs, run_modal sees has_ended and stops. For modeless
// ones, end_dialog destroys the window.
void Dialog::end(int result) {
    m_ended = true;
    m_result = result;
}

// The handler answers first. A nonzero return is passed back as is, and so is any return after the
// handler destroyed the dialog, so no member is touched after destruction.
std::intptr_t Dialog::on_message(Message& m) {
    if (m_dialog_handler) {
        std::intptr_t r = m_dialog_handler(*this, m);
        if (r != 0 || !is_window(this))
            return r;
    }
    switch (m.kind) {
    case MessageKind::Close:
        // Closing the frame is turned into a posted Cancel command. The frame then goes the same
        // way as the Cancel button, after the current message is finished.
        post(this, MessageKind::Command, IdCancel);
        return 0;
    case MessageKind::Paint:
        return 0;
    default:
        return 0;
    }
}

namespace {

// Tab cycles through the children in this list's order: children that take focus and are enabled
// and visible.
std::vector<Window*> focusable(Window* dlg) {
    std::vector<Window*> out;
    for (Window* c : dlg->children())
        if (WindowSystem::takes_focus(*c) && c->is_enabled() && c->is_visible())
            out.push_back(c);
    return out;
}

// The first DefaultButton child wins. If there is none, the item with id IdOk is used, which may
// be null.
Window* default_button(Dialog* dlg) {
    for (Window* c : dlg->children())
        if (auto* b = dynamic_cast<Button*>(c); b && b->kind() == ControlKind::DefaultButton)
            return b;
    return dlg->item(IdOk);
}

// Pumps messages until the dialog ends or is destroyed, then returns its result. If it is gone,
// the result is IdCancel.
int run_modal(Dialog* dlg, Window* owner) {
    while (is_window(dlg) && !dlg->has_ended()) {
        Message m;
        if (peek(m, PeekMode::Remove)) {
            // A Quit is posted again so that the outer loop also sees it and stops. The dialog
            // counts as cancelled.
            if (m.kind == MessageKind::Quit) {
                post_quit(m.id);
                return IdCancel;
            }
            translate(m);
            dispatch(m);
            continue;
        }
        // Dispatching, or the owner's idle handler, may end or destroy the dialog. That is why the
        // check repeats before and after EnterIdle.
        if (!is_window(dlg) || dlg->has_ended())
            break;
        if (is_window(owner))
            owner->send(Message{.kind = MessageKind::EnterIdle, .code = int(IdleKind::Dialog), .source = dlg});
        if (!is_window(dlg) || dlg->has_ended())
            break;
        // The loop blocks until input arrives. If the back-end cannot wait, the program is told to
        // quit with -1.
        if (!has_pending() && !ws().wait_for_input(-1)) {
            post_quit(-1);
            return IdCancel;
        }
    }
    return is_window(dlg) ? dlg->result() : IdCancel;
}

} // namespace

// Tab, Return and Escape inside dialogs. True when the key was used.
bool dialog_key(Message& m) {
    // Only key-down messages for a window whose top-level is a Dialog are handled here.
    if (m.kind != MessageKind::KeyDown || !m.window)
        return false;
    auto* dlg = dynamic_cast<Dialog*>(m.window->top_level());
    if (!dlg)
        return false;
    if (m.id == vk::Tab) {
        auto list = focusable(dlg);
        // A dialog with nothing focusable still consumes Tab.
        if (list.empty())
            return true;
        auto it = std::find(list.begin(), list.end(), focus());
        int i = it == list.end() ? -1 : int(it - list.begin());
        int n = int(list.size());
        // Example with n = 3: focus at i = 2 moves forward to (2+1) % 3 = 0, and Shift with i = 0
        // wraps to 2. If focus is not in the list (i = -1), Tab goes to 0 and Shift+Tab goes to
        // n-1.
        int next = (m.modifiers & ModShift) ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
        set_focus(list[next]);
        return true;
    }
    if (m.id == vk::Return) {
        // Return in a multi-line control is not consumed, so the control gets the key itself.
        if (m.window->style() & CtlMultiLine)
            return false;
        // A focused push button clicks itself. Otherwise the default button's command is posted,
        // only if that button is enabled. Return is consumed in both cases.
        if (auto* b = dynamic_cast<Button*>(m.window);
            b && (b->kind() == ControlKind::Button || b->kind() == ControlKind::DefaultButton)) {
            b->user_click();
            return true;
        }
        Window* def = default_button(dlg);
        if (def && def->is_enabled())
            post(dlg, Message{.kind = MessageKind::Command, .id = def->id(), .source = def});
        return true;
    }
    if (m.id == vk::Escape) {
        // Escape posts IdCancel even when the dialog has no Cancel item. In that case the source
        // is whatever item(IdCancel) returns.
        post(dlg, Message{.kind = MessageKind::Command, .id = IdCancel, .source = dlg->item(IdCancel)});
        return true;
    }
    return false;
}

namespace {

// What a modal dialog disables while it runs: its owner chain, and the modal
// dialogs it interrupts with theirs (their loops wait for this one).
class ModalBlock {
public:
    // The constructor records every window's enabled state once, then disables them all. The
    // destructor restores them in reverse order and skips windows destroyed in the meantime.
    explicit ModalBlock(Window* owner_top) {
        add_chain(owner_top);
        for (Window* d : ws().modal)
            add_chain(d);
        for (auto& [w, enabled] : m_windows)
            w->set_enabled(false);
    }
    ~ModalBlock() {
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            if (is_window(it->first))
                it->first->set_enabled(it->second);
    }

private:
    void add_chain(Window* w) {
        // The walk goes up through owner_top. A window reached a second time keeps its first
        // recorded state, so the saved state is the one from before the disabling.
        for (; w && is_window(w); w = WindowSystem::owner_top(w))
            if (std::find_if(m_windows.begin(), m_windows.end(), [w](auto& p) { return p.first == w; }) ==
                m_windows.end())
                m_windows.emplace_back(w, w->is_enabled());
    }
    std::vector<std::pair<Window*, bool>> m_windows;
};

} // namespace

int dialog_box(Window* owner, const DialogTemplate& templ, DialogHandler handler) {
    // A headless script can force this call to fail.
    if (backend() == BackendKind::Headless && headless::Script::get().take_dialog_failure())
        return -1;
    Window* owner_top = owner && is_window(owner) ? owner->top_level() : nullptr;
    Window* old_focus = focus();
    Dialog* dlg = nullptr;
    int result = -1;
    {
        ModalBlock block(owner_top);
        dlg = DialogFactory::make(owner, templ, std::move(handler), true);
        if (!dlg)
            return -1;
        // While this dialog is in ws().modal, a nested modal dialog disables it as well.
        ws().modal.push_back(dlg);
        result = run_modal(dlg, owner);
        std::erase(ws().modal, dlg);
        destroy_window(dlg);
    }
    // Focus goes back where it was if that window's top-level is enabled again. Otherwise it goes
    // to the owner's top-level.
    if (is_window(old_focus) && old_focus->top_level()->is_enabled())
        set_focus(old_focus);
    else if (owner_top && is_window(owner_top))
        set_focus(owner_top);
    return result;
}

Dialog* create_dialog(Window* owner, const DialogTemplate& templ, DialogHandler handler) {
    return DialogFactory::make(owner, templ, std::move(handler), false);
}

// Windows that are not Dialogs, or are no longer windows, are ignored. A modal dialog is only
// flagged here, because dialog_box destroys it after run_modal returns. A modeless dialog is
// destroyed at once.
void end_dialog(Window* dialog, int result) {
    if (auto* d = dynamic_cast<Dialog*>(dialog); d && is_window(d)) {
        d->end(result);
        if (!d->is_modal())
            destroy_window(d);
    }
}

} // namespace platform
