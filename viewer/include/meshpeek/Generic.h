// Generic: meshpeek's window program on the platform layer: start-up, the
// window and its image, mouse and keyboard, and the ini file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <platform/bitmap.h>
#include <platform/geometry.h>
#include <platform/message.h>
#include <platform/window.h>

#include "meshpeek/Drawobj.h"
#include "meshpeek/Model.h"
#include "meshpeek/View.h"

namespace meshpeek {

inline constexpr const char* kIniFile = "meshpeek.ini";

// The 44-byte window-placement record kept under "Window"/"Window Pos".
struct WindowPlacement {
    int32_t length = 44, flags = 0, show_cmd = 1;
    platform::Point min_position{-1, -1}, max_position{-1, -1};
    platform::Rect normal;

    std::vector<uint8_t> bytes() const;
    static std::optional<WindowPlacement> from_bytes(const uint8_t* data, std::size_t size);
};

class Viewer {
public:
    Viewer() = default;
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    ~Viewer();

    // Start-up up to the message loop. Returns an exit code when the program
    // must end at once, nothing when the window is up.
    std::optional<int> start(const std::string& command_line);

    // Shows the window with its first frame (start-up's last step).
    void show();

    // One pass of the idle loop: the view's idle change, a frame, the copy.
    void idle_frame();

    // The message loop; returns the exit code.
    int run();

    platform::Window* window() const { return m_window; }
    const ViewState& view() const { return m_view; }
    const Model& model() const { return m_model; }
    const platform::Bitmap& image() const { return m_image; }
    unsigned buttons() const { return m_buttons; }
    bool quit() const { return m_quit; }
    int exit_code() const { return m_exit_code; }

private:
    std::intptr_t handle(platform::Window& w, platform::Message& m);
    void on_size(const platform::Message& m);
    void on_sizing(platform::Message& m);
    void on_left_down(const platform::Message& m);
    void on_right_down();
    void on_mouse_move(const platform::Message& m);
    void on_button_up(unsigned bit, const platform::Message& m);
    void on_close();
    void begin_drag();
    void end_drag();
    void update_centre();
    bool create_image(int width, int height);
    void render();
    void copy_to_window();
    void restore_placement();
    void save_settings();
    void fatal(int line, const char* module);

    Model m_model;
    std::vector<Edge> m_edges;
    std::vector<ProjectedPoint> m_points;
    ViewState m_view;
    platform::Bitmap m_image;
    platform::Window* m_window = nullptr;
    std::string m_title;
    unsigned m_buttons = 0;
    std::optional<uint32_t> m_drag_start;       // time of the last press that started a drag
    uint32_t m_last_turn_time = 0;              // time of the last move that turned the model
    uint32_t m_double_click_ms = 500;
    platform::Point m_centre{400, 300};
    platform::Point m_saved_cursor;
    bool m_warp_echo = false;                   // the pointer is on its way to the centre
    bool m_cursor_hidden = false;
    bool m_was_active = true;
    platform::ShowState m_placement_show = platform::ShowState::Normal;
    bool m_quit = false;
    int m_exit_code = 0;
};

// The whole program: start-up, then the message loop.
int run_window_program(const std::string& command_line);

}  // namespace meshpeek
