// The window mode's command panel: a create button per creatable class, the
// Wire/Smooth choice, and the open roll-up pages of the object being edited,
// each control drawn with the platform's controls (spinners are an edit box
// with an arrow strip that a drag turns).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <platform/dialog.h>
#include <platform/window.h>

#include "host.h"

namespace qvhost {

class CommandPanel {
public:
    CommandPanel(Host& host, platform::Window* frame, platform::Rect rect);
    // Called after a control changed the scene (the viewport redraws).
    std::function<void()> on_change;
    // A create button was pressed: the class to create.
    std::function<void(const std::string& cls)> on_create;
    std::function<void(bool wire)> on_shade;

    // Rebuilds the controls from the open pages.
    void rebuild();
    // Shows the pages' current values in the controls.
    void refresh();
    platform::Window* window() const { return m_panel; }

private:
    struct Bound {
        platform::Window* control;
        HWND page;
        int id;
    };
    std::intptr_t handle(platform::Window& w, platform::Message& m);
    void add_class_buttons(int& y);
    void add_page(HWND page, int& y);
    void add_spinner(HWND page, const ::Window& c, int y);
    void add_dropdown(HWND page, const ::Window& c, const platform::Rect& row);
    platform::Window* add(platform::ControlKind kind, int id, const std::string& text, platform::Rect r);
    void write_layout() const;
    // True while the page is open (controls may outlive it briefly).
    bool live(HWND page) const;

    Host& m_host;
    platform::Window* m_frame;
    platform::Window* m_panel;
    std::vector<platform::Window*> m_controls;
    std::vector<Bound> m_bound;  // controls tied to a page control
    std::vector<std::string> m_classes;
    int m_next_id = 100;
};

}  // namespace qvhost
