// The modeller's frame: the global interface state, the main window with its
// menu, toolbar, status bar, scene tree and trackbar, the view window with the
// four panes, and every command of the frame. One instance per program.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gelvo/messages.h"
#include "gelvo/scene.h"
#include "gelvo/ui/scene_renderer.h"
#include "gelvo/ui/views.h"
#include "platform/ui.h"

namespace gelvo::ui {

enum ToolMode {
    ToolNone = 0, ToolCreateGelsphere = 1, ToolCreateGelspline = 2, ToolZoomRegion = 3, ToolModifyRadius = 4,
    ToolMoveObject = 5, ToolMoveControlPoint = 6, ToolAddToGroup = 7, ToolMoveView = 8, ToolRotateView = 9,
    ToolMirror = 10
};

// Operations half done (one flag per drag or multi-click operation).
enum InteractionFlag : unsigned {
    SphereRadius = 1u << 0, SplineCreating = 1u << 1, RadiusObjectChosen = 1u << 2, RadiusDragging = 1u << 3,
    ObjectMoving = 1u << 4, SplineChosen = 1u << 5, PointMoving = 1u << 6, ViewPanning = 1u << 7,
    ViewRotating = 1u << 8, RegionSelecting = 1u << 9, CubeMoving = 1u << 10, CubeCornerMoving = 1u << 11,
};
inline constexpr unsigned kViewDrags = ViewPanning | ViewRotating | RegionSelecting;

enum PendingWork { WorkNone = 100, WorkFreeMesh = 110, WorkGenerateMesh = 120, WorkSmoothMesh = 220 };

// Message boxes through the platform layer.
class BoxReporter final : public Reporter {
public:
    platform::Window* owner = nullptr;
    Answer show(const Message& message) override;
};

class Modeller {
public:
    Modeller();
    ~Modeller();

    // Start-up after the wait: windows, controls, render target, program
    // folder, the scene named on the command line, first drawing. False when
    // a step failed (its message was shown).
    bool start(const std::string& command_line);
    // Frees what start made (normally done by the window's destruction).
    void shut_down();

    // ---- state -------------------------------------------------------------
    Scene scene;
    Views views;
    SceneRenderer renderer;
    BoxReporter reporter;
    int tool = ToolNone;
    int saved_tool = ToolNone;
    AxisLock axis_lock;
    bool show_mesh_always = false;
    int pending_work = WorkNone;
    std::string program_folder;
    std::string file_name;
    unsigned interaction = 0;
    bool shift_down = false;
    bool started = false;
    bool minimised = false;
    bool message_for_view = false;
    bool cancel_requested = false;
    bool trackbar_touched = false;
    platform::Size client_size() const;
    // Set when a menu closes or a file dialog was shown: the next button-up
    // in the view window is not a tool click.
    bool ignore_next_click = false;
    // The object the current editing tool acts on (index), and values saved
    // at the start of a drag for cancelling it.
    struct EditMemo {
        int object = -1;
        gelvo::Vec3 position;
        float radius = 0;
        std::array<gelvo::Vec3, 8> cube{};
        gelvo::Vec3 rubber;     // end of the rubber band while placing Gelspline points
        bool skip_up = false;   // the button-up after a double click
        int point = -1;         // control point being moved
    } edit;

    platform::Window* main_window = nullptr;
    platform::Window* view_window = nullptr;
    platform::ToolBar* toolbar = nullptr;
    platform::StatusBar* status = nullptr;
    platform::TreeView* tree = nullptr;
    platform::Trackbar* trackbar = nullptr;
    platform::TreeItem mesh_item = 0;

    // ---- commands (also driven directly by tests) ----------------------------
    std::intptr_t handle(platform::Window& w, platform::Message& m);
    void command(int id);
    void open_scene();
    bool save(bool ask_name);
    void export_mesh(int id);
    void clear_scene_command();
    // Returns false when the user chose to stay (Cancel, or a save that did not happen).
    bool confirm_exit();
    void exit_command();
    void toggle_mesh_always();
    void set_display_mode(uint32_t mode);
    void generate_mesh_command();
    void free_mesh_command();
    void smooth_mesh_command();
    void select_tool(int button_id);
    void set_axis_lock(AxisLock lock);
    void on_key_up(int key);
    void on_trackbar(int code);
    void select_view_orientation(int orientation);
    void show_about();
    // "Ayuda...", "Página Web" and "Informe de errores"; a message box when
    // nothing can show them.
    void show_help_file();
    void open_web_page();
    void open_bug_report();
    // Background pictures: add (or refit the one held) in the active pane,
    // show or hide it, and the renderer's hook that draws them.
    void add_background(bool refit_only);
    bool read_background(const std::string& path, int orientation);
    void toggle_background();
    void install_background_drawing();

    // ---- editing tools ---------------------------------------------------------
    // True while a mesh hides the objects: the editing tools do nothing.
    bool edits_refused() const;
    // Each returns true when the editing tools took the event.
    bool tool_left_click(int x, int y);
    bool tool_mouse_move(int x, int y);
    bool tool_right_click(int x, int y);
    void tool_double_click(int x, int y);
    bool spline_left_click(int x, int y);
    bool spline_mouse_move(int x, int y);
    bool spline_right_click();
    bool point_left_click(int x, int y);
    // ModifyRadius on a Gelspline: choose it, then drag one control point's radius.
    bool spline_radius_left_click(int x, int y);
    bool spline_radius_mouse_move(int x, int y);
    void drag_spline_radius(GelsplineBody& b, int x);
    bool spline_radius_right_click();
    bool point_mouse_move(int x, int y);
    bool point_right_click();
    void drop_new_spline(const char* status);
    static bool try_push_point(GelsplineBody& b, gelvo::Vec3 p);
    // Cursor kept inside the active pane's drawing during a drag.
    void confine_to_pane();
    void release_pane();
    // Deletes object `index` with its tree entries; SceneModified set.
    void delete_object_command(int index);
    // Enters a finished object in the tree and selects it.
    void add_object_to_tree(SceneObject& o);
    // Mirror copy of object `index` on its low (left) or high (right) side.
    void mirror_here(int index, bool right_side);
    // Scene tree: popups, Delete, label editing.
    std::intptr_t on_tree_notify(platform::Notification& n);
    // Deletes what a tree entry stands for (object or group).
    void delete_tree_entry(platform::TreeItem item);
    // Deletes a group with its entry; its objects stay. SceneModified set.
    void delete_group_command(Group* group);
    // What the open popup acts on: an object, the current group, or a
    // member (group and object number) of a ghost entry.
    SceneObject* popup_object = nullptr;
    Group* current_group = nullptr;
    uint32_t popup_member_number = 0;
    platform::TreeItem popup_item = 0;
    // Shows the popup of an entry's kind at a screen point.
    void open_tree_popup(platform::TreeItem item, platform::Point screen);
    void open_object_popup(SceneObject& o, bool from_tree, platform::Point screen);
    // The popups' commands and "Crear grupo"; false for other ids.
    bool tree_command(int id);
    void create_group_command();
    // AddToGroup: the object joins the current group once.
    void add_to_current_group(SceneObject& o);

    // ---- drawing -------------------------------------------------------------
    void redraw_all();
    void redraw_active();
    void present();
    void reset_readout();
    void status_text(int part, const std::string& text);
    DrawOptions draw_options() const;

    // Rebuilds the tree from the scene (objects, groups, mesh), after a load
    // or a clear; edits change only their own entries.
    void rebuild_tree();
    void add_object_entry(SceneObject& o);
    void add_group_entry(Group& g);
    void add_ghost_entry(GroupMember& m);
    // Removes an object's root entry and its ghost entries.
    void remove_object_entries(const SceneObject& o);
    // The new group of a group mirror with its copies, expanded.
    void add_mirror_group_to_tree(Group& g);
    void add_mesh_to_tree();
    void remove_mesh_from_tree();

private:
    bool m_exit_confirmed = false;
    bool m_work_running = false;
    platform::Dialog* m_progress_dialog = nullptr;
    int m_work_result = 0;
    platform::Cursor m_cursors[6];
    platform::Point m_prev, m_region_start;
    gelvo::Vec3 m_pan_memo;
    RotateMemo m_rotate_memo;
    void on_view_left_click(int x, int y);
    void on_view_right_click(int x, int y);

    bool create_main_window();
    bool create_controls();
    bool create_view_window();
    void layout_children();
    bool rebuild_after_resize();
    void find_program_folder();
    void on_menu_select(int id);
    void on_init_menu(platform::Menu* menu);
    std::intptr_t on_notify(platform::Notification& n);
    void on_view_mouse(platform::Message& msg);
    void run_work(int work, platform::Dialog* dialog);
    int run_progress_dialog(int work, const char* which);
    void free_mesh_in_dialog();
    void free_everything(const char* title);
    void set_tool_cursor();
    void press_tool_button(int tool_mode, bool pressed);
};

// The frame instance while the program runs (null otherwise).
Modeller* current_modeller();

// Filters of the file dialogs: scene files, background pictures.
const std::vector<platform::FileFilter>& scene_file_filters();
const std::vector<platform::FileFilter>& picture_file_filters();

}  // namespace gelvo::ui
