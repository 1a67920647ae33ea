// Mesh generation, freeing and smoothing inside the modal progress dialogs,
// and the drawing entry points of the frame.
#include <algorithm>

#include "gelvo/mesh_generation.h"
#include "gelvo/smooth.h"
#include "gelvo/ui/ids.h"
#include "modeller_internal.h"
#include "platform/blit.h"

namespace gelvo::ui {

// ---- progress sink over a dialog ---------------------------------------------------

platform::ProgressBar* DialogProgress::bar() const {
    // Returns null when there is no dialog or the dialog has no progress item, and each bar setter
    // below checks for that, so the sink does nothing rather than failing when work runs without a
    // dialog.
    return m_dialog ? m_dialog->item_as<platform::ProgressBar>(id::DialogProgress) : nullptr;
}
void DialogProgress::set_title(std::string_view t) {
    // The title becomes the dialog's own caption, while text and detail go to two separate items
    // inside it.
    if (m_dialog) m_dialog->set_text(std::string(t));
}
void DialogProgress::set_text(std::string_view t) {
    if (m_dialog) m_dialog->set_item_text(id::DialogText, std::string(t));
}
void DialogProgress::set_detail(std::string_view t) {
    if (m_dialog) m_dialog->set_item_text(id::DialogDetail, std::string(t));
}
void DialogProgress::set_range(uint32_t r) {
    if (auto* b = bar()) {
        // The bar takes an int range, so larger counts are clamped to 0x7fffffff before the cast;
        // for example 3000000000 cells becomes 2147483647. The step is set to 1 so each step()
        // call advances one unit, and the position restarts at 0.
        b->set_range(0, int(std::min<uint32_t>(r, 0x7fffffff)));
        b->set_step(1);
        b->set_pos(0);
    }
}
void DialogProgress::set_position(uint32_t p) {
    if (auto* b = bar()) b->set_pos(int(std::min<uint32_t>(p, 0x7fffffff)));
}
void DialogProgress::step() {
    if (auto* b = bar()) b->step_it();
}
// Runs pending messages so the dialog's cancel button and close box can be handled, then reports
// the flag that the dialog handler sets; with no flag pointer it always reports false.
bool DialogProgress::pump() {
    pump_messages();
    return m_cancel && *m_cancel;
}
// Removes one pending message without translating or dispatching it.
void DialogProgress::drop_message() {
    platform::Message m;
    platform::peek(m, platform::PeekMode::Remove);
}

void pump_messages() {
    platform::Message m;
    // Bounded so a flood of input cannot keep the work from going on.
    for (int i = 0; i < 64 && platform::peek(m, platform::PeekMode::Remove); ++i) {
        // The quit message is posted again so the main loop in run_window still receives it and
        // ends; pumping stops at once.
        if (m.kind == platform::MessageKind::Quit) {
            platform::post_quit(m.id);
            break;
        }
        // Sets the same flag that run_window's loop sets, so handlers can tell whether the message
        // is for the view window.
        if (Modeller* f = current_modeller()) f->message_for_view = m.window && m.window == f->view_window;
        platform::translate(m);
        platform::dispatch(m);
    }
}

// ---- the dialogs' work ---------------------------------------------------------------

void Modeller::run_work(int work, platform::Dialog* dialog) {
    // The sink is built even without a dialog. Generation and smoothing then get a null sink,
    // while the free case calls progress directly, whose methods do nothing without a dialog.
    DialogProgress progress(dialog, &cancel_requested);
    ProgressSink* sink = dialog ? &progress : nullptr;
    int result = 0;
    switch (work) {
    case WorkFreeMesh:
        // The range comes from the cell count before freeing, and the position drops to 0
        // afterwards.
        progress.set_range(scene.mesh.cell_count());
        free_mesh(scene);
        progress.set_position(0);
        remove_mesh_from_tree();
        result = 1;
        break;
    case WorkGenerateMesh:
        result = generate_mesh(scene, sink);
        if (result == kMeshDone) add_mesh_to_tree();
        break;
    case WorkSmoothMesh: result = smooth_mesh(scene, reporter, sink) ? 1 : 0; break;
    default: break;
    }
    // The result is kept so run_progress_dialog can return it when the work ran without a dialog.
    // With a dialog, end_dialog hands the result back as dialog_box's return value.
    m_work_result = result;
    if (dialog) platform::end_dialog(dialog, result);
}

// Opens a progress dialog whose idle time runs the work; without a dialog the
// work runs directly. Returns the work's result.
int Modeller::run_progress_dialog(int work, const char* which) {
    // The pending work and running flag are set before the dialog opens. pending_work is cleared
    // once it closes, so it names work only while this dialog is open.
    pending_work = work;
    m_work_running = false;
    // Any name other than the two checked gets the saving-file template with a smoothing caption,
    // as with "SAVINGGVFFILEDIALOG" from smooth_mesh_command.
    platform::DialogTemplate t = std::string(which) == "MAKINGMESHDIALOG" ? making_mesh_dialog()
                                 : std::string(which) == "FREEMEMORYDIALOG" ? free_memory_dialog()
                                                                            : saving_file_dialog(" Suavizar malla");
    int r = platform::dialog_box(main_window, t, [this](platform::Dialog& d, platform::Message& msg) -> std::intptr_t {
        switch (msg.kind) {
        // Keeps the open dialog's pointer for the length of the run; it is reset to null after
        // dialog_box returns.
        case platform::MessageKind::InitDialog: m_progress_dialog = &d; return 1;
        case platform::MessageKind::Command:
            // The cancel item, the standard cancel id and the close box only raise
            // cancel_requested. The dialog stays open until the work notices the flag through
            // pump() and ends it.
            if (msg.id == id::DialogCancel || msg.id == platform::IdCancel) cancel_requested = true;
            return 1;
        case platform::MessageKind::Close: cancel_requested = true; return 1;
        default: return 0;
        }
    });
    // When dialog_box returns -1, the work runs here without any progress display, and its stored
    // result is returned instead.
    if (r == -1) run_work(work, nullptr), r = m_work_result;
    m_progress_dialog = nullptr;
    pending_work = WorkNone;
    return r;
}

void Modeller::free_mesh_in_dialog() {
    // Either a set mesh flag or leftover cells is enough to free, so a partial mesh whose flag is
    // unset is still released.
    if (!scene.mesh_exists && scene.mesh.cells.empty()) return;
    run_progress_dialog(WorkFreeMesh, "FREEMEMORYDIALOG");
}

void Modeller::free_mesh_command() {
    // The renderer's image is saved only after the freed scene has been redrawn.
    if (!scene.mesh_exists) return;
    free_mesh_in_dialog();
    redraw_all();
    renderer.save_image();
}

void Modeller::generate_mesh_command() {
    if (scene.mesh_exists) {
        reporter.show(msg::kMeshExists);
        return;
    }
    if (scene.object_count == 0) {
        reporter.show(msg::kNoObjects);
        return;
    }
    // Chosen-radius and chosen-spline states are dropped. Any active tool other than zoom region,
    // move view, rotate view and add-to-group has its button released and is reset to none.
    interaction &= ~(RadiusObjectChosen | SplineChosen);
    if (tool != ToolNone && tool != ToolZoomRegion && tool != ToolMoveView && tool != ToolRotateView &&
        tool != ToolAddToGroup) {
        press_tool_button(tool, false);
        tool = ToolNone;
        set_tool_cursor();
    }
    // The flag must be cleared before the dialog opens, because pump() reports it and a stale true
    // would stop generation at once.
    cancel_requested = false;
    int r = run_progress_dialog(WorkGenerateMesh, "MAKINGMESHDIALOG");
    if (r == kMeshDone) {
        redraw_all();
        return;
    }
    // Any result other than done, such as cancelled, failed or out of memory, falls through to
    // freeing; only out of memory also shows a message.
    if (r == kMeshOutOfMemory) reporter.show(msg::kNoMemoryMesh);
    // A cancelled or failed run leaves a partial mesh: free it.
    free_mesh_in_dialog();
    remove_mesh_from_tree();
    redraw_all();
}

void Modeller::smooth_mesh_command() {
    run_progress_dialog(WorkSmoothMesh, "SAVINGGVFFILEDIALOG");
    redraw_all();
}

// ---- drawing -----------------------------------------------------------------------

DrawOptions Modeller::draw_options() const {
    // Built fresh from the interaction bits on each redraw. The blocks run in order, so a later
    // matching block overwrites selected and overlay; for example, when SplineCreating and
    // RadiusObjectChosen are both set, the creating overlay wins. Every block checks edit.object
    // against the object bounds before indexing.
    DrawOptions o;
    o.show_mesh_always = show_mesh_always;
    o.show_bounding_cube = scene.show_bounding_cube != 0;
    o.view_drag = (interaction & kViewDrags) != 0;
    if ((interaction & (SphereRadius | RadiusDragging | ObjectMoving)) && edit.object >= 0 &&
        uint32_t(edit.object) < scene.objects.size())
        o.selected = &scene.object(uint32_t(edit.object));
    if ((interaction & RadiusObjectChosen) && edit.object >= 0 && uint32_t(edit.object) < scene.object_count) {
        const SceneObject& sp = scene.object(uint32_t(edit.object));
        if (interaction & RadiusDragging) o.selected = &sp;
        o.overlay_spline = &sp;
        o.overlay = SplineOverlay::Radius;
        // A sample index is passed only while the radius is being dragged and the object has a
        // spline.
        if (sp.spline && (interaction & RadiusDragging)) o.radius_sample = int(sp.spline->current_sample);
    }
    if ((interaction & (SplineChosen | PointMoving)) && edit.object >= 0 &&
        uint32_t(edit.object) < scene.object_count) {
        const SceneObject& sp = scene.object(uint32_t(edit.object));
        if (interaction & PointMoving) o.selected = &sp;
        o.overlay_spline = &sp;
        o.overlay = SplineOverlay::MovePoint;
    }
    if ((interaction & SplineCreating) && edit.object >= 0 && uint32_t(edit.object) < scene.objects.size()) {
        const SceneObject& sp = scene.object(uint32_t(edit.object));
        o.selected = &sp;
        o.overlay_spline = &sp;
        o.rubber_end = edit.rubber;
        // While creating a spline, the overlay switches to the radius overlay once its radii are
        // being set, and the rubber-band end comes from edit.rubber.
        o.overlay = sp.spline && sp.spline->setting_radii ? SplineOverlay::Radius : SplineOverlay::Creating;
        if (sp.spline && sp.spline->setting_radii) o.radius_sample = int(sp.spline->current_sample);
    }
    return o;
}

void Modeller::redraw_all() { renderer.redraw(scene, views, draw_options(), false, false, false); }

// Differs from redraw_all only in passing true as the first flag.
void Modeller::redraw_active() { renderer.redraw(scene, views, draw_options(), true, false, false); }

void Modeller::present() {
    // Copies the renderer's finished image onto the view window's surface at its origin. It does
    // nothing if there is no view window or the renderer is not valid, and it is called through
    // renderer.on_present.
    if (!view_window || !renderer.valid()) return;
    platform::Bitmap& surface = view_window->surface();
    platform::blit(renderer.image(), surface, {0, 0});
    view_window->mark_drawn();
}

void Modeller::status_text(int part, const std::string& text) {
    // Text is dropped while the status bar does not exist.
    if (status) status->set_part_text(part, text);
}

void Modeller::reset_readout() {
    // Restores the axis labels that create_controls first writes into parts 1 to 3.
    status_text(1, "X:");
    status_text(2, "Y:");
    status_text(3, "Z:");
}

}  // namespace gelvo::ui
