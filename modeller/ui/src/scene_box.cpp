// The box of the whole scene, and moving a loaded scene onto the origin.
#include <algorithm>
#include <cmath>

#include "gelvo/field.h"
#include "gelvo/ui/views.h"

namespace gelvo::ui {

// Starts every axis at a reversed sentinel range of ±1e30, grows it over each object's box, then
// pads it; with one object spanning x from 2 to 5, the result spans x from 1 to 6.
SceneBox scene_box(const Scene& scene) {
    // With no objects the sentinel range would come back unchanged, so the default box is returned
    // instead.
    if (scene.object_count == 0) return SceneBox{};
    SceneBox b{{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f}};
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        Box o = object_box(scene.object(i));
        b.v[0] = std::min(b.v[0], o.x_min), b.v[1] = std::max(b.v[1], o.x_max);
        b.v[2] = std::min(b.v[2], o.y_min), b.v[3] = std::max(b.v[3], o.y_max);
        b.v[4] = std::min(b.v[4], o.z_min), b.v[5] = std::max(b.v[5], o.z_max);
    }
    // Even slots hold minima and odd slots hold maxima, so this widens every side by one unit.
    for (int k = 0; k < 6; ++k) b.v[k] += (k % 2) ? 1.0f : -1.0f;
    return b;
}

// Gets the front and back planes from the eye z of the box's eight corners; low and high start at
// 0, so the range always contains the centre plane. For corners from z = -3 to 7, the margin is
// 1.1 and the result is {-8.1, 4.1}, each clamped to kDepthRange.
DepthPlanes fitted_depth(const Pane& p, const SceneBox& drawn) {
    const Mat4 mv = projection_of(p).modelview;
    // Eye z of the box corners; 0 is the plane through the centre of interest.
    double low = 0, high = 0;
    for (int k = 0; k < 8; ++k) {
        // Bit 0 of k picks the x end, bit 1 the y end and bit 2 the z end.
        const Vec3 corner{drawn.v[k & 1], drawn.v[2 + ((k >> 1) & 1)], drawn.v[4 + ((k >> 2) & 1)]};
        const double z = transform(mv, corner).z;
        // Any non-finite corner gives the default planes.
        if (!std::isfinite(z)) return {};
        low = std::min(low, z), high = std::max(high, z);
    }
    const double margin = 0.01 * (high - low) + 1.0;
    // Eye z = -near is the front plane.
    return {std::max(-kDepthRange, -(high + margin)), std::min(kDepthRange, -(low - margin))};
}

// The padding is the same on both sides, so the padded box has the same centre as the objects
// themselves. Group boxes are updated only after every object has moved.
void recentre_scene(Scene& scene) {
    if (scene.object_count == 0) return;
    SceneBox b = scene_box(scene);
    gelvo::Vec3 c{(b.v[0] + b.v[1]) / 2, (b.v[2] + b.v[3]) / 2, (b.v[4] + b.v[5]) / 2};
    auto shift = [&](gelvo::Vec3& p) { p.x -= c.x, p.y -= c.y, p.z -= c.z; };
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        SceneObject& o = scene.object(i);
        if (o.sphere) {
            shift(o.sphere->centre);
            update_gelsphere(*o.sphere);
        } else if (o.spline) {
            for (ControlPoint& cp : o.spline->control_points) shift(cp.position);
            for (SplineSample& s : o.spline->samples) shift(s.centre);
            rebuild_spline(*o.spline);
        }
    }
    for (auto& g : scene.groups) update_group_box(*g);
}

}  // namespace gelvo::ui
