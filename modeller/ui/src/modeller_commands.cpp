// The frame's commands: files, exports, clearing, exit, display settings,
// tools and axis locks, help and About.
#include <cstring>

#include "gelvo/mesh_generation.h"
#include "gelvo/mesh_writers.h"
#include "gelvo/scene_file.h"
#include "gelvo/ui/ids.h"
#include "gelvo/ui/resources.h"
#include "modeller_internal.h"
#include "platform/paths.h"
#include "platform/shell.h"

namespace gelvo::ui {
namespace {

constexpr const char* kClearQuestion = "¡ Aviso !\nLa escena actual será borrada.\n\n¿ Desea continuar ?";
constexpr const char* kExitQuestion = "¡ Aviso !\nLa escena actual a cambiado.\n\n¿ Desea guardar los cambios ?";

// Maps a toolbar button to its tool, returning ToolNone for anything else. `command` relies on
// this to decide whether an id is a tool button.
int tool_of_button(int button) {
    switch (button) {
    case id::CreateGelsphere: return ToolCreateGelsphere;
    case id::CreateGelspline: return ToolCreateGelspline;
    case id::ZoomRegion: return ToolZoomRegion;
    case id::ModifyRadius: return ToolModifyRadius;
    case id::MoveObject: return ToolMoveObject;
    case id::MoveControlPoint: return ToolMoveControlPoint;
    case id::MoveView: return ToolMoveView;
    case id::RotateView: return ToolRotateView;
    case id::Mirror: return ToolMirror;
    default: return ToolNone;
    }
}

// Inverse of `tool_of_button` for the same nine tools. It returns 0 for ToolNone, which
// `press_tool_button` treats as "no button to change".
int button_of_tool(int tool) {
    switch (tool) {
    case ToolCreateGelsphere: return id::CreateGelsphere;
    case ToolCreateGelspline: return id::CreateGelspline;
    case ToolZoomRegion: return id::ZoomRegion;
    case ToolModifyRadius: return id::ModifyRadius;
    case ToolMoveObject: return id::MoveObject;
    case ToolMoveControlPoint: return id::MoveControlPoint;
    case ToolMoveView: return id::MoveView;
    case ToolRotateView: return id::RotateView;
    case ToolMirror: return id::Mirror;
    default: return 0;
    }
}

// View tools only change the camera, and they can temporarily replace an editing tool.
bool is_view_tool(int tool) { return tool == ToolZoomRegion || tool == ToolMoveView || tool == ToolRotateView; }

// Editing tools that a view tool hands back to when it is switched off. Mirror is not one of them,
// so choosing a view tool while Mirror is active leaves nothing to return to.
bool is_remembered_tool(int tool) {
    return tool == ToolCreateGelsphere || tool == ToolCreateGelspline || tool == ToolModifyRadius ||
           tool == ToolMoveObject || tool == ToolMoveControlPoint;
}

// Unlisted values fall back to an OK-only box.
platform::Buttons to_platform(Buttons b) {
    switch (b) {
    case Buttons::YesNo: return platform::Buttons::YesNo;
    case Buttons::YesNoCancel: return platform::Buttons::YesNoCancel;
    case Buttons::RetryCancel: return platform::Buttons::RetryCancel;
    default: return platform::Buttons::Ok;
    }
}

platform::Icon to_platform(Icon i) {
    switch (i) {
    case Icon::Information: return platform::Icon::Information;
    case Icon::Warning: return platform::Icon::Warning;
    case Icon::Error: return platform::Icon::Error;
    case Icon::Question: return platform::Icon::Question;
    default: return platform::Icon::None;
    }
}

}  // namespace

// Shows a modal box owned by `owner` and converts the platform result code into an `Answer`;
// unrecognised codes become `Answer::Ok`.
Answer BoxReporter::show(const Message& message) {
    int r = platform::message_box(owner, message.text, message.caption, to_platform(message.buttons),
                                  to_platform(message.icon));
    switch (r) {
    case platform::IdYes: return Answer::Yes;
    case platform::IdNo: return Answer::No;
    case platform::IdCancel: return Answer::Cancel;
    case platform::IdRetry: return Answer::Retry;
    default: return Answer::Ok;
    }
}

void Modeller::command(int cmd) {
    // Any command clears the flag that makes `on_view_left_click` skip one click; `save` sets it
    // again after its file dialog closes.
    ignore_next_click = false;
    switch (cmd) {
    case id::Open: open_scene(); break;
    case id::Save: save(false); break;
    case id::SaveAs: save(true); break;
    case id::ClearScene: clear_scene_command(); break;
    case id::Exit: exit_command(); break;
    case id::MeshAlwaysVisible: toggle_mesh_always(); break;
    case id::ModeWire: set_display_mode(kWire); break;
    case id::ModeFlat: set_display_mode(kFlat); break;
    case id::ModeSmooth: set_display_mode(kSmooth); break;
    case id::Help: show_help_file(); break;
    case id::WebPage: open_web_page(); break;
    case id::BugReport: open_bug_report(); break;
    case id::About: show_about(); break;
    case id::Maximise:
        // `maximised` is read before the toggle, so true here means the panes are about to split
        // again. The view is blacked out first so the enlarged pane does not linger while the
        // panes redraw.
        if (views.maximised) {
            renderer.clear_black();
            present();
        }
        toggle_maximise(views);
        if (views.maximised)
            redraw_active();
        else
            redraw_all();
        break;
    case id::CentreAll:
        centre_all(views, scene_box(scene));
        redraw_all();
        break;
    case id::CentreView:
        // Changing a single pane requires the projection to be rebuilt before the redraw; this is
        // done the same way for the zoom commands below.
        centre_pane(views.active_pane(), scene_box(scene));
        set_projection(views);
        redraw_active();
        break;
    case id::ZoomIn:
    case id::ZoomOut:
        cmd == id::ZoomIn ? zoom_in(views.active_pane()) : zoom_out(views.active_pane());
        set_projection(views);
        redraw_active();
        break;
    // The toolbar has already toggled the button when this arrives, so the lock simply copies its
    // pressed state.
    case id::LockX: axis_lock.x = toolbar->is_pressed(id::LockX); break;
    case id::LockY: axis_lock.y = toolbar->is_pressed(id::LockY); break;
    case id::LockZ: axis_lock.z = toolbar->is_pressed(id::LockZ); break;
    case id::BoundingCube:
        scene.show_bounding_cube = toolbar->is_pressed(id::BoundingCube) ? 1 : 0;
        redraw_all();
        break;
    case id::GenerateMesh: generate_mesh_command(); break;
    case id::FreeMesh: free_mesh_command(); break;
    case id::CreateGroup: create_group_command(); break;
    case id::AddBackground: add_background(false); break;
    case id::ToggleBackground: toggle_background(); break;
    case id::RefitBackground: add_background(true); break;
    default:
        // The tree gets first claim. Otherwise, tool buttons and export commands are tested
        // independently, and ids that match neither are ignored.
        if (tree_command(cmd)) break;
        if (tool_of_button(cmd) != ToolNone) select_tool(cmd);
        if (export_format_by_command(uint32_t(cmd))) export_mesh(cmd);
        break;
    }
}

// ---- help ------------------------------------------------------------------
// When nothing can show what was asked for, the user is told so and where it is.

void Modeller::show_help_file() {
    // Each help action below tries the platform first and, on failure, shows a warning with the
    // path or address so the user can open it by hand.
    const std::string path = platform::join_path(program_folder, "help/gelvo3d.hlp");
    if (platform::show_help(main_window, path)) return;
    const std::string text = "No se ha podido abrir la ayuda de Gelvo 3D:\n" + path;
    reporter.show({text.c_str(), "Aviso", Icon::Warning});
}

void Modeller::open_web_page() {
    if (platform::open_with_user_opener(kWebAddress).ok) return;
    const std::string text = std::string("No hay ningún programa que pueda abrir la página web de Gelvo 3D.\n"
                                         "Visite con su navegador la dirección\n") +
                             kWebAddress;
    reporter.show({text.c_str(), "Aviso", Icon::Warning});
}

void Modeller::open_bug_report() {
    const std::string path = platform::join_path(program_folder, "Bug_Report.txt");
    if (platform::open_with_user_opener(path, program_folder).ok) return;
    const std::string text = "No se ha podido abrir el informe de errores:\n" + path +
                             "\n\nCompruebe que el archivo existe y que hay un programa para abrir archivos de texto.";
    reporter.show({text.c_str(), "Aviso", Icon::Warning});
}

// ---- files -----------------------------------------------------------------

void Modeller::open_scene() {
    // The user is asked only when there are objects to lose; an empty scene opens without a
    // prompt.
    if (scene.object_count > 0 && reporter.show(msg::kSceneWillBeCleared) != Answer::Yes) return;
    platform::FileDialogOptions o;
    o.owner = main_window;
    o.title = "Abrir";
    o.filters = scene_file_filters();
    o.default_extension = "gvf";
    auto path = platform::open_file_dialog(o);
    if (!path) return;  // cancelled: the scene stays as it is, not even recentred
    // The progress dialog may fail to appear; in that case loading runs with no progress sink.
    platform::Dialog* dlg = platform::create_dialog(main_window, saving_file_dialog(" Leyendo el archivo..."), {});
    DialogProgress progress(dlg, &cancel_requested);
    LoadResult r = load_scene(scene, *path, LoadOrigin::Menu, reporter, dlg ? &progress : nullptr);
    if (dlg) platform::destroy_window(dlg);
    // These three results mean the scene contents were touched, even when the load failed partway,
    // so the tree and views have to be rebuilt. Only a full load adopts the file name and
    // recentres the scene.
    bool replaced = r == LoadResult::Loaded || r == LoadResult::ReadError || r == LoadResult::OutOfMemory;
    if (!replaced) return;  // the file could not be opened or is not a scene: nothing changed
    interaction = 0;
    if (r == LoadResult::Loaded) {
        file_name = *path;
        recentre_scene(scene);
    }
    rebuild_tree();
    // Each pane's tripod is recomputed for the new scene before the projection and the redraw.
    for (Pane& p : views.panes) compute_tripod(p);
    set_projection(views);
    redraw_all();
}

// Returns true only when the file was written. An empty scene, a cancelled dialog or a failed
// write each return false and leave `file_name` unchanged, which `confirm_exit` depends on.
bool Modeller::save(bool ask_name) {
    if (scene.object_count == 0) {
        reporter.show(msg::kSaveNoObjects);
        return false;
    }
    std::string path = file_name;
    // The dialog appears for Save As or when the scene has never been saved, and it is prefilled
    // with the current name.
    if (ask_name || path.empty()) {
        platform::FileDialogOptions o;
        o.owner = main_window;
        o.title = "Guardar como";
        o.filters = scene_file_filters();
        o.default_extension = "gvf";
        o.file_name = platform::file_name_of(file_name);
        auto chosen = platform::save_file_dialog(o);
        ignore_next_click = true;  // the click that closed the dialog
        if (!chosen) return false;
        path = platform::apply_default_extension(*chosen, "gvf");
    }
    platform::Dialog* dlg = platform::create_dialog(main_window, saving_file_dialog(" Guardando el archivo..."), {});
    DialogProgress progress(dlg, &cancel_requested);
    SaveResult r = save_scene(scene, path, reporter, dlg ? &progress : nullptr);
    if (dlg) platform::destroy_window(dlg);
    if (r != SaveResult::Saved) return false;
    file_name = path;
    return true;
}

void Modeller::export_mesh(int cmd) {
    // `command` already checked the format; it is looked up again here to get the filter and
    // extension.
    const ExportFormatInfo* info = export_format_by_command(uint32_t(cmd));
    if (!info) return;
    // Exporting needs a generated mesh; the scene objects alone are not enough.
    if (!scene.mesh_exists) {
        reporter.show(msg::kNoMesh);
        return;
    }
    platform::FileDialogOptions o;
    o.owner = main_window;
    o.title = "Exportar malla";
    o.filters = {{info->filter, std::string("*.") + info->extension}};
    o.default_extension = info->extension;
    auto path = platform::save_file_dialog(o);
    if (!path) return;
    ExportStatus s = gelvo::export_mesh(scene.mesh, info->format, platform::apply_default_extension(*path, info->extension));
    // Only statuses with an associated message are reported, so some outcomes finish silently.
    if (const Message* m = export_message(s)) reporter.show(*m);
}

// ---- clearing and exit -------------------------------------------------------

void Modeller::free_everything(const char* title) {
    platform::Dialog* dlg = platform::create_dialog(main_window, free_memory_dialog(), {});
    if (dlg) dlg->set_text(title);
    DialogProgress progress(dlg, &cancel_requested);
    // One bar step per record. Example: 3 groups and 5 objects give a range of 8 and eight steps
    // after the clear.
    uint32_t items = scene.group_count() + scene.object_count;
    progress.set_range(items);
    // The records go in one call; the bar still shows the groups, then the objects.
    clear_scene(scene);
    for (uint32_t i = 0; i < items; ++i) progress.step();
    if (dlg) platform::destroy_window(dlg);
}

void Modeller::clear_scene_command() {
    // An unmodified scene is cleared without asking.
    if (scene.scene_modified &&
        reporter.show({kClearQuestion, "Borrar escena", Icon::Warning, Buttons::YesNo}) != Answer::Yes)
        return;
    // The mesh is freed before the objects, each in its own progress dialog; afterwards the scene
    // has no file name, so the next Save asks for one.
    free_mesh_in_dialog();
    free_everything("Borrando objetos");
    interaction = 0;
    file_name.clear();
    rebuild_tree();
    redraw_all();
}

// Returns true when closing may go ahead: the scene is unmodified, the user answered No, or the
// requested save succeeded. Cancel returns false.
bool Modeller::confirm_exit() {
    if (!scene.scene_modified) return true;
    Answer a = reporter.show({kExitQuestion, "Aviso", Icon::Warning, Buttons::YesNoCancel});
    if (a == Answer::Cancel) return false;
    // A save that was cancelled or failed keeps the program open with the scene.
    if (a == Answer::Yes) return save(false);
    return true;
}

void Modeller::exit_command() {
    if (!confirm_exit()) return;
    free_mesh_in_dialog();
    free_everything(" Liberando la memoria...");
    // This flag tells the Close handler in `handle` that confirmation and freeing are already
    // done, so neither happens twice.
    m_exit_confirmed = true;
    platform::post(main_window, platform::MessageKind::Close);
}

// ---- display settings ----------------------------------------------------------

void Modeller::toggle_mesh_always() {
    show_mesh_always = !show_mesh_always;
    // The menu check mark tracks the flag because the menu does not toggle it itself.
    main_window->menu()->set_checked(id::MeshAlwaysVisible, show_mesh_always);
    redraw_all();
}

void Modeller::set_display_mode(uint32_t mode) {
    // The display mode belongs to the active pane's camera, so each pane keeps its own mode.
    ViewSettings& v = views.active_pane().cam();
    if (v.display_mode == mode) return;
    v.display_mode = mode;
    redraw_active();
}

void Modeller::select_view_orientation(int orientation) {
    // Refused while any interaction bit other than the two selection bits is set, for example
    // during a pan or rotate drag.
    if (interaction & ~(RadiusObjectChosen | SplineChosen)) return;
    if (views.active_pane().cam().orientation == uint32_t(orientation)) return;
    // `select_orientation` returns the axis lock suited to the new orientation, and the toolbar
    // follows it.
    set_axis_lock(select_orientation(views, views.active, orientation));
    reset_readout();
    redraw_active();
}

void Modeller::set_axis_lock(AxisLock lock) {
    // The lock and the three toolbar buttons are always changed together so that they cannot
    // disagree.
    axis_lock = lock;
    toolbar->set_pressed(id::LockX, lock.x);
    toolbar->set_pressed(id::LockY, lock.y);
    toolbar->set_pressed(id::LockZ, lock.z);
}

// ---- tools ----------------------------------------------------------------------

void Modeller::press_tool_button(int tool_mode, bool pressed) {
    if (int b = button_of_tool(tool_mode)) toolbar->set_pressed(b, pressed);
}

void Modeller::set_tool_cursor() {
    CursorShape shape;
    // Tools without a shape of their own, including ToolNone and the two create tools, use the
    // standard arrow.
    switch (tool) {
    case ToolModifyRadius: shape = CursorShape::Radius; break;
    case ToolMoveObject:
    case ToolMoveControlPoint: shape = CursorShape::Move; break;
    case ToolZoomRegion: shape = CursorShape::ZoomRegion; break;
    case ToolMoveView: shape = CursorShape::MoveView; break;
    case ToolRotateView: shape = CursorShape::RotateView; break;
    case ToolMirror: shape = CursorShape::Mirror; break;
    default: view_window->set_cursor(platform::standard_cursor(platform::StandardCursor::Arrow)); return;
    }
    // Cursors are created on first use, each with the hotspot reported by `cursor_image`, then
    // cached per shape in `m_cursors`.
    if (m_cursors[int(shape)].is_null()) {
        int hx = 0, hy = 0;
        platform::Bitmap img = cursor_image(shape, hx, hy);
        m_cursors[int(shape)] = platform::create_cursor(img, {hx, hy});
    }
    view_window->set_cursor(m_cursors[int(shape)]);
}

void Modeller::select_tool(int button) {
    int wanted = tool_of_button(button);
    // Example of the hand-back: MoveObject is active and RotateView is chosen, so `saved_tool`
    // becomes MoveObject. Clicking RotateView again restores MoveObject and presses its button.
    if (tool == wanted) {
        // The button of the active tool turns it off.
        interaction &= ~(RadiusObjectChosen | SplineChosen);
        if (is_view_tool(tool)) {
            tool = saved_tool;
            press_tool_button(tool, true);
        } else {
            tool = ToolNone;
            saved_tool = ToolNone;
        }
        toolbar->set_pressed(button, false);
        status_text(0, " ");
        set_tool_cursor();
        redraw_all();
        return;
    }
    // Switching tools drops any object or spline picked by the previous tool.
    if (interaction & (RadiusObjectChosen | SplineChosen)) {
        interaction &= ~(RadiusObjectChosen | SplineChosen);
        redraw_all();
    }
    press_tool_button(tool, false);
    // Going from one view tool to another keeps the remembered tool. Coming from ToolNone or
    // Mirror clears it, and choosing a non-view tool leaves `saved_tool` as it is.
    if (is_view_tool(wanted)) {
        if (is_remembered_tool(tool))
            saved_tool = tool;
        else if (!is_view_tool(tool))
            saved_tool = ToolNone;
    }
    tool = wanted;
    toolbar->set_pressed(button, true);
    status_text(0, tool_prompt(button));
    set_tool_cursor();
}

// ---- About -----------------------------------------------------------------------

void Modeller::show_about() {
    // Modal: the handler returns 1 for messages it handles and 0 to let the platform handle the
    // rest.
    platform::dialog_box(main_window, about_dialog(), [](platform::Dialog& d, platform::Message& msg) -> std::intptr_t {
        if (msg.kind == platform::MessageKind::InitDialog) {
            if (auto* pic = d.item_as<platform::Static>(3001)) pic->set_bitmap(about_picture());
            return 1;
        }
        // OK and Cancel both close the box with IdOk, so the caller never sees a difference.
        if (msg.kind == platform::MessageKind::Command && (msg.id == platform::IdOk || msg.id == platform::IdCancel)) {
            d.end(platform::IdOk);
            return 1;
        }
        return 0;
    });
}

}  // namespace gelvo::ui
