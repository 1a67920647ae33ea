// The four panes of the view window and their cameras: layout, projection,
// orientations, activation, maximising and the navigation operations (zoom,
// pan, rotate, zoom to region, centring). Pure arithmetic: no GL, no windows.
#pragma once

#include <array>
#include <string>

#include "gelvo/scene.h"
#include "gelvo/ui/geometry.h"

namespace gelvo::ui {

constexpr float kDefaultZoom = 2500.0f;
constexpr float kMinZoom = 2.0f;
constexpr float kMaxZoom = 50000000.0f;
constexpr double kDepthRange = 50000000.0;

struct AxisLock {
    bool x = true, y = true, z = false;
    bool operator==(const AxisLock&) const = default;
};

struct OrientationInfo {
    const char* name;
    float angle_x, angle_y;
    AxisLock lock;
};
const OrientationInfo& orientation_info(int orientation);

// The camera of a pane is the scene's ViewSettings record (saved with it):
// per orientation pan, rotation and extent (the zoom).
inline float& cur_zoom(ViewSettings& c) { return c.extent[c.orientation]; }
inline gelvo::Vec3& cur_pan(ViewSettings& c) { return c.pan[c.orientation]; }
inline gelvo::Vec3& cur_angles(ViewSettings& c) { return c.rotation[c.orientation]; }

struct Pane {
    ViewSettings* settings = nullptr;  // the scene's record, or the Views' own
    ViewSettings& cam() { return *settings; }
    const ViewSettings& cam() const { return *settings; }
    Rect outer, inner, drawing;
    double aspect = 1.0;
    bool wide = false;
    Vec3 tripod[3];  // world axes, 20 units long, in eye coordinates
};

// The matrices and viewport of a pane, kept for unprojection and picking.
struct Projection {
    Mat4 projection = Mat4::identity();
    Mat4 modelview = Mat4::identity();
    int viewport_w = 1, viewport_h = 1;
};

// Scene box as min/duz pairs: min x, duz x, min y, duz y, min z, duz z.
struct SceneBox {
    float v[6] = {-2500, 2500, -2500, 2500, -2500, 2500};
};

// Not copyable: panes point into the bound settings.
struct Views {
    std::array<Pane, 4> panes;
    std::array<ViewSettings, 4> own_settings;
    int active = 0;
    bool maximised = false;
    Rect full_outer, full_inner, full_drawing;
    Projection current;  // of the active pane

    Views();
    Views(const Views&) = delete;
    Views& operator=(const Views&) = delete;
    // Makes the panes use the scene's view records.
    void bind(std::array<ViewSettings, 4>& settings);
    Pane& active_pane() { return panes[active]; }
    const Pane& active_pane() const { return panes[active]; }
    int panes_drawn() const { return maximised ? 1 : 4; }
    // Index of the first pane of the drawing loop and one past its last.
    int first_drawn() const { return maximised ? active : 0; }
    int end_drawn() const { return maximised ? active + 1 : 4; }
};

// Panes laid out in a client rectangle of the view window.
void layout(Views& v, Rect client);
void update_aspect(Pane& p);
void compute_tripod(Pane& p);

Projection projection_of(const Pane& p);

// Near and far planes of a pane's drawing (eye-space distances, as for an
// orthographic projection). The stored projection keeps ±kDepthRange; the
// drawing fits its planes around what is drawn, so that a depth buffer of 24
// bits resolves the scene instead of a hundred million units.
struct DepthPlanes {
    double near_plane = -kDepthRange, far_plane = kDepthRange;
};
Projection projection_of(const Pane& p, DepthPlanes planes);
// World units of one pixel of mouse motion in a pane (drags, radii).
double units_per_pixel(const Pane& p);
void set_projection(Views& v);  // of the active pane, stored in v.current
// Window coordinates with the origin at the bottom left of the viewport.
Vec3 unproject(const Projection& pr, double wx, double wy, double depth);
Vec3 project(const Projection& pr, Vec3 world);
// World directions of one pixel right and one pixel up.
void screen_directions(const Projection& pr, Vec3& u, Vec3& v);
// World point under a view-window point at depth 0.5, by the stored matrices
// of the active pane. False when the point is outside its drawing rectangle.
bool readout(const Views& v, int x, int y, Vec3& out);

// Selects an orientation in a pane; returns the axis lock that goes with it.
AxisLock select_orientation(Views& v, int pane, int orientation);
// Activates the pane under a point; false when the point is in none or in the
// active pane already.
bool activate_pane_at(Views& v, int x, int y);
void toggle_maximise(Views& v);

void zoom_in(Pane& p);
void zoom_out(Pane& p);
void pan_by(Pane& p, int prev_x, int prev_y, int x, int y);
void zoom_to_region(Pane& p, Rect region);

// Values saved when a rotate drag starts, for cancelling it.
struct RotateMemo {
    int orientation = 0;
    char name[10] = "";
    float zoom = 0;
    gelvo::Vec3 angles, pan;
};
RotateMemo begin_rotate(const Pane& p);
void rotate_by(Pane& p, int prev_x, int prev_y, int x, int y);
void cancel_rotate(Pane& p, const RotateMemo& m);

// The objects' boxes grown by 1.0, or -2500..2500 on every axis when empty.
SceneBox scene_box(const Scene& scene);
// Planes around a world box (min/duz pairs) and the plane through the pane's
// centre of interest, where new points are placed, with a margin; never
// beyond ±kDepthRange, so nothing the full range would show is cut off.
DepthPlanes fitted_depth(const Pane& p, const SceneBox& drawn);
// Moves every object so that the scene box is centred on the origin.
void recentre_scene(Scene& scene);

void centre_pane(Pane& p, const SceneBox& box);
// Centres every drawn pane (only the active one while maximised).
void centre_all(Views& v, const SceneBox& box);

}  // namespace gelvo::ui
