// The headless back-end's script: answers boxes and dialogs, records what the
// program showed, and injects input through the real queue. Tests only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/window.h"

namespace platform::headless {

struct BoxRecord {
    std::string text;
    std::string caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int answer = 0;
};

enum class EventKind { Box, Status, Dialog, OpenFile, SaveFile, Folder, Popup, Help, Beep, Notice };

// One line of the log, in order: boxes ("caption|text"), status texts ("part|text"),
// dialog captions, file dialog and folder browser titles, popup menus shown
// (item texts joined by '|', "-" for separators), help files opened, beeps,
// and the system services' notices (shown in a box under x11, only logged here).
struct LogEntry {
    EventKind kind;
    std::string text;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

enum class MouseButton { Left, Right };

class Script {
public:
    // The active script. Only valid under the headless back-end.
    static Script& get();

    // Forgets queued answers and the log; restores the default failure handler.
    void reset();

    // Answers, used in order. A box, file dialog, folder browser or popup menu
    // with nothing queued calls the failure handler and answers cancel/none.
    void answer_box(int answer);
    void answer_open_file(std::optional<std::string> path);
    void answer_save_file(std::optional<std::string> path);
    void answer_folder(std::optional<std::string> path);
    void answer_popup(int id); // 0 dismisses
    // Runs when the program would wait with an empty queue (a modal loop going
    // quiet, a blocking get). With nothing queued the failure handler runs and
    // the loop is given Quit(-1) so the test ends.
    void when_idle(std::function<void()> action);
    // The next dialog_box fails to be made (returns -1).
    void fail_next_dialog();
    std::size_t pending_answers() const;

    // Called with a description of what went unanswered. Default: prints and aborts.
    void set_failure_handler(std::function<void(const std::string&)> handler);
    void fail(const std::string& what);

    const std::vector<BoxRecord>& boxes() const { return m_boxes; }
    const std::vector<LogEntry>& log() const { return m_log; }
    std::vector<std::string> log_of(EventKind kind) const;
    void record(EventKind kind, std::string text);
    void clear_log();

    // Input at a window's client coordinates, through the queue as real events.
    void mouse_down(Window* window, Point p, MouseButton button = MouseButton::Left, unsigned modifiers = 0);
    void mouse_up(Window* window, Point p, MouseButton button = MouseButton::Left, unsigned modifiers = 0);
    void mouse_move(Window* window, Point p, unsigned modifiers = 0);
    void click(Window* window, Point p, MouseButton button = MouseButton::Left);
    void double_click(Window* window, Point p);
    // Turns the wheel: one event per notch, positive away from the user (up).
    void wheel(Window* window, Point p, int notches, unsigned modifiers = 0);
    void key_down(int virtual_key, char32_t character = 0);
    void key_up(int virtual_key);
    void press_key(int virtual_key, char32_t character = 0); // down then up
    void type_text(const std::string& utf8);                 // a down/up pair per character

    // Menus of a top-level's menu bar, as a user opening them: InitMenuPopup for
    // each menu on the way, MenuSelect on the item, then the Command when enabled.
    // Returns false when no item has the id or it is greyed.
    bool choose_menu(Window* top_level, int id);
    void highlight_menu(Window* top_level, int id); // MenuSelect only, then close

    // The headless clock: tick_count() moves only by this (and never backwards).
    void advance_clock(std::uint32_t ms);

    // Sends everything queued (get/translate/dispatch until the queue is empty,
    // never waiting). Returns the number of messages handled.
    int pump();

    // Internal: answers asked by the layer.
    int take_box(const BoxRecord& shown);
    std::optional<std::string> take_file(EventKind kind, const std::string& title);
    int take_popup(const std::string& description);
    bool take_idle_action();
    bool take_dialog_failure();

private:
    struct Answer {
        EventKind kind;
        int value = 0;
        std::optional<std::string> path;
    };
    std::vector<Answer> m_answers;
    std::vector<std::function<void()>> m_idle;
    std::vector<BoxRecord> m_boxes;
    std::vector<LogEntry> m_log;
    std::function<void(const std::string&)> m_failure;
    bool m_fail_dialog = false;
};

} // namespace platform::headless
