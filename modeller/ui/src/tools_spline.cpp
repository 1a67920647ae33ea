// Creating a Gelspline: control points placed with clicks (a rubber band
// follows the mouse), a double click ends the placing, then one radius per
// control point is dragged and fixed with a click.
#include <cmath>
#include <cstdio>
#include <new>

#include "gelvo/field.h"
#include "gelvo/ui/ids.h"
#include "gelvo/ui/picking.h"
#include "modeller_internal.h"
#include "platform/desktop.h"

namespace gelvo::ui {
namespace {

const Message kSplineMemory{
    "No hay suficiente memoria para crear el nuevo objeto Gelspline.\nLibere memoria y vuelva a intentarlo.",
    "Falta de memoria", Icon::Warning};
const Message kSamplingMemory{
    "No hay suficiente memoria para crear el nuevo objeto 'gelspline'\nLibere memoria y vuelva a intentarlo.",
    "Falta de memoria", Icon::Warning};

// Converts the readout's world point under the cursor into float coordinates.
gelvo::Vec3 world_at(const Views& views, int x, int y) {
    Vec3 w;
    readout(views, x, y, w);
    return {float(w.x), float(w.y), float(w.z)};
}

// Sample holding the radius of the last control point.
uint32_t last_control_sample(const GelsplineBody& b) {
    // With n control points and s samples per segment this gives (n-1)*s+2. For 4 points and s = 8
    // it is 26.
    return (b.control_point_count() - 1) * b.samples_per_segment + 2;
}

}  // namespace

bool Modeller::spline_left_click(int x, int y) {
    const Pane& p = views.active_pane();
    // The first click starts a new Gelspline with one control point at the cursor. If the object
    // or the point cannot be allocated, a created object is abandoned and nothing is kept.
    if (!(interaction & SplineCreating)) {
        if (tool != ToolCreateGelspline || interaction || !p.drawing.contains(x, y)) return false;
        if (edits_refused()) return true;
        SceneObject* o = begin_object(scene, kGelspline);
        if (!o || !try_push_point(*o->spline, world_at(views, x, y))) {
            if (o) abandon_object(scene);
            reporter.show(kSplineMemory);
            return true;
        }
        edit.object = int(scene.object_count) - 1;
        // The rubber band starts at the first point; spline_mouse_move moves its far end.
        edit.rubber = o->spline->control_points[0].position;
        interaction |= SplineCreating;
        m_prev = {x, y};
        confine_to_pane();
        status_text(0, "Desplace el cursor y pulse el botón izquierdo del ratón para colocar el nuevo punto de control.");
        renderer.redraw(scene, views, draw_options(), false, true, true);
        return true;
    }
    // Later clicks act on the spare object being built. While placing, each click adds a control
    // point at the cursor, and a failed push drops the whole Gelspline.
    GelsplineBody& b = *scene.spare().spline;
    m_prev = {x, y};
    if (!b.setting_radii) {
        edit.rubber = world_at(views, x, y);
        if (!try_push_point(b, edit.rubber)) {
            drop_new_spline("");
            reporter.show(kSplineMemory);
        }
        renderer.overlay_refresh(scene, views, draw_options(), false, 1);
        return true;
    }
    SplineSample& s = b.samples[b.current_sample];
    // In the radius stage the click fixes the current radius as a magnitude. Past the first
    // control point (sample 3), a radius under 1.5 takes the previous one instead: fixing 10, then
    // dragging to 0.8, gives 10 again.
    s.radius = std::fabs(s.radius);
    if (b.current_sample > 3 && s.radius < 1.5f) s.radius = b.last_radius;
    b.last_radius = s.radius;
    build_rings(b);
    uint32_t last = last_control_sample(b);
    if (b.current_sample < last) {
        // The next control point's sample lies samples_per_segment further on, clamped to the
        // last. With 4 points and 8 per segment, radii are set at 3, 11, 19, and then min(27, 26)
        // = 26.
        b.current_sample = std::min(b.current_sample + b.samples_per_segment, last);
        status_text(1, format_number("R: %.0f", std::fabs(b.samples[b.current_sample].radius)));
        renderer.overlay_refresh(scene, views, draw_options(), false, 1);
        return true;
    }
    // The last control point: the Gelspline is complete.
    release_pane();
    interaction &= ~SplineCreating;
    rebuild_spline(b);
    b.setting_radii = 0;
    b.complete = 1;
    // The object is taken before finish_object and is added to the tree only when finishing
    // succeeds.
    SceneObject& made = scene.spare();
    edit.object = -1;
    status_text(0, " ");
    if (!finish_object(scene)) {
        reporter.show(kSplineMemory);
    } else {
        add_object_to_tree(made);
    }
    redraw_all();
    return true;
}

void Modeller::tool_double_click(int x, int y) {
    // Only the placing of Gelspline points takes double clicks; elsewhere the
    // button-up that follows is an ordinary click.
    if (!(interaction & SplineCreating)) return;
    GelsplineBody& b = *scene.spare().spline;
    if (b.setting_radii) return;
    // skip_up marks the button-up of this double click so that it is not treated as a click
    // placing another point.
    edit.skip_up = true;
    m_prev = {x, y};  // radii are dragged from here
    // With fewer than 3 points the placing goes on, with a warning and a beep.
    if (b.control_point_count() < 3) {
        status_text(0, "Son necesarios 3 puntos de control como mínimo para crear un objeto 'gelspline'.");
        platform::beep();
        return;
    }
    // If the sample arrays cannot be allocated, the Gelspline is dropped.
    if (!allocate_spline_arrays(b)) {
        drop_new_spline("");
        reporter.show(kSamplingMemory);
        return;
    }
    sample_curve(b);
    // All radii start at zero. They are then set one control point at a time, starting at sample 3
    // with a fallback radius of 1.0.
    for (SplineSample& smp : b.samples) smp.radius = 0;
    // The end caps are made at the end: until then they sit on the first point.
    for (uint32_t i = 0; i < 3; ++i) b.samples[i].centre = b.samples[3].centre;
    // Only the samples up to the last control point are counted for now. With 4 points and 8 per
    // segment that is 27.
    b.sample_count = last_control_sample(b) + 1;
    b.current_sample = 3;
    b.last_radius = 1.0f;
    b.setting_radii = 1;
    status_text(0, "Desplace el cursor para ajustar el radio. Clic-izquierdo para pasar al siguiente punto de control.");
    status_text(1, "R: 0.0");
    status_text(2, " ");
    status_text(3, " ");
    renderer.overlay_refresh(scene, views, draw_options(), false, 1);
}

bool Modeller::spline_mouse_move(int x, int y) {
    if (!(interaction & SplineCreating)) return false;
    GelsplineBody& b = *scene.spare().spline;
    if (!b.setting_radii) {
        edit.rubber = world_at(views, x, y);
        renderer.overlay_refresh(scene, views, draw_options(), false, 1);
        return false;  // the readout shows the rubber band's end
    }
    // In the radius stage, mouse motion drags the current sample's radius.
    drag_spline_radius(b, x);
    return true;
}

void Modeller::drop_new_spline(const char* status) {
    interaction &= ~SplineCreating;
    release_pane();
    abandon_object(scene);
    // The abandoned object's number is given back.
    if (scene.last_object_number) --scene.last_object_number;
    edit.object = -1;
    // An empty status leaves the status line as it is; the memory-failure paths rely on this.
    if (*status) status_text(0, status);
    redraw_all();
}

bool Modeller::spline_right_click() {
    if (!(interaction & SplineCreating)) return false;
    drop_new_spline("Pulse sobre la vista activa para crear el nuevo objeto Gelspline.");
    return true;
}

// ---- ModifyRadius on a Gelspline ---------------------------------------------------------

bool Modeller::spline_radius_left_click(int x, int y) {
    const Pane& p = views.active_pane();
    if (tool != ToolModifyRadius) return false;
    // ModifyRadius on a Gelspline works in three clicks: the first picks the object, the second
    // picks a radius point and starts the drag, and the third fixes the radius as a magnitude and
    // rebuilds the body.
    if (interaction & RadiusObjectChosen) {
        GelsplineBody& b = *scene.object(uint32_t(edit.object)).spline;
        if (interaction & RadiusDragging) {
            interaction &= ~RadiusDragging;
            release_pane();
            SplineSample& s = b.samples[b.current_sample];
            s.radius = std::fabs(s.radius);
            rebuild_spline(b);
            scene.scene_modified = 1;
            status_text(0, " ");
            redraw_all();
            return true;
        }
        if (!p.drawing.contains(x, y)) return true;
        int sample = pick_radius_point(renderer, b, views, x, y);
        if (sample < 0) return true;
        b.current_sample = uint32_t(sample);
        // The radius before the drag is kept so that a right click can restore it.
        edit.radius = b.samples[uint32_t(sample)].radius;
        interaction |= RadiusDragging;
        m_prev = {x, y};
        confine_to_pane();
        status_text(0, "Desplace el cursor para ajustar el radio del objeto. Clic-derecho para cancelar.");
        status_text(1, format_number("R: %.0f", std::fabs(edit.radius)));
        status_text(2, " ");
        status_text(3, " ");
        renderer.redraw(scene, views, draw_options(), false, true, true);
        return true;
    }
    // Clicks in other states, outside the drawing, or on a Gelsphere return false, so
    // tool_left_click can run the plain radius drag.
    if (interaction || !p.drawing.contains(x, y)) return false;
    if (edits_refused()) return true;
    int hit = pick_object(renderer, scene, views, x, y);
    if (hit < 0 || !scene.object(uint32_t(hit)).spline) return false;  // Gelspheres: the plain radius drag
    edit.object = hit;
    interaction |= RadiusObjectChosen;
    status_text(0, "Clic-izquierdo para seleccionar el punto de control a modificar. Clic-derecho para cancelar");
    redraw_all();
    return true;
}

// The current sample's radius follows horizontal mouse motion.
void Modeller::drag_spline_radius(GelsplineBody& b, int x) {
    // Horizontal motion scaled by units_per_pixel is added to the radius. Only the rings are
    // rebuilt during the drag; the full rebuild waits for the commit or the cancel.
    SplineSample& s = b.samples[b.current_sample];
    s.radius += float((x - m_prev.x) * units_per_pixel(views.active_pane()));
    build_rings(b);
    status_text(1, format_number("R: %.0f", std::fabs(s.radius)));
    renderer.overlay_refresh(scene, views, draw_options(), false, 1);
}

bool Modeller::spline_radius_mouse_move(int x, int) {
    if (!(interaction & RadiusDragging)) return false;
    GelsplineBody& b = *scene.object(uint32_t(edit.object)).spline;
    drag_spline_radius(b, x);
    return true;
}

bool Modeller::spline_radius_right_click() {
    if (!(interaction & RadiusObjectChosen)) return false;
    if (interaction & RadiusDragging) {
        interaction &= ~RadiusDragging;
        release_pane();
        GelsplineBody& b = *scene.object(uint32_t(edit.object)).spline;
        b.samples[b.current_sample].radius = edit.radius;
        rebuild_spline(b);
    } else {
        interaction &= ~RadiusObjectChosen;
        edit.object = -1;
    }
    status_text(0, "Seleccione el objeto para modificar su radio.");
    redraw_all();
    return true;
}

// A bad_alloc from push_back becomes false, so callers can report the memory shortage and drop the
// object.
bool Modeller::try_push_point(GelsplineBody& b, gelvo::Vec3 p) {
    try {
        b.control_points.push_back({p});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace gelvo::ui
