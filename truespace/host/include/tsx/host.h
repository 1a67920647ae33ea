// The host side of the tsx interface: the scene that the calls of tsxapi.h
// read and edit. Used by tshost and by tests; plug-ins use tsxapi.h only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tsx/tsxapi.h"

namespace tshost {

// Vertices in object coordinates and polygons of three or more corners,
// counter-clockwise seen from outside.
struct PolyMesh {
    std::vector<CtsxVector3f> vxs;
    std::vector<std::vector<int>> faces;
};

// Where a loaded object sits: scaled (by a positive factor), rotated about
// x, then y, then z (degrees), then moved.
struct Placement {
    float scale = 1;
    CtsxVector3f rotate_deg{0, 0, 0};
    CtsxVector3f translate{0, 0, 0};
};

struct Version {
    int major = 3, minor = 2, subminor = 0;
};

// Empties the scene and the selection and restores the default version.
void reset_scene();
void set_version(Version v);
Version version();

// Adds an object and returns its node (owned by the scene). A polyhedron
// with a face of fewer than three corners, a corner index out of range or a
// scale that is not finite and positive is refused (null).
tsxGNODE* add_polyhedron(const std::string& name, const PolyMesh& mesh, const Placement& where);
tsxGNODE* add_object(const std::string& name, int type);
tsxGNODE* find_node(const std::string& name);
std::vector<tsxGNODE*> nodes();
std::string node_name(tsxGNODE* node);

void select(tsxGNODE* node); // null: nothing selected

// The polyhedron with its vertices in world space (empty for other objects).
PolyMesh world_mesh(tsxGNODE* node);

// Called whenever a plug-in asks for a redraw.
void on_redraw(std::function<void(tsxGNODE*)> handler);
int redraw_count();

} // namespace tshost
