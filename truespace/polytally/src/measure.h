// Surface area and enclosed volume of a polygon mesh.
#pragma once

#include <span>

#include "tsx/tsxapi.h"

namespace polytally {

struct Measures {
    double area = 0;   // square world units, never negative
    double volume = 0; // cubic world units; negative when the faces point inwards
};

// faces: #F face records whose corner indices refer to world.
// world: #V vertex positions in world space.
// Each face adds |s . n| / 2 to the area, with n its unit normal from its three
// normal corners and s the sum of v_j x v_(j+1) around it, and area * (v_0 . n)
// to three times the volume. A face with fewer than three corners, a corner
// outside world or no defined normal adds nothing.
Measures measure_faces(std::span<const tsxFACE> faces, std::span<const CtsxVector3f> world);

} // namespace polytally
