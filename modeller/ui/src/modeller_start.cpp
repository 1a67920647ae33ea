// Start-up of the frame: windows, controls, render target, program folder.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "gelvo/scene_file.h"
#include "gelvo/ui/ids.h"
#include "gelvo/ui/resources.h"
#include "modeller_internal.h"
#include "platform/registry.h"

namespace gelvo::ui {
namespace {

// The one frame that current_modeller returns. The constructor sets it, and the destructor clears
// it only if it still points at that frame, so destroying an older frame does not unregister a
// newer one.
Modeller* g_modeller = nullptr;

// Shown by start when the controls or view window cannot be created; kGlError is shown when the
// renderer fails, and kLowColour is only a warning after which start goes on.
constexpr const char* kStartError =
    "Ha ocurrido un error grave al iniciar el programa y no se puede continuar. No es usual que el programa "
    "falle en este punto, es posible que alguna aplicación halla creado algún conflicto en Windows. Vuelva a "
    "ejecutar Gelvo 3D y si el problema persiste, reinicie su equipo y vuelva a intentarlo.";
constexpr const char* kGlError =
    "Ha ocurrido un error grave al intentar inicializar la librería gráfica Open GL.\nConsulte la ayuda de "
    "Gelvo 3D para sabér más al respecto.";
constexpr const char* kLowColour =
    "Windows está configurado con un modo de video de 256 colores. Para ejecutar Gelvo 3D es necesario un "
    "modo de video de 16 bits o superior, cambie el número de colores y vuelva a ejecutar el programa";

// One toolbar button: command id, index of its picture in the toolbar strip, plain or check style,
// and whether a separator follows it.
struct ToolDef {
    int id, image;
    platform::ToolStyle style;
    bool separator_after;
};
// Buttons are added in this order, after a leading separator, so the array order is the toolbar's
// left-to-right order.
const ToolDef kTools[] = {
    {id::Maximise, 0, platform::ToolStyle::Button, false},
    {id::CentreAll, 1, platform::ToolStyle::Button, false},
    {id::CentreView, 2, platform::ToolStyle::Button, false},
    {id::ZoomIn, 3, platform::ToolStyle::Button, false},
    {id::ZoomOut, 4, platform::ToolStyle::Button, false},
    {id::ZoomRegion, 5, platform::ToolStyle::Check, false},
    {id::RotateView, 6, platform::ToolStyle::Check, false},
    {id::MoveView, 7, platform::ToolStyle::Check, true},
    {id::CreateGelsphere, 8, platform::ToolStyle::Check, false},
    {id::CreateGelspline, 9, platform::ToolStyle::Check, true},
    {id::CreateGroup, 10, platform::ToolStyle::Button, true},
    {id::Mirror, 11, platform::ToolStyle::Check, true},
    {id::ModifyRadius, 12, platform::ToolStyle::Check, false},
    {id::MoveObject, 13, platform::ToolStyle::Check, false},
    {id::MoveControlPoint, 14, platform::ToolStyle::Check, true},
    {id::LockX, 15, platform::ToolStyle::Check, false},
    {id::LockY, 16, platform::ToolStyle::Check, false},
    {id::LockZ, 17, platform::ToolStyle::Check, true},
    {id::BoundingCube, 18, platform::ToolStyle::Check, true},
    {id::GenerateMesh, 19, platform::ToolStyle::Button, false},
    {id::FreeMesh, 20, platform::ToolStyle::Button, false},
};

// Text before the last backslash (or slash) of a registry value.
std::string folder_before_last_separator(const std::string& value) {
    // Cuts at the last backslash or slash, so "folder\gelvo3d.exe" gives "folder". A value with
    // neither gives an empty string.
    size_t cut = value.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : value.substr(0, cut);
}

}  // namespace

Modeller* current_modeller() { return g_modeller; }

Modeller::Modeller() { g_modeller = this; }

Modeller::~Modeller() {
    shut_down();
    if (g_modeller == this) g_modeller = nullptr;
}

// Gives a zero size before the main window exists.
platform::Size Modeller::client_size() const { return main_window ? main_window->client_size() : platform::Size{}; }

bool Modeller::create_main_window() {
    platform::Rect work = platform::work_area();
    platform::WindowDesc d;
    d.title = "Gelvo 3D";
    // The window is inset 20 pixels on each side of the work area; a 1920x1040 area gives
    // 1880x1000 at (20,20). It is then shown maximized.
    d.rect = platform::Rect::from_xywh(work.left + 20, work.top + 20, work.width() - 40, work.height() - 40);
    d.style = platform::StyleCaption | platform::StyleMinimizeBox | platform::StyleMaximizeBox;
    // The main window and the view window both send their messages to the same handle member.
    d.handler = [this](platform::Window& w, platform::Message& msg) { return handle(w, msg); };
    d.background = platform::colors::white;
    d.cursor = platform::standard_cursor(platform::StandardCursor::Arrow);
    main_window = platform::create_window(d);
    if (!main_window) return false;
    // Makes the main window the owner of the reporter's messages.
    reporter.owner = main_window;
    main_window->set_menu(build_main_menu());
    main_window->set_icon(program_icon());
    main_window->show(platform::ShowState::Maximized);
    return true;
}

bool Modeller::create_controls() {
    using platform::ControlKind;
    // Read before the toolbar and status bar are added, and used for the status part boundaries.
    platform::Size c = client_size();
    auto* tb = platform::create_control(main_window, {ControlKind::ToolBar, id::ToolBarControl, "", {}, 0});
    toolbar = dynamic_cast<platform::ToolBar*>(tb);
    auto* sb = platform::create_control(main_window, {ControlKind::StatusBar, id::StatusBarControl, "", {}, 0});
    status = dynamic_cast<platform::StatusBar*>(sb);
    if (!toolbar || !status) return false;
    toolbar->set_images(toolbar_strip(), {kToolImageWidth, kToolImageHeight});
    toolbar->add_separator();
    for (const ToolDef& t : kTools) {
        toolbar->add_button(t.id, t.image, t.style, t.id == id::LockX || t.id == id::LockY);
        if (t.separator_after) toolbar->add_separator();
    }
    toolbar->set_flat(true);
    toolbar->fit_to_parent();
    status->fit_to_parent();
    // Four parts with boundaries at width-300, width-200 and width-100, the last running to the
    // edge (-1); with width 1000 these are 700, 800 and 900. Parts 1 to 3 hold the X, Y and Z
    // readouts.
    status->set_parts({c.width - 300, c.width - 200, c.width - 100, -1});
    status->set_part_text(1, "X:");
    status->set_part_text(2, "Y:");
    status->set_part_text(3, "Z:");

    auto* tv = platform::create_control(main_window, {ControlKind::TreeView, id::TreeControl, "", {},
                                                      platform::StyleClientEdge | platform::StyleBorder});
    tree = dynamic_cast<platform::TreeView*>(tv);
    if (!tree) return false;
    tree->set_images(tree_images(), {kTreeImageWidth, kTreeImageHeight}, platform::colors::white);

    auto* tr = platform::create_control(main_window, {ControlKind::Trackbar, id::TrackbarControl, "", {},
                                                      platform::StyleClientEdge | platform::StyleBorder |
                                                          platform::CtlTicks});
    trackbar = dynamic_cast<platform::Trackbar*>(tr);
    if (!trackbar) return false;
    // Range 0 to 75 with ticks at 25 and 50, moving 5 per page, and the whole range selected.
    trackbar->set_thumb_length(14);
    trackbar->set_ticks({25, 50});
    trackbar->set_range(0, 75);
    trackbar->set_page_size(5);
    trackbar->set_selection(0, 75);
    trackbar->set_pos(0);
    return true;
}

bool Modeller::create_view_window() {
    platform::WindowDesc d;
    d.rect = {};
    d.style = platform::StyleChild | platform::StyleClientEdge | platform::StyleBorder | platform::StyleDoubleClicks;
    d.parent = main_window;
    d.id = id::ViewWindowControl;
    d.handler = [this](platform::Window& w, platform::Message& msg) { return handle(w, msg); };
    d.background = platform::colors::black;
    d.erase_background = false;
    d.cursor = platform::standard_cursor(platform::StandardCursor::Arrow);
    view_window = platform::create_window(d);
    return view_window != nullptr;
}

void Modeller::layout_children() {
    platform::Size c = client_size();
    // The right column is 200 wide: the tree runs from below the toolbar to 30 above the status
    // bar, with the 30-high trackbar under it, and the view fills the left. For a 1000x700 client,
    // toolbar 28 and status 22, the tree is at (800,28) 200x620, the trackbar at (800,648) 200x30,
    // and the view at (0,28) 800x650.
    int t = toolbar->height(), s = status->height();
    toolbar->fit_to_parent();
    status->fit_to_parent();
    status->set_parts({c.width - 300, c.width - 200, c.width - 100, -1});
    tree->move(platform::Rect::from_xywh(c.width - 200, t, 200, c.height - t - s - 30));
    trackbar->move(platform::Rect::from_xywh(c.width - 200, c.height - s - 30, 200, 30));
    view_window->move(platform::Rect::from_xywh(0, t, c.width - 200, c.height - t - s));
}

void Modeller::find_program_folder() {
    std::string value;
    platform::RegKey key;
    bool opened = false;
    // The classes-root icon key is tried first, then the machine-wide open command key; the
    // default value of whichever opens is parsed below.
    if (platform::reg_open_key(platform::RegKey(platform::RegRoot::ClassesRoot), "Gelvo_3D\\DefaultIcon", key) ==
        platform::RegStatus::Ok) {
        opened = true;
    } else if (platform::reg_open_key(platform::RegKey(platform::RegRoot::LocalMachine),
                                      "SOFTWARE\\Classes\\Gelvo_3D\\Shell\\open\\command",
                                      key) == platform::RegStatus::Ok) {
        opened = true;
    }
    if (!opened) {
        // Not installed: the program's own folder, where the build puts the
        // help file (a program started from a desktop icon had that folder as
        // its current one), else the current folder.
        std::error_code ec;
        // Uses the executable's folder through the /proc link. If that link cannot be read, the
        // error code is reused for the current folder.
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        program_folder = ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
        return;
    }
    // An unreadable default value leaves program_folder empty rather than falling back.
    if (platform::reg_query_string(key, "", value) != platform::RegStatus::Ok) {
        program_folder.clear();
        return;
    }
    // The value is cut to 260 characters before it is parsed.
    if (value.size() > 260) value.resize(260);
    // A quoted command line ("folder\gelvo3d" "%1") keeps only the program path.
    if (!value.empty() && value[0] == '"') {
        // Keeps the text between the opening quote and the next quote; with no closing quote it
        // keeps everything after the opening quote.
        size_t end = value.find('"', 1);
        value = value.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    program_folder = folder_before_last_separator(value);
}

bool Modeller::start(const std::string& command_line) {
    // Order matters: the view window must exist and be laid out before the views and renderer are
    // sized from its client area. Each failure after the main window shows a message and returns
    // false.
    if (!create_main_window()) return false;
    // A colour depth under 16 bits only warns, and start-up continues.
    if (platform::screen_depth() < 16)
        platform::message_box(main_window, kLowColour, "Atención", platform::Buttons::Ok,
                              platform::Icon::Information);
    if (!create_controls()) {
        platform::message_box(main_window, kStartError, "Error", platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    if (!create_view_window()) {
        platform::message_box(main_window, kStartError, "Error", platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    layout_children();
    views.bind(scene.views);
    layout(views, ui::Rect{0, 0, view_window->client_size().width, view_window->client_size().height});
    // on_present is wired before the renderer is created, so every frame it presents reaches the
    // view window.
    renderer.on_present = [this] { present(); };
    install_background_drawing();
    if (!renderer.create(view_window->client_size().width, view_window->client_size().height)) {
        platform::message_box(main_window, kGlError, "Error", platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    find_program_folder();
    // The whole command line is treated as one scene path. file_name is set only when loading
    // succeeds, but the tree is rebuilt either way.
    if (!command_line.empty()) {
        if (load_scene(scene, command_line, LoadOrigin::CommandLine, reporter) == LoadResult::Loaded)
            file_name = command_line;
        rebuild_tree();
    }
    // Projection and tripods are computed before the first redraw, and started is set only after
    // everything succeeded.
    set_projection(views);
    for (Pane& p : views.panes) compute_tripod(p);
    redraw_all();
    started = true;
    return true;
}

void Modeller::shut_down() {
    // After the main window is destroyed, every window and control pointer is cleared with it.
    if (main_window && platform::is_window(main_window)) platform::destroy_window(main_window);
    main_window = nullptr;
    view_window = nullptr;
    toolbar = nullptr;
    status = nullptr;
    tree = nullptr;
    trackbar = nullptr;
    started = false;
}

// Repeats the layout, resets the readout and recreates the renderer at the view's new size. If
// that fails it reports the error and returns false before the views are laid out.
bool Modeller::rebuild_after_resize() {
    layout_children();
    reset_readout();
    platform::Size v = view_window->client_size();
    if (!renderer.create(v.width, v.height)) {
        platform::message_box(main_window, "Ha ocurrido un error grave y el programa no puede continuar.", "Error",
                              platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    layout(views, ui::Rect{0, 0, v.width, v.height});
    set_projection(views);
    redraw_all();
    return true;
}

int run_window(int argc, char** argv) {
    std::string command_line;
    // Arguments are joined with single spaces, so {"gelvo3d","my","scene.gvf"} becomes "my
    // scene.gvf", and an unquoted path containing spaces comes back together.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    // Without a display, it prints a hint to stderr and exits with 1.
    if (!platform::init("gelvo3d")) {
        std::fprintf(stderr, "gelvo3d: without a display, use gelvo3d --batch (gelvo3d --help lists its options)\n");
        return 1;
    }
    platform::sleep_ms(2000);
    int code = 0;
    {
        // The frame lives in this inner block so its destructor closes the windows before
        // platform::shutdown runs.
        Modeller modeller;
        if (!modeller.start(command_line)) return 0;
        platform::Message msg;
        // Loops until get() reports the quit message; that message's id, possibly reposted by
        // pump_messages, becomes the exit code.
        while (platform::get(msg)) {
            modeller.message_for_view = msg.window && msg.window == modeller.view_window;
            platform::translate(msg);
            platform::dispatch(msg);
        }
        code = msg.id;
    }
    platform::shutdown();
    return code;
}

}  // namespace gelvo::ui
