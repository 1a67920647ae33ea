// OpenGL 1.1 drawing of scene objects, shared by the panes and by picking.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "gelvo/scene.h"
#include "gelvo/ui/geometry.h"

namespace gelvo::ui {

// Filled triangles with per-vertex normals (Smooth) or one face normal per
// triangle (Flat); lines only (Wire). The caller sets lighting and depth.
void draw_gelsphere(const GelsphereBody& body, uint32_t mode);
void draw_gelspline(const GelsplineBody& body, uint32_t mode);
void draw_object(const SceneObject& object, uint32_t mode);

// For each edge of each face (index face * 3 + k, the edge from corner k to
// corner k + 1) the face on its other side, or -1 on a border or where more
// than two faces share the edge. Depends only on the face table.
void find_edge_twins(const GeneratedMesh& mesh, std::vector<int32_t>& twins);

// The edges that polygon mode line draws for the front faces of the mesh
// (counter-clockwise in window space; back and edge-on faces culled) under
// `mvp` = projection x model-view, as GL_LINES index pairs in `edges`. An
// edge between two front faces is listed once when `twins` (from
// find_edge_twins) is given. Culling on the CPU spares GL's slow
// unfilled-polygon path. False when a vertex lies at or behind the eye,
// where only GL's clipping culls right.
struct WireScratch {
    std::vector<float> window;  // x, y per vertex
    std::vector<uint8_t> front;  // per face
};
bool front_face_edges(const GeneratedMesh& mesh, const Mat4& mvp, const std::vector<int32_t>& twins,
                      std::vector<GLuint>& edges, WireScratch& scratch);
// Marks in scratch.front the faces GL would draw: front-facing and not wholly
// beyond one side of the view. False as for front_face_edges.
bool mark_front_faces(const GeneratedMesh& mesh, const Mat4& mvp, WireScratch& scratch);
// The three corners (from `corners`, three per face in face order) of each
// face mark_front_faces keeps, so that GL is handed only the triangles it
// would draw.
bool front_faces(const GeneratedMesh& mesh, const Mat4& mvp, const std::vector<GLuint>& corners,
                 std::vector<GLuint>& out, WireScratch& scratch);

// Samples in use: never more than the array holds.
uint32_t samples_in_use(const GelsplineBody& body);

}  // namespace gelvo::ui
