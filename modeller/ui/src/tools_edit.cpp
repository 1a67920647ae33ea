// The editing tools of the view window: create Gelsphere, modify radius, move
// object, move the bounding cube, mirror. Every tool acts on the button-up;
// a right click cancels the running drag and restores the saved values.
#include <cmath>
#include <cstdio>

#include "gelvo/field.h"
#include "gelvo/mirror.h"
#include "gelvo/ui/ids.h"
#include "gelvo/ui/picking.h"
#include "modeller_internal.h"

namespace gelvo::ui {
namespace {

using SVec = gelvo::Vec3;

const Message kSphereMemory{
    "No hay suficiente memoria para crear el nuevo objeto Gelsphere.\nLibere memoria y vuelva a intentarlo.",
    "Falta de memoria", Icon::Warning};

constexpr const char* kSphereRadiusPrompt =
    "Desplace el cursor para ajustar el radio del objeto. Clic-derecho para cancelar.";
constexpr const char* kMovePrompt =
    "Desplace el cursor para ajustar la nueva posición del objeto. Clic-derecho para cancelar.";
constexpr const char* kCubeMovePrompt =
    "Desplace el cursor para ajustar la nueva posición del cubo de delimitación. Clic-derecho para cancelar.";

// Component-wise helpers. Every translation uses them, and so does the undo offset of a cancelled
// move.
SVec add(SVec a, SVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SVec sub(SVec a, SVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Gelsphere display data from the absolute value of a radius that may be
// negative while it is dragged.
void update_dragged_sphere(GelsphereBody& b) {
    // The signed radius is kept so that a drag passing through zero keeps counting in the same
    // direction. Only the geometry is built from the magnitude, and the sign is put back
    // afterwards. Example: a stored radius of -3 builds a sphere of radius 3 and stays -3, so a
    // further +5 of motion gives 2.
    float r = b.radius;
    b.radius = std::fabs(r);
    update_gelsphere(b);
    b.radius = r;
}

// Control points, every sample centre and every ring vertex all shift by the same offset, so the
// curve needs no resampling. Only the boxes derived from the positions are recomputed.
void translate_spline(GelsplineBody& s, SVec d) {
    for (ControlPoint& c : s.control_points) c.position = add(c.position, d);
    for (SplineSample& smp : s.samples) {
        smp.centre = add(smp.centre, d);
        for (SVec& r : smp.ring) r = add(r, d);
    }
    update_spline_boxes(s);
}

// Gives the reference point that a move is measured from: a Gelsphere's centre, or the first
// control point of a Gelspline. An object with neither, or a Gelspline with no points, gives the
// zero vector.
SVec object_position(const SceneObject& o) {
    if (o.sphere) return o.sphere->centre;
    if (o.spline && !o.spline->control_points.empty()) return o.spline->control_points[0].position;
    return {};
}

// A Gelsphere gets its display data rebuilt after its centre shifts. An object with neither body
// is left unchanged.
void translate_object(SceneObject& o, SVec d) {
    if (o.sphere) {
        o.sphere->centre = add(o.sphere->centre, d);
        update_gelsphere(*o.sphere);
    } else if (o.spline) {
        translate_spline(*o.spline, d);
    }
}

// The motion of one mouse step in world units, on the axes the lock enables.
SVec move_step(const Pane& p, const Projection& pr, AxisLock lock, platform::Point prev, platform::Point now) {
    // The pixel delta is scaled by units_per_pixel, and its signs follow the camera orientation.
    // Horizontal motion is reversed for kBack and kRight, and vertical motion counts
    // downward-positive only for kTop. Example: with scale 2 in a front view, the mouse going from
    // x 100 to x 103 gives h = 6.
    double s = units_per_pixel(p);
    uint32_t o = p.cam().orientation;
    double h = (o == kBack || o == kRight ? prev.x - now.x : now.x - prev.x) * s;
    double v = (o == kTop ? now.y - prev.y : prev.y - now.y) * s;
    SVec d;
    switch (o) {
    case kFront: case kBack: d = {float(h), float(v), float(h)}; break;
    case kRight: case kLeft: d = {float(h), float(v), float(h)}; break;
    case kTop: case kBottom: d = {float(h), float(h), float(v)}; break;
    // Any other orientation maps the two screen deltas through the projection's screen directions
    // u and w, so h and v move along the view plane.
    default: {
        Vec3 u, w;
        screen_directions(pr, u, w);
        d = {float(h * u.x + v * w.x), float(h * u.y + v * w.y), float(h * u.z + v * w.z)};
    }
    }
    // Components whose axis is not enabled in the lock come out as zero. A lock with only x set
    // therefore turns every step into pure x motion.
    return {lock.x ? d.x : 0, lock.y ? d.y : 0, lock.z ? d.z : 0};
}

}  // namespace

// ---- MoveControlPoint ------------------------------------------------------------

bool Modeller::point_left_click(int x, int y) {
    const Pane& p = views.active_pane();
    // A running corner drag is finished first, whatever the tool. The scene is marked modified
    // only when it holds objects.
    if (interaction & CubeCornerMoving) {
        interaction &= ~CubeCornerMoving;
        release_pane();
        if (scene.object_count) scene.scene_modified = 1;
        status_text(0, " ");
        redraw_all();
        return true;
    }
    // While the bounding cube is shown, this tool moves cube corners. A corner must be hit, and
    // the whole cube is copied into edit.cube so that a right click can put it back.
    if (tool == ToolMoveControlPoint && scene.show_bounding_cube && !interaction && p.drawing.contains(x, y)) {
        if (edits_refused()) return true;
        int corner = pick_cube_corner(renderer, scene, views, x, y);
        if (corner < 0) return true;
        edit.cube = scene.bounding_cube;
        edit.point = corner;
        interaction |= CubeCornerMoving;
        m_prev = {x, y};
        confine_to_pane();
        status_text(0, "Desplace el cursor para ajustar el tamaño del cubo de delimitación.");
        return true;
    }
    // From here on the tool edits control points, which happens only while the bounding cube is
    // hidden.
    if (tool != ToolMoveControlPoint || scene.show_bounding_cube) return false;
    if (interaction & PointMoving) {
        interaction &= ~PointMoving;
        release_pane();
        // The click that ends a point drag rebuilds the Gelspline from its moved control point.
        rebuild_spline(*scene.object(uint32_t(edit.object)).spline);
        scene.scene_modified = 1;
        status_text(0, " ");
        redraw_all();
        return true;
    }
    // Any state other than a chosen Gelspline belongs to another handler, so the click is passed
    // on by returning false.
    if (!p.drawing.contains(x, y) || (interaction & ~SplineChosen)) return false;
    if (edits_refused()) return true;
    // Control point editing takes two clicks. The first picks a Gelspline and sets SplineChosen;
    // the second picks one of its control points and starts the drag. A miss leaves the state as
    // it was.
    if (!(interaction & SplineChosen)) {
        int hit = pick_gelspline(renderer, scene, views, x, y);
        if (hit < 0) return true;
        edit.object = hit;
        interaction |= SplineChosen;
        status_text(0, "Clic-izquierdo para seleccionar el punto de control a modificar. Clic-derecho para cancelar.");
        redraw_all();
        return true;
    }
    GelsplineBody& b = *scene.object(uint32_t(edit.object)).spline;
    int hit = pick_control_point(renderer, b, views, x, y);
    if (hit < 0) return true;
    edit.point = hit;
    // The point's position before the drag is kept so that a right click can restore it.
    edit.position = b.control_points[uint32_t(hit)].position;
    interaction |= PointMoving;
    m_prev = {x, y};
    confine_to_pane();
    status_text(0, "Desplace el cursor para ajustar la posición del punto de control. Clic-derecho para cancelar");
    renderer.redraw(scene, views, draw_options(), false, true, true);
    return true;
}

bool Modeller::point_mouse_move(int x, int y) {
    if (interaction & CubeCornerMoving) {
        // The three faces meeting at the corner follow it, so the cube stays a box.
        SVec d = move_step(views.active_pane(), views.current, axis_lock, m_prev, {x, y});
        // The picked corner is copied before the loop because the loop moves that corner too;
        // comparing with the live corner would miss coordinates once it has moved. Example: with
        // corners at x -10 and 10, picking one at 10 with d.x = 2 moves every corner at x 10 to
        // 12.
        SVec old = scene.bounding_cube[uint32_t(edit.point)];
        for (SVec& c : scene.bounding_cube) {
            if (c.x == old.x) c.x += d.x;
            if (c.y == old.y) c.y += d.y;
            if (c.z == old.z) c.z += d.z;
        }
        redraw_all();
        return false;
    }
    GelsplineBody& b = *scene.object(uint32_t(edit.object)).spline;
    SVec& c = b.control_points[uint32_t(edit.point)].position;
    // On each mouse step the control point moves, and sample_curve and rebuild_spline then
    // recompute the whole Gelspline from it.
    c = add(c, move_step(views.active_pane(), views.current, axis_lock, m_prev, {x, y}));
    sample_curve(b);
    rebuild_spline(b);
    renderer.overlay_refresh(scene, views, draw_options(), false, 1);
    return false;  // the readout follows the mouse
}

bool Modeller::point_right_click() {
    if (interaction & CubeCornerMoving) {
        interaction &= ~CubeCornerMoving;
        release_pane();
        scene.bounding_cube = edit.cube;
        redraw_all();
        return true;
    }
    // Returns false when no Gelspline is chosen and no point is dragged, so the next right-click
    // handler is tried. Cancelling a drag restores the saved position and goes back to the chosen
    // Gelspline. Cancelling without a drag drops the choice and goes back to picking.
    if (tool != ToolMoveControlPoint || !(interaction & (SplineChosen | PointMoving))) return false;
    if (interaction & PointMoving) {
        interaction &= ~PointMoving;
        release_pane();
        GelsplineBody& b = *scene.object(uint32_t(edit.object)).spline;
        b.control_points[uint32_t(edit.point)].position = edit.position;
        sample_curve(b);
        rebuild_spline(b);
    } else {
        interaction &= ~SplineChosen;
        edit.object = -1;
        status_text(0, "Seleccione el objeto Gelspline que desea modificar.");
    }
    redraw_all();
    return true;
}

// Editing is refused while a mesh exists, unless show_mesh_always is set. Callers still consume
// the click, so nothing else acts on it.
bool Modeller::edits_refused() const { return scene.mesh_exists && !show_mesh_always; }

void Modeller::delete_object_command(int index) {
    // Out-of-range indices are ignored, including -1 from a lookup that failed.
    if (index < 0 || uint32_t(index) >= scene.object_count) return;
    // Not in the middle of a drag; a chosen Gelspline is let go (its index changes).
    if (interaction & ~(SplineChosen | RadiusObjectChosen)) return;
    interaction = 0;
    edit.object = -1;
    // The object's tree entries are removed while it still exists, before delete_object takes it
    // out of the scene.
    remove_object_entries(scene.object(uint32_t(index)));
    delete_object(scene, uint32_t(index));
    scene.scene_modified = 1;
    redraw_all();
}


bool Modeller::tool_left_click(int x, int y) {
    Pane& p = views.active_pane();
    // The Gelspline creation, control point and Gelspline radius handlers get the click first.
    // Each returns true only when it consumes the click, so the code below sees only clicks that
    // none of them took.
    if (spline_left_click(x, y) || point_left_click(x, y) || spline_radius_left_click(x, y)) return true;
    // Operations running: this click ends them.
    if (interaction & SphereRadius) {
        interaction &= ~SphereRadius;
        release_pane();
        SceneObject& o = scene.spare();
        // A drag may have left the radius negative, so its magnitude is stored for good. A result
        // under 0.5 abandons the new object and puts back the image saved when the drag began,
        // with no full redraw.
        o.sphere->radius = std::fabs(o.sphere->radius);
        edit.object = -1;
        status_text(0, " ");
        if (o.sphere->radius < 0.5f) {
            abandon_object(scene);  // the number is not given back
            renderer.restore_image();
            present();
            return true;
        }
        update_gelsphere(*o.sphere);
        // The pointer is taken before finish_object. The object is added to the tree only when
        // finish_object succeeds; otherwise the memory message is shown.
        SceneObject* made = &o;
        if (!finish_object(scene)) {
            reporter.show(kSphereMemory);
            redraw_all();
            return true;
        }
        add_object_to_tree(*made);
        redraw_all();
        return true;
    }
    if (interaction & (RadiusDragging | ObjectMoving)) {
        interaction &= ~(RadiusDragging | ObjectMoving);
        release_pane();
        // The index is range-checked before use. A Gelsphere gets its final radius made positive
        // and its display data rebuilt. A finished move needs nothing more, since each mouse step
        // already applied it.
        if (edit.object >= 0 && uint32_t(edit.object) < scene.object_count) {
            SceneObject& o = scene.object(uint32_t(edit.object));
            if (o.sphere) {
                o.sphere->radius = std::fabs(o.sphere->radius);
                update_gelsphere(*o.sphere);
            }
        }
        edit.object = -1;
        scene.scene_modified = 1;
        status_text(0, " ");
        redraw_all();
        return true;
    }
    if (interaction & CubeMoving) {
        interaction &= ~CubeMoving;
        release_pane();
        if (scene.object_count) scene.scene_modified = 1;
        status_text(0, " ");
        redraw_all();
        return true;
    }
    // While any other drag is running, the click belongs elsewhere.
    if (interaction) return false;
    if (!p.drawing.contains(x, y)) return false;
    switch (tool) {
    case ToolCreateGelsphere: {
        if (edits_refused()) return true;
        SceneObject* o = begin_object(scene, kGelsphere);
        if (!o) {
            reporter.show(kSphereMemory);
            return true;
        }
        Vec3 w;
        // The new Gelsphere is centred on the world point under the cursor with radius 0. Its
        // radius then follows the mouse until the next click.
        readout(views, x, y, w);
        o->sphere->centre = {float(w.x), float(w.y), float(w.z)};
        o->sphere->radius = 0;
        update_gelsphere(*o->sphere);
        edit.object = int(scene.object_count) - 1;
        interaction |= SphereRadius;
        m_prev = {x, y};
        confine_to_pane();
        status_text(0, kSphereRadiusPrompt);
        status_text(1, "R: 0");
        status_text(2, " ");
        status_text(3, " ");
        // The current image is saved so that a cancel or a too-small radius can restore it without
        // a full redraw.
        renderer.save_image();
        return true;
    }
    case ToolModifyRadius:
    case ToolMoveObject: {
        if (edits_refused()) return true;
        // Move with the bounding cube shown moves the cube, and only when the click hits the
        // cube's body. Otherwise an object is picked.
        if (tool == ToolMoveObject && scene.show_bounding_cube) {
            if (!pick_cube_body(renderer, scene, views, x, y)) return true;
            edit.cube = scene.bounding_cube;
            interaction |= CubeMoving;
            m_prev = {x, y};
            confine_to_pane();
            status_text(0, kCubeMovePrompt);
            return true;
        }
        int hit = pick_object(renderer, scene, views, x, y);
        if (hit < 0) return true;
        SceneObject& o = scene.object(uint32_t(hit));
        if (tool == ToolModifyRadius && !o.sphere) return true;  // Gelspline radii: not yet
        edit.object = hit;
        m_prev = {x, y};
        confine_to_pane();
        if (tool == ToolModifyRadius) {
            // The starting radius or position is kept in edit so that a right click can restore
            // it.
            edit.radius = o.sphere->radius;
            interaction |= RadiusDragging;
            status_text(0, kSphereRadiusPrompt);
            status_text(1, format_number("R: %.0f", std::fabs(o.sphere->radius)));
            status_text(2, " ");
            status_text(3, " ");
        } else {
            edit.position = object_position(o);
            interaction |= ObjectMoving;
            status_text(0, kMovePrompt);
        }
        renderer.redraw(scene, views, draw_options(), false, true, false);
        return true;
    }
    case ToolAddToGroup: {
        if (edits_refused()) return true;
        int hit = pick_object(renderer, scene, views, x, y);
        if (hit >= 0) add_to_current_group(scene.object(uint32_t(hit)));
        return true;
    }
    case ToolMirror: {
        int hit = pick_object(renderer, scene, views, x, y);
        if (hit < 0) return true;
        // A left click mirrors to the left side; tool_right_click mirrors to the right.
        mirror_here(hit, false);
        return true;
    }
    default: return false;
    }
}

void Modeller::mirror_here(int index, bool right_side) {
    MirrorSide side = right_side ? MirrorSide::Right : MirrorSide::Left;
    // The mirror axes come from the axis lock. When mirror_object returns null, nothing is added
    // and the scene is not marked modified.
    MirrorAxes axes{axis_lock.x, axis_lock.y, axis_lock.z};
    SceneObject* copy = mirror_object(scene, scene.object(uint32_t(index)), side, axes, reporter);
    if (!copy) return;
    add_object_to_tree(*copy);
    scene.scene_modified = 1;
    redraw_all();
}

void Modeller::add_to_current_group(SceneObject& o) {
    // current_group is used only while it is still one of the scene's groups, so a pointer left by
    // a deleted group does nothing.
    Group* g = nullptr;
    for (auto& each : scene.groups)
        if (each.get() == current_group) g = each.get();
    if (!g) return;
    // An object that is already in the group is skipped without a message.
    for (const GroupMember& m : g->members)
        if (m.object == &o) return;  // a member already
    if (!add_to_group(scene, *g, o)) {
        reporter.show({"No hay suficiente memoria para añadir el objeto al grupo.\nLibere memoria y vuelva a intentarlo",
                       "Falta de memoria", Icon::Warning});
        return;
    }
    scene.scene_modified = 1;
    if (!tree) return;
    // A ghost entry is made for the member just appended, and the group's tree item is then
    // expanded to show it.
    add_ghost_entry(g->members.back());
    tree->expand(g->tree_item);
}

bool Modeller::tool_mouse_move(int x, int y) {
    // Gelspline creation, Gelspline radius editing and control point or corner drags handle the
    // move first and return their own result.
    if (interaction & SplineCreating) return spline_mouse_move(x, y);
    if (interaction & RadiusObjectChosen) return spline_radius_mouse_move(x, y);
    if (interaction & (PointMoving | CubeCornerMoving)) return point_mouse_move(x, y);
    const Pane& p = views.active_pane();
    platform::Point now{x, y};
    if (interaction & (SphereRadius | RadiusDragging)) {
        if (edit.object < 0) return false;
        GelsphereBody& b = *scene.object(uint32_t(edit.object)).sphere;
        // Only horizontal motion changes the radius, scaled by units_per_pixel. Moving right grows
        // it, and moving left shrinks it, possibly below zero. Returning true keeps the status
        // readout on the radius.
        b.radius += float((x - m_prev.x) * units_per_pixel(p));
        update_dragged_sphere(b);
        status_text(1, format_number("R: %.0f", std::fabs(b.radius)));
        renderer.overlay_refresh(scene, views, draw_options(), false, 0);
        return true;
    }
    if (interaction & ObjectMoving) {
        if (edit.object < 0) return false;
        translate_object(scene.object(uint32_t(edit.object)), move_step(p, views.current, axis_lock, m_prev, now));
        renderer.overlay_refresh(scene, views, draw_options(), false, 0);
        return false;  // the readout still follows the mouse
    }
    if (interaction & CubeMoving) {
        SVec d = move_step(p, views.current, axis_lock, m_prev, now);
        // The cube is translated as a whole, unlike the corner drag, which reshapes it.
        for (SVec& c : scene.bounding_cube) c = add(c, d);
        redraw_all();
        return false;
    }
    return false;
}

bool Modeller::tool_right_click(int x, int y) {
    if (spline_right_click() || point_right_click() || spline_radius_right_click()) return true;
    // A right click ends the AddToGroup mode and goes back to the tool saved when that mode began.
    if (tool == ToolAddToGroup && !interaction) {
        tool = saved_tool;
        press_tool_button(tool, true);
        set_tool_cursor();
        status_text(0, " ");
        return true;
    }
    if (tool == ToolMirror && !interaction && views.active_pane().drawing.contains(x, y)) {
        int hit = pick_object(renderer, scene, views, x, y);
        if (hit >= 0) mirror_here(hit, true);
        return true;
    }
    // An object's popup, never while a mesh exists.
    if (!interaction && views.active_pane().drawing.contains(x, y) && !scene.mesh_exists) {
        // A miss returns false so that the click can still act elsewhere.
        int hit = pick_object(renderer, scene, views, x, y);
        if (hit < 0) return false;
        open_object_popup(scene.object(uint32_t(hit)), false, view_window->client_to_screen({x, y}));
        return true;
    }
    if (interaction & SphereRadius) {
        interaction &= ~SphereRadius;
        release_pane();
        abandon_object(scene);
        // Unlike the too-small case on a left click, cancelling gives the object number back.
        if (scene.last_object_number) --scene.last_object_number;
        edit.object = -1;
        status_text(0, "Pulse en la vista activa para crear el nuevo objeto Gelsphere.");
        renderer.restore_image();
        present();
        return true;
    }
    if (interaction & RadiusDragging) {
        interaction &= ~RadiusDragging;
        release_pane();
        GelsphereBody& b = *scene.object(uint32_t(edit.object)).sphere;
        b.radius = edit.radius;
        update_gelsphere(b);
        edit.object = -1;
        status_text(0, "Seleccione el objeto para modificar su radio.");
        redraw_all();
        return true;
    }
    if (interaction & ObjectMoving) {
        interaction &= ~ObjectMoving;
        release_pane();
        SceneObject& o = scene.object(uint32_t(edit.object));
        // Cancelling moves the object by the saved position minus the current one, which undoes
        // every step at once. Example: saved (0,0,0) and now (5,-2,0) give a translation of
        // (-5,2,0).
        translate_object(o, sub(edit.position, object_position(o)));
        edit.object = -1;
        status_text(0, "Seleccione el objeto que desea mover.");
        redraw_all();
        return true;
    }
    if (interaction & CubeMoving) {
        interaction &= ~CubeMoving;
        release_pane();
        // The whole cube is restored from the copy taken when the drag began.
        scene.bounding_cube = edit.cube;
        redraw_all();
        return true;
    }
    return false;
}

}  // namespace gelvo::ui
