// The headless script: queued answers, the log, and input injection.
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>

#include "platform/menu.h"
#include "platform/queue.h"
#include "../src/menu_tracker.h"
#include "../src/utf.h"
#include "../src/window_system.h"

namespace platform {
void headless_advance_clock(Backend& b, std::uint32_t ms);
}

namespace platform::headless {

namespace {
// Readable names used in failure messages when the kind of the next answer does not match.
const char* kind_name(EventKind k) {
    switch (k) {
    case EventKind::Box: return "message box";
    case EventKind::OpenFile: return "open file dialog";
    case EventKind::SaveFile: return "save file dialog";
    case EventKind::Folder: return "folder browser";
    case EventKind::Popup: return "popup menu";
    default: return "event";
    }
}

const char* buttons_name(Buttons b) {
    switch (b) {
    case Buttons::Ok: return "Ok";
    case Buttons::OkCancel: return "OkCancel";
    case Buttons::YesNo: return "YesNo";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::RetryCancel: return "RetryCancel";
    }
    return "?";
}
} // namespace

// A single script per process, created on first use and shared by the back-end and the tests.
Script& Script::get() {
    static Script script;
    return script;
}

// Besides the queues and logs, this also drops the failure handler, so later failures print and
// abort again.
void Script::reset() {
    m_answers.clear();
    m_idle.clear();
    m_boxes.clear();
    m_log.clear();
    m_failure = nullptr;
    m_fail_dialog = false;
}

// All kinds of answers share one FIFO, so answers must be queued in the same order the program
// asks for them. A box answer ahead of a file answer makes the file request fail.
void Script::answer_box(int answer) { m_answers.push_back({EventKind::Box, answer, {}}); }
void Script::answer_open_file(std::optional<std::string> p) { m_answers.push_back({EventKind::OpenFile, 0, std::move(p)}); }
void Script::answer_save_file(std::optional<std::string> p) { m_answers.push_back({EventKind::SaveFile, 0, std::move(p)}); }
void Script::answer_folder(std::optional<std::string> p) { m_answers.push_back({EventKind::Folder, 0, std::move(p)}); }
void Script::answer_popup(int id) { m_answers.push_back({EventKind::Popup, id, {}}); }
void Script::when_idle(std::function<void()> action) { m_idle.push_back(std::move(action)); }
void Script::fail_next_dialog() { m_fail_dialog = true; }
// Idle actions count as pending too, so a script that is fully used up reports 0.
std::size_t Script::pending_answers() const { return m_answers.size() + m_idle.size(); }

void Script::set_failure_handler(std::function<void(const std::string&)> handler) { m_failure = std::move(handler); }

// With a handler installed, fail returns, and its caller carries on with a fallback value (0 or
// nullopt). Without one, the message goes to stderr and the process aborts.
void Script::fail(const std::string& what) {
    if (m_failure) {
        m_failure(what);
        return;
    }
    std::fprintf(stderr, "headless script: %s\n", what.c_str());
    std::abort();
}

std::vector<std::string> Script::log_of(EventKind kind) const {
    std::vector<std::string> out;
    for (const LogEntry& e : m_log)
        if (e.kind == kind)
            out.push_back(e.text);
    return out;
}

void Script::record(EventKind kind, std::string text) { m_log.push_back({kind, std::move(text)}); }

// Queued answers and idle actions are kept; only what was shown is forgotten.
void Script::clear_log() {
    m_log.clear();
    m_boxes.clear();
}

int Script::take_box(const BoxRecord& shown) {
    BoxRecord r = shown;
    // The box is logged before the answer is checked, so an unexpected box still appears in
    // log_of.
    record(EventKind::Box, shown.caption + "|" + shown.text);
    if (m_answers.empty() || m_answers.front().kind != EventKind::Box) {
        fail(std::string("unexpected message box (") + buttons_name(shown.buttons) + ") \"" + shown.caption +
             "\": \"" + shown.text + "\"" +
             (m_answers.empty() ? "" : std::string(" while a ") + kind_name(m_answers.front().kind) + " was expected"));
        r.answer = 0;
    } else {
        r.answer = m_answers.front().value;
        m_answers.erase(m_answers.begin());
    }
    // The shown box is stored with the answer it got, which is 0 when no answer matched.
    m_boxes.push_back(r);
    return r.answer;
}

std::optional<std::string> Script::take_file(EventKind kind, const std::string& title) {
    record(kind, title);
    if (m_answers.empty() || m_answers.front().kind != kind) {
        fail(std::string("unexpected ") + kind_name(kind) + " \"" + title + "\"");
        // A queued nullopt also returns nullopt, so the caller cannot tell a script failure with a
        // handler from a cancelled dialog.
        return std::nullopt;
    }
    auto path = m_answers.front().path;
    m_answers.erase(m_answers.begin());
    return path;
}

int Script::take_popup(const std::string& description) {
    record(EventKind::Popup, description);
    if (m_answers.empty() || m_answers.front().kind != EventKind::Popup) {
        fail("unexpected popup menu: " + description);
        return 0;
    }
    int id = m_answers.front().value;
    m_answers.erase(m_answers.begin());
    return id;
}

bool Script::take_idle_action() {
    if (m_idle.empty())
        return false;
    // The action is taken off the queue before it runs, so it can queue more idle actions or call
    // reset without disturbing this call.
    auto action = std::move(m_idle.front());
    m_idle.erase(m_idle.begin());
    action();
    return true;
}

bool Script::take_dialog_failure() {
    // A one-shot flag: the first dialog that asks consumes it.
    bool f = m_fail_dialog;
    m_fail_dialog = false;
    return f;
}

namespace {
// A null window means p is already in screen coordinates.
Point screen_of(Window* w, Point p) { return w ? w->client_to_screen(p) : p; }
MouseAction down_of(MouseButton b) { return b == MouseButton::Left ? MouseAction::LeftDown : MouseAction::RightDown; }
MouseAction up_of(MouseButton b) { return b == MouseButton::Left ? MouseAction::LeftUp : MouseAction::RightUp; }
unsigned held(MouseButton b) { return b == MouseButton::Left ? ModLeftButton : ModRightButton; }
} // namespace

void Script::mouse_down(Window* w, Point p, MouseButton b, unsigned mods) {
    // The pressed button is added to the modifiers of its own down event. mouse_up sends only the
    // given modifiers, since the button is then released.
    ws().mouse(screen_of(w, p), down_of(b), mods | held(b));
}

void Script::mouse_up(Window* w, Point p, MouseButton b, unsigned mods) { ws().mouse(screen_of(w, p), up_of(b), mods); }

void Script::mouse_move(Window* w, Point p, unsigned mods) { ws().mouse(screen_of(w, p), MouseAction::Move, mods); }

void Script::click(Window* w, Point p, MouseButton b) {
    mouse_down(w, p, b);
    mouse_up(w, p, b);
}

void Script::double_click(Window* w, Point p) {
    click(w, p);
    click(w, p);
}

void Script::wheel(Window* w, Point p, int notches, unsigned mods) {
    // Positive notches scroll up and negative ones down, one event per notch; zero sends nothing.
    MouseAction a = notches > 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    for (int i = 0; i < std::abs(notches); ++i)
        ws().mouse(screen_of(w, p), a, mods);
}

void Script::key_down(int vk, char32_t ch) { ws().key(true, vk, ch, 0); }
void Script::key_up(int vk) { ws().key(false, vk, 0, 0); }

void Script::press_key(int vk, char32_t ch) {
    key_down(vk, ch);
    key_up(vk);
}

void Script::type_text(const std::string& utf8) {
    for (char32_t c : to_u32(utf8)) {
        // Lower-case ASCII letters map to their upper-case key codes, other ASCII to itself, and
        // anything else to key code 0 with the character attached. For example, 'a' gives key code
        // 65 with 'a', and ñ gives 0 with ñ.
        int vk = c >= 'a' && c <= 'z' ? int(c - 'a' + 'A') : (c < 128 ? int(c) : 0);
        press_key(vk, c);
    }
}

bool Script::choose_menu(Window* top, int id) {
    if (!top || !top->menu())
        return false;
    // path_to lists the menus leading to the item, starting from the menu bar. An empty path means
    // the id is not in this menu.
    auto path = top->menu()->path_to(id);
    if (path.empty())
        return false;
    for (Menu* m : path)
        if (m != top->menu())
            announce_popup(top, m);
    announce_select(top, id);
    top->send(Message{.kind = MessageKind::MenuSelect, .code = MenuSelectClosed});
    // The handlers run while announcing may destroy the window, remove its menu or disable the
    // item. In any of those cases no command is posted.
    if (!is_window(top) || !top->menu() || !top->menu()->is_enabled(id))
        return false;
    // The command is posted, not sent, so it runs only on the next pump.
    post(top, MessageKind::Command, id);
    return true;
}

// Same announcement as choose_menu, with no command and no checks that the window or item still
// exist.
void Script::highlight_menu(Window* top, int id) {
    announce_select(top, id);
    top->send(Message{.kind = MessageKind::MenuSelect, .code = MenuSelectClosed});
}

void Script::advance_clock(std::uint32_t ms) { headless_advance_clock(ws().backend(), ms); }

int Script::pump() {
    int n = 0;
    Message m;
    // Peeking without removing first leaves a Quit message in the queue for the caller. The return
    // value counts the messages dispatched before it.
    while (peek(m, PeekMode::NoRemove) && m.kind != MessageKind::Quit) {
        peek(m, PeekMode::Remove);
        translate(m);
        dispatch(m);
        ++n;
    }
    return n;
}

} // namespace platform::headless
