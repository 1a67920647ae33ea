// What lies under the mouse in the active pane, by re-rendering the
// candidates in OpenGL selection mode through a small pick window: the
// nearest hit wins, and among equally near ones the one drawn last.
#pragma once

#include "gelvo/scene.h"
#include "gelvo/ui/scene_renderer.h"
#include "gelvo/ui/views.h"

namespace gelvo::ui {

// Index of the object under view-window point (x, y), or -1.
int pick_object(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y);
// Index of a Gelspline only, or -1.
int pick_gelspline(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y);
// Index of a control point of `spline`, or -1.
int pick_control_point(SceneRenderer& r, const GelsplineBody& spline, const Views& views, int x, int y);
// Index of the sample sitting on a control point of `spline`, or -1.
int pick_radius_point(SceneRenderer& r, const GelsplineBody& spline, const Views& views, int x, int y);
// True when the bounding cube's body lies under the point.
bool pick_cube_body(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y);
// Corner 0..7 of the bounding cube under the point, or -1.
int pick_cube_corner(SceneRenderer& r, const Scene& scene, const Views& views, int x, int y);

// The winning name of a selection buffer of `hits` records of one name each
// (count, min depth, max depth, name): smallest min depth, later on a tie.
int nearest_hit(const unsigned* buffer, int hits);

}  // namespace gelvo::ui
