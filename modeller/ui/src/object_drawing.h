// OpenGL 1.1 drawing of scene objects, shared by the panes and by picking.
#pragma once

#include "gelvo/scene.h"

namespace gelvo::ui {

// Filled triangles with per-vertex normals (Smooth) or one face normal per
// triangle (Flat); lines only (Wire). The caller sets lighting and depth.
void draw_gelsphere(const GelsphereBody& body, uint32_t mode);
void draw_gelspline(const GelsplineBody& body, uint32_t mode);
void draw_object(const SceneObject& object, uint32_t mode);

// Samples in use: never more than the array holds.
uint32_t samples_in_use(const GelsplineBody& body);

}  // namespace gelvo::ui
