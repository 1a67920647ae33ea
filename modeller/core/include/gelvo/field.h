// The scene's scalar field, reach preparation, and the Gelspline curve
// (samples, radii, end caps, display rings) with the derived boxes.
#pragma once

#include "gelvo/scene.h"

namespace gelvo {

inline constexpr double kIsoThreshold = 0.5;

// Kernel k(q) for q = d²/R² < 1 (the caller tests the reach): 1 at 0, 0.5 at
// q = 1/4 (d = R/2), 0 at 1, to nine decimal places.
inline double field_kernel(double q, double q2, double q3) {
    return 1.0 - 2.444444444 * q + 1.888888889 * q2 - 0.444444444 * q3;
}

// The scene's field at a point. Groups meet by maximum of their sums (only a
// sum above 0 counts), free objects add to the result. Reads only.
double evaluate_field(const Scene& scene, Vec3 point);

// Contribution of one object at a point (signed).
double gelsphere_contribution(const GelsphereBody& body, double px, double py, double pz);
double gelspline_contribution(const GelsplineBody& body, double px, double py, double pz);
double object_contribution(const SceneObject& object, double px, double py, double pz);

// Stores R², R⁴, R⁶ of every Gelsphere (R = radius × reach factor); a body
// with an unknown fusion code keeps its values.
void prepare_reach(Scene& scene);
void prepare_reach(GelsphereBody& body);

// Gelsphere display points, box and reach values from centre and radius.
void update_gelsphere(GelsphereBody& body);

// Step 1: knots and samples 3 .. T+2 from the control points (T = (m-1)·N).
// Requires the knot vector to hold m+3 entries and the samples T+6 entries.
void sample_curve(GelsplineBody& body);
// Step 2: radii between the control points' radii, and end caps; the sample
// count becomes T+6.
void build_radii_and_caps(GelsplineBody& body);
// Step 3: display rings and normals of every sample.
void build_rings(GelsplineBody& body);
// Both boxes from the samples.
void update_spline_boxes(GelsplineBody& body);
// Steps 2, 3 and the boxes, as after loading or an edit.
void rebuild_spline(GelsplineBody& body);

// Allocates knots (m+3) and samples (T+6) for the body's control points;
// false on allocation failure (nothing changed) or when m < 3.
bool allocate_spline_arrays(GelsplineBody& body);

}  // namespace gelvo
