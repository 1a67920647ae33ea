// Simple controls: static text, buttons, edit boxes, drop-down lists, progress bars, trackbars.
// Each "user_" call does what a user's click or key does, notifications included;
// both back-ends' input handling and tests go through them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/window.h"

namespace platform {

class VScrollBar;

class Static : public Window {
public:
    // A picture control shows this bitmap (copied) at its top-left corner.
    void set_bitmap(const Bitmap& bitmap);
    void set_text(std::string text) override;

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    Static(const WindowDesc& desc, ControlKind kind);
    void paint(Bitmap& surface) override;
    ControlKind m_kind;
    std::unique_ptr<Bitmap> m_bitmap;
};

class Button : public Window {
public:
    ControlKind kind() const { return m_kind; }
    bool is_checked() const { return m_checked; }
    void set_checked(bool checked);
    bool is_pressed() const { return m_pressed; }
    void user_click(); // toggles a check box, checks a radio button, sends Command Clicked

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    Button(const WindowDesc& desc, ControlKind kind);
    std::intptr_t on_message(Message& message) override;
    void paint(Bitmap& surface) override;
    bool accepts_focus() const override { return m_kind != ControlKind::GroupBox; }
    ControlKind m_kind;
    bool m_checked = false;
    bool m_pressed = false;
};

// Multi-line boxes with CtlVScroll show a vertical scroll bar when the text
// needs one and scroll with the wheel.
class Edit : public Window {
public:
    ~Edit() override;
    void set_text(std::string text) override; // no notification, like a program's write
    void set_limit(std::size_t characters) { m_limit = characters; } // 0: no limit
    std::size_t limit() const { return m_limit; }
    bool read_only() const { return style() & CtlReadOnly; }
    std::size_t caret() const { return m_caret; }      // in characters
    void select_all();
    // Typing: inserts at the caret (replacing a selection) up to the limit; beeps when full.
    void user_type(const std::string& utf8);
    void user_key(int virtual_key); // Back, Delete, Left, Right, Home, End, Up, Down, PageUp, PageDown
    int first_line() const { return m_first_line; }
    // Sees each key first; returning true swallows it (the tree uses it for Return and Escape).
    std::function<bool(int virtual_key)> on_key;

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    explicit Edit(const WindowDesc& desc);
    std::intptr_t on_message(Message& message) override;
    void paint(Bitmap& surface) override;
    bool accepts_focus() const override { return true; }
    void changed();
    bool scrolls() const;
    std::vector<std::string> shown_lines(); // wrapped beside the bar; keeps the bar and first line in range
    void scroll_to(int line);
    std::size_t m_limit = 0;
    std::size_t m_caret = 0;     // code-point index
    std::size_t m_anchor = 0;    // selection start (== caret: none)
    int m_first_line = 0;
    std::unique_ptr<VScrollBar> m_bar;
};

class ComboBox : public Window {
public:
    int add_item(std::string text); // returns its index
    void clear();
    int count() const { return static_cast<int>(m_items.size()); }
    const std::string& item(int index) const { return m_items.at(index); }
    int find(const std::string& text) const; // -1 when absent
    int selection() const { return m_selection; } // -1: none
    void set_selection(int index);                 // no notification
    bool editable() const { return m_kind == ControlKind::ComboEdit; }
    bool is_dropped() const { return m_dropped; }
    void user_select(int index);                // choose from the list; Command SelChange
    void user_type(const std::string& utf8);    // editable only; Command EditChange

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    ComboBox(const WindowDesc& desc, ControlKind kind);
    std::intptr_t on_message(Message& message) override;
    void paint(Bitmap& surface) override;
    bool accepts_focus() const override { return true; }
    void drop_down();
    friend struct ComboAccess;
    ControlKind m_kind;
    std::vector<std::string> m_items;
    int m_selection = -1;
    bool m_dropped = false;
};

class ProgressBar : public Window {
public:
    void set_range(int low, int high);
    void set_step(int step) { m_step = step; }
    void set_pos(int pos);
    int step_it(); // advances by the step, wrapping to low past high; returns the old position
    int pos() const { return m_pos; }
    int low() const { return m_low; }
    int high() const { return m_high; }
    int step() const { return m_step; }

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    explicit ProgressBar(const WindowDesc& desc);
    void paint(Bitmap& surface) override;
    // Pixels of the bar filled at a position; only a change of it is repainted.
    int filled_width(int pos) const;
    void move_to(int pos);
    int m_low = 0, m_high = 100, m_step = 10, m_pos = 0;
};

class Trackbar : public Window {
public:
    void set_range(int low, int high);
    void set_page_size(int page) { m_page = page; }
    void set_line_size(int line) { m_line = line; }
    void set_ticks(std::vector<int> ticks);
    void set_pos(int pos); // no notification
    void set_thumb_length(int pixels);
    void set_selection(int start, int end);
    int pos() const { return m_pos; }
    int low() const { return m_low; }
    int high() const { return m_high; }
    int page_size() const { return m_page; }
    const std::vector<int>& ticks() const { return m_ticks; }
    bool is_dragging() const { return m_dragging; }

    // User actions: each moves the thumb and sends HScroll(s) to the parent.
    void user_scroll(ScrollCode code);      // line, page, top, bottom (+ EndTrack)
    void user_drag_to(int pos);             // ThumbTrack while the thumb is held
    void user_release();                    // ThumbPosition then EndTrack

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    explicit Trackbar(const WindowDesc& desc);
    std::intptr_t on_message(Message& message) override;
    void paint(Bitmap& surface) override;
    bool accepts_focus() const override { return true; }
    Rect channel_rect() const;
    Rect thumb_rect() const;
    int pos_at(int x) const;
    void scroll(ScrollCode code, int pos);
    int m_low = 0, m_high = 100, m_page = 20, m_line = 1, m_pos = 0;
    int m_thumb = 20, m_sel_start = 0, m_sel_end = 0;
    std::vector<int> m_ticks;
    bool m_dragging = false;
};

} // namespace platform
