/*
 * Keeps four view panes whose camera settings hold a zoom extent, a rotation and a pan for each
 * orientation, and turns them into orthographic projections and mouse edits. layout splits the
 * client rectangle into quadrants, swaps the active pane with the full-size rectangles when
 * maximised, and update_aspect sets each pane's aspect, which projection_of and units_per_pixel
 * share. set_projection caches only the active pane's projection in Views::current, which readout
 * uses. The zoom, pan, rotate and centre_pane helpers do not call it, so callers must call it
 * after they edit the active pane. Rotating moves a fixed view into the User orientation, and
 * begin_rotate and cancel_rotate bracket a drag that may be undone.
 */
#include "gelvo/ui/views.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace gelvo::ui {
namespace {

// Indexed by orientation number. orientation_info clamps the index, but select_orientation indexes
// this table directly.
const OrientationInfo kInfo[kOrientationCount] = {
    {"Front", 0, 0, {true, true, false}},   {"Back", 0, 180, {true, true, false}},
    {"Right", 0, -90, {false, true, true}}, {"Left", 0, 90, {false, true, true}},
    {"Top", 90, 0, {true, false, true}},    {"Bottom", -90, 0, {true, false, true}},
    {"User", 45, 45, {true, true, true}},
};

// Copies at most 9 characters and always terminates, so a longer name is cut rather than
// overflowing.
void set_label(char (&dst)[10], const char* src) {
    std::strncpy(dst, src, sizeof dst - 1);
    dst[sizeof dst - 1] = 0;
}

// The product is identity * Rx * Ry, and a zero angle skips its factor. The z angle is never used.
Mat4 rotation_of(const gelvo::Vec3& angles) {
    Mat4 m = Mat4::identity();
    if (angles.x != 0) m = m * rotation(angles.x, {1, 0, 0});
    if (angles.y != 0) m = m * rotation(angles.y, {0, 1, 0});
    return m;
}

// An angle step in pixels: a jump of more than a turn is a glitch, not a drag.
double rotate_step(int d) { return (d > 360 || d < -360) ? 0 : d; }

// Any result of a full turn or more, either way, becomes 0. For example, 350 + 15 gives 0, not 5.
float wrap_angle(float a) { return (a >= 360 || a <= -360) ? 0 : a; }

}  // namespace

// The visible span along the longer side is 2 * extent * aspect, the same span projection_of uses.
// For example, extent 10, aspect 2 and width 400 give 0.1 units per pixel. Using max with 1 keeps
// an empty pane from dividing by zero.
double units_per_pixel(const Pane& p) {
    int len = p.wide ? p.drawing.width() : p.drawing.height();
    return 2.0 * p.cam().extent[p.cam().orientation] * p.aspect / std::max(len, 1);
}

// An index below range gives Front and one above range gives the last entry.
const OrientationInfo& orientation_info(int o) { return kInfo[std::clamp(o, 0, kOrientationCount - 1)]; }

// Starts from its own default settings so no pane ever holds a null settings pointer before bind.
Views::Views() {
    for (int i = 0; i < 4; ++i) {
        own_settings[i] = default_view(i);
        panes[i].settings = &own_settings[i];
        compute_tripod(panes[i]);
    }
}

// The panes now point into the caller's array, which must outlive this Views. Tripods and the
// cached projection are rebuilt from it.
void Views::bind(std::array<ViewSettings, 4>& settings) {
    for (int i = 0; i < 4; ++i) {
        panes[i].settings = &settings[i];
        compute_tripod(panes[i]);
    }
    set_projection(*this);
}

// The aspect is always at least 1, the longer side over the shorter. A square pane gives wide
// false and aspect 1, and an empty pane also falls back to 1.
void update_aspect(Pane& p) {
    double w = p.drawing.width(), h = p.drawing.height();
    p.wide = h < w;
    if (w <= 0 || h <= 0)
        p.aspect = 1.0;
    else
        p.aspect = p.wide ? w / h : h / w;
}

// Leaves 1 pixel at the top left and 3 at the bottom right, and splits at the midpoint with a
// 2-pixel gap between quadrants. Each quadrant gives a frame, an inner rectangle inset by 1 and a
// drawing rectangle inset by 2.
void layout(Views& v, Rect c) {
    Rect full{c.left + 1, c.top + 1, c.right - 3, c.bottom - 3};
    int mx = full.left + full.width() / 2, my = full.top + full.height() / 2;
    Rect quads[4] = {{full.left, full.top, mx, my},
                     {mx + 2, full.top, full.right, my},
                     {full.left, my + 2, mx, full.bottom},
                     {mx + 2, my + 2, full.right, full.bottom}};
    v.full_outer = full;
    v.full_inner = full.inset(1);
    v.full_drawing = full.inset(2);
    for (int i = 0; i < 4; ++i) {
        Pane& p = v.panes[i];
        p.outer = quads[i];
        p.inner = quads[i].inset(1);
        p.drawing = quads[i].inset(2);
        // The full rectangles are rebuilt just above, so when maximised the active pane takes them
        // and the quadrant is parked in full_*, where toggle_maximise swaps it back.
        if (v.maximised && i == v.active) {
            std::swap(p.outer, v.full_outer);
            std::swap(p.inner, v.full_inner);
            std::swap(p.drawing, v.full_drawing);
        }
        update_aspect(p);
    }
    // The active pane's drawing size may have changed, so the cached projection must be rebuilt.
    set_projection(v);
}

// Rotates three 20-unit axis vectors by the current orientation's angles. Pan and zoom play no
// part.
void compute_tripod(Pane& p) {
    Mat4 r = rotation_of(cur_angles(p.cam()));
    const Vec3 axes[3] = {{20, 0, 0}, {0, 20, 0}, {0, 0, 20}};
    for (int i = 0; i < 3; ++i) p.tripod[i] = transform(r, axes[i]);
}

Projection projection_of(const Pane& p) { return projection_of(p, DepthPlanes{}); }

// The half-size is z across the shorter axis and z * a across the longer one, so a unit spans the
// same number of pixels both ways. Drawing rectangles are inclusive, hence the + 1 in the viewport
// size.
Projection projection_of(const Pane& p, DepthPlanes planes) {
    const ViewSettings& c = p.cam();
    double z = c.extent[c.orientation], a = p.aspect;
    const double n = planes.near_plane, f = planes.far_plane;
    Projection pr;
    if (p.wide)
        pr.projection = ortho(-z * a, z * a, -z, z, n, f);
    else
        pr.projection = ortho(-z, z, -z * a, z * a, n, f);
    const gelvo::Vec3& pan = c.pan[c.orientation];
    pr.modelview = rotation_of(c.rotation[c.orientation]) * translation({pan.x, pan.y, pan.z});
    pr.viewport_w = p.drawing.width() + 1;
    pr.viewport_h = p.drawing.height() + 1;
    return pr;
}

// Only the active pane is cached. Other panes build their projection when it is needed.
void set_projection(Views& v) { v.current = projection_of(v.active_pane()); }

// Window coordinates count from the viewport's bottom left, and a depth in [0, 1] maps to NDC [-1,
// 1]. A singular matrix gives the zero vector.
Vec3 unproject(const Projection& pr, double wx, double wy, double depth) {
    Mat4 inv;
    if (!invert(pr.projection * pr.modelview, inv)) return {};
    Vec3 ndc{2.0 * wx / pr.viewport_w - 1.0, 2.0 * wy / pr.viewport_h - 1.0, 2.0 * depth - 1.0};
    return transform(inv, ndc);
}

// The inverse of unproject, ignoring any viewport offset. For example, NDC x 0 lands at viewport_w
// / 2.
Vec3 project(const Projection& pr, Vec3 world) {
    Vec3 n = transform(pr.projection * pr.modelview, world);
    return {(n.x + 1.0) * pr.viewport_w / 2.0, (n.y + 1.0) * pr.viewport_h / 2.0, (n.z + 1.0) / 2.0};
}

// Three points 10 pixels apart at mid depth give the world directions of screen right (u) and
// screen up (v). Under an orthographic projection these do not depend on the pan.
void screen_directions(const Projection& pr, Vec3& u, Vec3& v) {
    Vec3 a = unproject(pr, 4, 4, 0.5), b = unproject(pr, 14, 4, 0.5), c = unproject(pr, 4, 14, 0.5);
    u = normalised(b - a);
    v = normalised(c - a);
}

// Screen rows grow downward, so y is flipped against the drawing rectangle's bottom. A point
// outside the rectangle returns false and leaves out untouched.
bool readout(const Views& v, int x, int y, Vec3& out) {
    const Rect& d = v.active_pane().drawing;
    if (!d.contains(x, y)) return false;
    out = unproject(v.current, x - d.left + 1, d.bottom - y + 1, 0.5);
    return true;
}

// pane and o must be in range, since neither is checked. The cached projection is rebuilt for the
// active pane even when another pane changed.
AxisLock select_orientation(Views& v, int pane, int o) {
    Pane& p = v.panes[pane];
    p.cam().orientation = o;
    set_label(p.cam().label, kInfo[o].name);
    compute_tripod(p);
    set_projection(v);
    return kInfo[o].lock;
}

// Returns true only when a different pane becomes active. A click in the active pane, a frame or a
// gap returns false.
bool activate_pane_at(Views& v, int x, int y) {
    for (int i = 0; i < 4; ++i) {
        if (!v.panes[i].drawing.contains(x, y)) continue;
        if (i == v.active) return false;
        v.active = i;
        set_projection(v);
        return true;
    }
    return false;
}

// Swaps the active pane's rectangles with the full ones. layout redoes this swap from the flag, so
// the flag must flip in step with the swap.
void toggle_maximise(Views& v) {
    Pane& p = v.active_pane();
    std::swap(p.outer, v.full_outer);
    std::swap(p.inner, v.full_inner);
    std::swap(p.drawing, v.full_drawing);
    update_aspect(p);
    set_projection(v);
    v.maximised = !v.maximised;
}

// Shrinks the extent by 40 pixels' worth of view. For example, width 400 and z 10 give 9. A pane
// under 40 pixels wide can drive z to zero or below, which the kMinZoom floor catches.
void zoom_in(Pane& p) {
    float& z = cur_zoom(p.cam());
    z = z - 40.0f * z / std::max(p.drawing.width(), 1);
    if (z < kMinZoom) z = kMinZoom;
}

// For example, width 400 and z 10 give 11, capped at kMaxZoom.
void zoom_out(Pane& p) {
    float& z = cur_zoom(p.cam());
    z = z + 40.0f * z / std::max(p.drawing.width(), 1);
    if (z > kMaxZoom) z = kMaxZoom;
}

// dy is negated because screen y grows downward. Each fixed orientation maps screen right and up
// onto its own pan components and signs. User uses this pane's own projection, not Views::current,
// so it also works for an inactive pane.
void pan_by(Pane& p, int prev_x, int prev_y, int x, int y) {
    double s = units_per_pixel(p);
    float dx = static_cast<float>((x - prev_x) * s), dy = static_cast<float>((prev_y - y) * s);
    gelvo::Vec3& pan = cur_pan(p.cam());
    switch (p.cam().orientation) {
    case kFront: pan.x += dx, pan.y += dy; break;
    case kBack: pan.x -= dx, pan.y += dy; break;
    case kRight: pan.z -= dx, pan.y += dy; break;
    case kLeft: pan.z += dx, pan.y += dy; break;
    case kTop: pan.x += dx, pan.z -= dy; break;
    case kBottom: pan.x += dx, pan.z += dy; break;
    default: {
        Vec3 u, v;
        screen_directions(projection_of(p), u, v);
        Vec3 d = u * dx + v * dy;
        pan.x += static_cast<float>(d.x), pan.y += static_cast<float>(d.y), pan.z += static_cast<float>(d.z);
    }
    }
}

// Corners are put in order first. The pan runs before z changes because pan_by reads the old
// extent through units_per_pixel. For example, a 100-pixel-wide region in a 400-pixel pane at z 10
// gives z 2.5.
void zoom_to_region(Pane& p, Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    float& z = cur_zoom(p.cam());
    double W = std::max(p.drawing.width(), 1), H = std::max(p.drawing.height(), 1);
    double rx = r.width() * z / W, ry = r.height() * z / H;
    pan_by(p, (r.left + r.right) / 2, (r.top + r.bottom) / 2, (p.drawing.left + p.drawing.right) / 2,
           (p.drawing.top + p.drawing.bottom) / 2);
    z = static_cast<float>(std::max(rx > ry ? rx : ry, double(kMinZoom)));
}

// Records the orientation, label and current orientation's zoom, angles and pan, for
// cancel_rotate.
RotateMemo begin_rotate(const Pane& p) {
    RotateMemo m;
    const ViewSettings& c = p.cam();
    m.orientation = static_cast<int>(c.orientation);
    std::memcpy(m.name, c.label, sizeof m.name);
    m.zoom = c.extent[c.orientation];
    m.angles = c.rotation[c.orientation];
    m.pan = c.pan[c.orientation];
    return m;
}

// The first drag from a fixed orientation copies that orientation's view into the User slot, so
// the fixed view's own settings stay untouched. There is one degree per pixel: horizontal motion
// turns about y and vertical motion about x.
void rotate_by(Pane& p, int prev_x, int prev_y, int x, int y) {
    ViewSettings& c = p.cam();
    if (c.orientation != kUser) {
        c.rotation[kUser] = c.rotation[c.orientation];
        c.pan[kUser] = c.pan[c.orientation];
        c.extent[kUser] = c.extent[c.orientation];
        c.orientation = kUser;
        set_label(c.label, "User");
    }
    gelvo::Vec3& a = c.rotation[kUser];
    a.y = wrap_angle(a.y + static_cast<float>(rotate_step(prev_x - x)));
    a.x = wrap_angle(a.x + static_cast<float>(rotate_step(prev_y - y)));
    compute_tripod(p);
}

// The memo's zoom and angles go back into the User slot, even when the drag began in a fixed
// orientation.
void cancel_rotate(Pane& p, const RotateMemo& m) {
    ViewSettings& c = p.cam();
    c.orientation = m.orientation;
    std::memcpy(c.label, m.name, sizeof c.label);
    c.extent[kUser] = m.zoom;
    c.rotation[kUser] = m.angles;
    compute_tripod(p);
}

namespace {

// The box holds min/max pairs for x, y and z, as the corner loop reads them. Only the in-screen
// part of the move to minus the centre is applied, so the depth pan stays put. The extent is half
// the wider on-screen span of the eight corners, with no margin.
void centre_user(Pane& p, const SceneBox& box) {
    const float* b = box.v;
    Vec3 centre{(b[0] + b[1]) / 2.0, (b[2] + b[3]) / 2.0, (b[4] + b[5]) / 2.0};
    Vec3 u, v;
    screen_directions(projection_of(p), u, v);
    // Move the pan within the screen plane only, so the centre lands in the middle.
    gelvo::Vec3& pan = cur_pan(p.cam());
    Vec3 d = centre * -1.0 - Vec3{pan.x, pan.y, pan.z};
    Vec3 step = u * dot(u, d) + v * dot(v, d);
    pan.x += static_cast<float>(step.x), pan.y += static_cast<float>(step.y), pan.z += static_cast<float>(step.z);
    // Extents of the rotated box across and up the screen.
    Mat4 r = rotation_of(cur_angles(p.cam()));
    double lo_x = 1e300, hi_x = -1e300, lo_y = 1e300, hi_y = -1e300;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the maximum or minimum of x, y and z, so i from 0 to 7 covers
        // all eight corners.
        Vec3 corner{b[(i & 1) ? 1 : 0], b[(i & 2) ? 3 : 2], b[(i & 4) ? 5 : 4]};
        Vec3 e = transform(r, corner);
        lo_x = std::min(lo_x, e.x), hi_x = std::max(hi_x, e.x);
        lo_y = std::min(lo_y, e.y), hi_y = std::max(hi_y, e.y);
    }
    cur_zoom(p.cam()) = static_cast<float>(std::max(hi_x - lo_x, hi_y - lo_y) / 2.0);
}

}  // namespace

// Fixed orientations set the two in-screen pan components to minus the box centre and add a 5%
// margin. For example, a 20 by 10 box gives 10.5.
void centre_pane(Pane& p, const SceneBox& box) {
    const float* b = box.v;
    gelvo::Vec3& pan = cur_pan(p.cam());
    double w = 0, h = 0;
    switch (p.cam().orientation) {
    case kFront:
    case kBack:
        pan.x = -(b[0] + b[1]) / 2, pan.y = -(b[2] + b[3]) / 2;
        w = std::fabs(b[1] - b[0]), h = std::fabs(b[3] - b[2]);
        break;
    case kRight:
    case kLeft:
        pan.z = -(b[4] + b[5]) / 2, pan.y = -(b[2] + b[3]) / 2;
        w = std::fabs(b[5] - b[4]), h = std::fabs(b[3] - b[2]);
        break;
    case kTop:
    case kBottom:
        pan.x = -(b[0] + b[1]) / 2, pan.z = -(b[4] + b[5]) / 2;
        w = std::fabs(b[1] - b[0]), h = std::fabs(b[5] - b[4]);
        break;
    default: centre_user(p, box); return;
    }
    double z = std::max(w / 2, h / 2);
    cur_zoom(p.cam()) = static_cast<float>(z + 0.05 * z);
}

// Edits the pans and extents of the drawn panes, then rebuilds the cached projection.
void centre_all(Views& v, const SceneBox& box) {
    for (int i = v.first_drawn(); i < v.end_drawn(); ++i) centre_pane(v.panes[i], box);
    set_projection(v);
}

}  // namespace gelvo::ui
