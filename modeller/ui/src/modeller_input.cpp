// The window procedure shared by the main window and the view window:
// painting and sizing, menus, toolbar notifications, keys, the trackbar,
// pane activation, the coordinate readout and the view drags.
#include <cstdio>

#include "gelvo/ui/ids.h"
#include "modeller_internal.h"
#include "platform/painter.h"

namespace gelvo::ui {
namespace {

// Identifies which popup is opening by searching its items for a known id; a null menu matches
// nothing.
bool menu_has(const platform::Menu* m, int item) {
    if (!m) return false;
    for (const auto& it : m->items())
        if (it.id == item) return true;
    return false;
}

}  // namespace

// Drags keep the cursor inside the active pane's drawing rectangle.
void Modeller::confine_to_pane() {
    const Rect& d = views.active_pane().drawing;
    // `top + 1` leaves the pane's top edge out. Right and bottom get +1 because the clip rectangle
    // excludes its far edges while the drawing rectangle includes them.
    platform::Point a = view_window->client_to_screen({d.left, d.top + 1});
    platform::Point b = view_window->client_to_screen({d.right, d.bottom});
    platform::clip_cursor(platform::Rect{a.x, a.y, b.x + 1, b.y + 1});
}

void Modeller::release_pane() { platform::clip_cursor(std::nullopt); }

std::intptr_t Modeller::handle(platform::Window& w, platform::Message& msg) {
    using K = platform::MessageKind;
    // One handler serves both windows; `is_view` routes painting and mouse input to the view only.
    bool is_view = &w == view_window;
    switch (msg.kind) {
    case K::Paint:
        // The view is repainted from the renderer's image, and only after start-up, while not
        // minimised and with a valid renderer.
        if (is_view && started && !minimised && renderer.valid()) present();
        return 0;
    case K::Size:
        if (is_view) return 0;
        if (toolbar) toolbar->fit_to_parent();
        if (status) status->fit_to_parent();
        if (!started) return 0;
        // While minimised the renderer is not rebuilt, and the Paint case above stops presenting.
        if (msg.code == int(platform::SizeKind::Minimized)) {
            minimised = true;
            return 0;
        }
        minimised = false;
        // If the renderer cannot be rebuilt for the new size, the program closes itself.
        if (renderer.valid() && view_window && !rebuild_after_resize()) platform::post(main_window, K::Close);
        return 0;
    case K::Close:
        if (is_view) return 0;
        // This is a close that did not come through `exit_command`, such as the window's close
        // box. Returning 0 after a refused confirmation cancels the close.
        if (!m_exit_confirmed) {
            if (!confirm_exit()) return 0;
            free_mesh_in_dialog();
            free_everything(" Liberando la memoria...");
        }
        return w.default_handler(msg);
    case K::Destroy:
        if (&w == main_window) {
            platform::close_help();
            started = false;
            platform::post_quit(0);
        }
        return 0;
    case K::Command: command(msg.id); return 0;
    case K::MenuSelect:
        if (msg.code != platform::MenuSelectClosed) {
            on_menu_select(msg.id);
        } else {
            status_text(0, " ");       // a closed menu highlights nothing
            ignore_next_click = true;  // the click that closed the menu is not a tool click
        }
        return 0;
    case K::InitMenuPopup: on_init_menu(msg.menu); return 0;
    case K::Notify: return msg.notify ? on_notify(*msg.notify) : 0;
    case K::HScroll:
        if (msg.source == trackbar) on_trackbar(msg.code);
        return 0;
    case K::EnterIdle:
        // Pending work starts when the modal loop of the progress dialog first goes idle, so the
        // dialog is already on screen. `m_work_running` prevents a second idle message from
        // starting the work again.
        if (msg.code == int(platform::IdleKind::Dialog) && msg.source && msg.source == m_progress_dialog &&
            pending_work != WorkNone && !m_work_running) {
            m_work_running = true;
            run_work(pending_work, m_progress_dialog);
        }
        return 0;
    case K::KeyDown:
        // Keys act on release; on key down only Shift is tracked, for the Shift combination in
        // `on_key_up`.
        if (msg.id == platform::vk::Shift) shift_down = true;
        return 0;
    case K::KeyUp:
        on_key_up(msg.id);
        return 0;
    case K::MouseMove:
    case K::LeftUp:
    case K::RightUp:
    case K::LeftDown:
    case K::RightDown:
    case K::LeftDoubleClick:
        if (is_view) on_view_mouse(msg);
        return 0;
    default: return w.default_handler(msg);
    }
}

void Modeller::on_menu_select(int item) {
    // Item 0 has no help of its own; ids unknown to the main menu are tried against the popup
    // texts.
    const char* text = item ? menu_help_text(item) : nullptr;
    if (!text && item) text = popup_help_text(item);
    status_text(0, text ? text : " ");
}

void Modeller::on_init_menu(platform::Menu* menu) {
    if (menu_has(menu, id::ToggleBackground)) {
        const ViewSettings& v = views.active_pane().cam();
        // Orientations from 7 up share slot 0's background image.
        const BackgroundImageSlot& slot = v.images[v.orientation < 7 ? v.orientation : 0];
        if (slot.loaded) {
            menu->set_item_text(id::ToggleBackground, slot.shown ? "Desactivar background" : "Activar background");
            menu->set_enabled(id::ToggleBackground, true);
            // Refit is enabled only when an image is loaded and shown; Toggle is enabled whenever
            // an image is loaded.
            menu->set_enabled(id::RefitBackground, slot.shown != 0);
        } else {
            menu->set_item_text(id::ToggleBackground, "Activar background");
            menu->set_enabled(id::ToggleBackground, false);
            menu->set_enabled(id::RefitBackground, false);
        }
    }
    if (menu_has(menu, id::ModeWire)) {
        uint32_t mode = views.active_pane().cam().display_mode;
        menu->set_checked(id::ModeWire, mode == kWire);
        menu->set_checked(id::ModeFlat, mode == kFlat);
        menu->set_checked(id::ModeSmooth, mode == kSmooth);
    }
}

std::intptr_t Modeller::on_notify(platform::Notification& n) {
    // Tree notifications are handled first, and every other notification is treated as a possible
    // tooltip request.
    if (tree && n.control == tree) return on_tree_notify(n);
    if (n.code == platform::NotifyCode::NeedToolTip) {
        n.text = tooltip_text(n.id);
        return 1;
    }
    return 0;
}

void Modeller::on_trackbar(int code) {
    // Marks that focus went to the trackbar; the next mouse move over the view hands focus back,
    // so keys reach the view again.
    trackbar_touched = true;
    // Positions are ignored while the thumb is being dragged; the value is applied from the final
    // scroll code. Example: position 10 gives a resolution of 16.
    if (code == int(platform::ScrollCode::ThumbTrack)) return;
    scene.mesh_resolution = float(trackbar->pos()) + 6.0f;
}

void Modeller::on_key_up(int key) {
    using namespace platform::vk;
    switch (key) {
    case Shift: shift_down = false; return;
    // Each orientation is bound to two key codes, and the same pattern continues below.
    case 70: case 102: select_view_orientation(kFront); return;
    case 75: case 107: select_view_orientation(kBack); return;
    case 82: case 114: select_view_orientation(kRight); return;
    case 76: case 108: select_view_orientation(kLeft); return;
    case 84: case 116: select_view_orientation(kTop); return;
    case 66: case 98: select_view_orientation(kBottom); return;
    case 85: case 117: select_view_orientation(kUser); return;
    // This key only acts while Shift is held.
    case 83: case 115:
        if (shift_down) smooth_mesh_command();
        return;
    case Tab: {
        // Tab cycles X to Y to Z to X. Since only the first lock found is checked, {x, y} goes to
        // Y alone, and no lock at all goes to X.
        AxisLock next{false, false, false};
        if (axis_lock.x)
            next.y = true;
        else if (axis_lock.y)
            next.z = true;
        else
            next.x = true;
        set_axis_lock(next);
        return;
    }
    default: return;
    }
}

void Modeller::on_view_mouse(platform::Message& msg) {
    using K = platform::MessageKind;
    int x = msg.x, y = msg.y;
    Pane& p = views.active_pane();
    switch (msg.kind) {
    case K::MouseMove: {
        if (trackbar_touched) {
            platform::set_focus(view_window);
            trackbar_touched = false;
        }
        // The drag modes are tested in a fixed order; when none is active, the tool gets the move,
        // and if it does not take it the world coordinates under the cursor are shown.
        if (interaction & ViewPanning) {
            pan_by(p, m_prev.x, m_prev.y, x, y);
            set_projection(views);
            redraw_active();
        } else if (interaction & ViewRotating) {
            rotate_by(p, m_prev.x, m_prev.y, x, y);
            set_projection(views);
            redraw_active();
            status_text(1, format_number("H: %.1f", p.cam().rotation[kUser].x));
            status_text(2, format_number("V: %.1f", p.cam().rotation[kUser].y));
            status_text(3, " ");
        } else if (interaction & RegionSelecting) {
            // Each move restores the pane image saved when the selection began, then draws the
            // dotted rectangle over it. The +1 on right and bottom puts the cursor's pixel inside
            // the rectangle.
            renderer.restore_image(&p.drawing);
            platform::Painter painter(renderer.image());
            platform::Rect r{std::min(m_region_start.x, x), std::min(m_region_start.y, y),
                             std::max(m_region_start.x, x) + 1, std::max(m_region_start.y, y) + 1};
            painter.set_clip({p.drawing.left, p.drawing.top, p.drawing.right + 1, p.drawing.bottom + 1});
            painter.draw_rect(r, {platform::colors::black, platform::PenStyle::Dotted});
            present();
        } else if (!tool_mouse_move(x, y)) {
            Vec3 w;
            if (readout(views, x, y, w)) {
                status_text(1, format_number("X: %.3f", w.x));
                status_text(2, format_number("Y: %.3f", w.y));
                status_text(3, format_number("Z: %.3f", w.z));
            }
        }
        // Updated on every move, so the next pan or rotate step is measured from here.
        m_prev = {x, y};
        return;
    }
    case K::LeftUp:
        // A release flagged by the editing code is swallowed once.
        if (edit.skip_up) {
            edit.skip_up = false;
            return;
        }
        on_view_left_click(x, y);
        return;
    case K::LeftDoubleClick: tool_double_click(x, y); return;
    case K::RightUp: on_view_right_click(x, y); return;
    default: return;
    }
}

// The view tools: click, move, click. Editing tools come with the scene editing.
void Modeller::on_view_left_click(int x, int y) {
    Pane& p = views.active_pane();
    if (ignore_next_click) {
        ignore_next_click = false;
        return;
    }
    if (interaction & ViewPanning) {
        interaction &= ~ViewPanning;
        release_pane();
        redraw_all();
        return;
    }
    if (interaction & ViewRotating) {
        interaction &= ~ViewRotating;
        release_pane();
        reset_readout();
        redraw_all();
        return;
    }
    if (interaction & RegionSelecting) {
        ui::Rect r{std::min(m_region_start.x, x), std::min(m_region_start.y, y), std::max(m_region_start.x, x),
                   std::max(m_region_start.y, y)};
        // A region thinner than 2 pixels is ignored and selection continues. Example: starting at
        // (10,10) and clicking at (11,30) gives a width of 1.
        if (r.width() < 2 || r.height() < 2) return;
        interaction &= ~RegionSelecting;
        release_pane();
        zoom_to_region(p, r);
        set_projection(views);
        redraw_active();
        return;
    }
    if (tool_left_click(x, y)) return;
    // Drags start only inside the active pane's drawing area.
    if (!p.drawing.contains(x, y)) return;
    m_prev = {x, y};
    switch (tool) {
    case ToolMoveView:
        // The starting pan and rotation are saved so a right click can put them back.
        m_pan_memo = cur_pan(p.cam());
        interaction |= ViewPanning;
        break;
    case ToolRotateView:
        m_rotate_memo = begin_rotate(p);
        interaction |= ViewRotating;
        break;
    case ToolZoomRegion:
        m_region_start = {x, y};
        interaction |= RegionSelecting;
        // The pane image is saved so each move can redraw the rubber band over a clean copy.
        renderer.save_image(&p.drawing);
        break;
    default: return;
    }
    confine_to_pane();
}

// A right click cancels the running drag and restores the saved state. If there is no drag, the
// tool is offered the click; otherwise, a click outside the active pane activates the pane under
// the cursor.
void Modeller::on_view_right_click(int x, int y) {
    Pane& p = views.active_pane();
    if (interaction & ViewPanning) {
        cur_pan(p.cam()) = m_pan_memo;
        interaction &= ~ViewPanning;
        release_pane();
        set_projection(views);
        redraw_all();
        return;
    }
    if (interaction & ViewRotating) {
        cancel_rotate(p, m_rotate_memo);
        interaction &= ~ViewRotating;
        release_pane();
        set_projection(views);
        reset_readout();
        redraw_all();
        return;
    }
    if (interaction & RegionSelecting) {
        interaction &= ~RegionSelecting;
        release_pane();
        renderer.restore_image(&p.drawing);
        present();
        return;
    }
    if (tool_right_click(x, y)) return;
    // Pane switching is refused while any interaction bit is set, while maximised, or when the
    // click falls inside the pane that is already active.
    if (interaction || views.maximised || p.drawing.contains(x, y)) return;
    if (!activate_pane_at(views, x, y)) return;
    renderer.draw_frames(views);
    present();
    // The new pane's orientation sets the axis lock and the toolbar, just as choosing an
    // orientation does.
    set_axis_lock(orientation_info(int(views.active_pane().cam().orientation)).lock);
    set_projection(views);
    Vec3 w;
    if (readout(views, x, y, w)) {
        status_text(1, format_number("X: %.3f", w.x));
        status_text(2, format_number("Y: %.3f", w.y));
        status_text(3, format_number("Z: %.3f", w.z));
    }
}

}  // namespace gelvo::ui
