// Small meshes as the host hands them over: vertices and face records whose
// normal corners are (2, 1, 0), i.e. counter-clockwise faces point outwards.
#pragma once

#include <algorithm>
#include <vector>

#include "tsx/tsxapi.h"

namespace polytally::test {

struct FixtureMesh {
    std::vector<CtsxVector3f> vxs;
    std::vector<std::vector<int>> corners;

    // Face records pointing into corners: valid while this mesh is unchanged.
    std::vector<tsxFACE> faces() const {
        std::vector<tsxFACE> out;
        for (const auto& c : corners)
            out.push_back(tsxFACE{int(c.size()), c.data(), {2, 1, 0}});
        return out;
    }
    FixtureMesh& flipped() {
        for (auto& c : corners)
            std::reverse(c.begin(), c.end());
        return *this;
    }
    FixtureMesh& moved(float dx, float dy, float dz) {
        for (auto& v : vxs)
            v = {v.x + dx, v.y + dy, v.z + dz};
        return *this;
    }
};

inline FixtureMesh unit_cube() {
    FixtureMesh m;
    m.vxs = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    m.corners = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    return m;
}

// The cube with every quad split into two triangles.
inline FixtureMesh triangulated_cube() {
    FixtureMesh m = unit_cube();
    std::vector<std::vector<int>> tris;
    for (const auto& q : m.corners) {
        tris.push_back({q[0], q[1], q[2]});
        tris.push_back({q[0], q[2], q[3]});
    }
    m.corners = tris;
    return m;
}

// An L-shaped prism of height 1: the L (2 x 2 minus a 1 x 1 corner) has area 3
// and perimeter 8, so the prism has volume 3 and surface 2 * 3 + 8 = 14. The
// caps are non-convex hexagons whose normal corners sit on a convex corner.
inline FixtureMesh l_prism() {
    FixtureMesh m;
    const float l[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (float z : {0.f, 1.f})
        for (auto& p : l)
            m.vxs.push_back({p[0], p[1], z});
    m.corners.push_back({2, 1, 0, 5, 4, 3}); // bottom, seen from below
    m.corners.push_back({6, 7, 8, 9, 10, 11});
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        m.corners.push_back({i, j, j + 6, i + 6});
    }
    return m;
}

} // namespace polytally::test
