// Marching cubes case tables (the classic published 256-case tables).
#pragma once

#include <cstdint>

namespace gelvo::mc {

// Corner pairs of edges 0..11.
inline constexpr int kEdgeCorners[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Bit e set when edge e joins an inside and an outside corner.
extern const uint16_t kEdgeTable[256];
// Up to five triangles of edge numbers per case, ended by -1.
extern const int8_t kTriTable[256][16];

}  // namespace gelvo::mc
