// Quads as two triangles and material ids by facing, for the procedural
// objects.
#pragma once

#include "qvsdk/mesh.h"

namespace frame {

enum class QuadWinding { Forward, Reverse };

// Writes quad (a, b, c, d) as faces f and f + 1 and advances f. Forward
// gives (b, a, c) and (d, c, a) with edges (visible, hidden, visible);
// reverse gives (a, b, c) and (c, d, a) with edges (visible, visible,
// hidden). Both take smoothing group `smooth`. An index at or past the
// vertex count, or no room for two faces, is reported through assert1 (no
// faces are written in the second case).
void make_quad(Mesh& mesh, int& f, DWORD a, DWORD b, DWORD c, DWORD d, QuadWinding winding, DWORD smooth);

// The material id of a face normal by its main axis (DuzComponent) and
// sign: +x 3, +y 5, +z 0, -x 2, -y 4, -z 1; a zero component counts as
// positive.
USHORT facing_id(const Point3& n);

// Gives every face the facing id of its normal (p0 - p2) x (p1 - p0).
void set_facing_ids(Mesh& mesh);

}  // namespace frame
