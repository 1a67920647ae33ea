// Grid planes whose two computations round to different f32 coordinates.
//
// A row's high side is y + c, the next row's low side y min + (j+1)·c; a
// slice's bottom is z top − c, the next slice's top z duz − (k+1)·c. Where
// these differ in f32, the corner records of the cells on either side hold
// different positions and values, and the shared corner is the one of the
// earliest retained cell. This class keeps the values of the second variant
// for those planes (usually none, at most a few near a zero coordinate).
#pragma once

#include <cstdint>
#include <vector>

#include "mesh_internal.h"

namespace gelvo::detail {

class GridSeams {
public:
    // Evaluates the field on the second variant of every seam plane; false
    // when out of memory.
    bool prepare(const Scene& scene, const MeshGrid& grid, const GridPlanes& planes);

    bool any() const { return m_any; }
    bool y_seam(uint32_t j) const { return m_y_index[j] >= 0; }
    bool z_seam(uint32_t k) const { return m_z_index[k] >= 0; }

    // Value at grid point (i, j, k) as seen by a cell above it in y (`y_high`:
    // the point is its high side) and/or above it in z (`z_bot`: the point is
    // its bottom); `primary` is the value of the main grid.
    double value(uint32_t i, uint32_t j, uint32_t k, bool y_high, bool z_bot, double primary) const;
    float y(uint32_t j, bool y_high) const;
    float z(uint32_t k, bool z_bot) const;

private:
    const GridPlanes* m_planes = nullptr;
    uint32_t m_nx = 0, m_ny = 0, m_nz = 0;
    bool m_any = false;
    std::vector<int32_t> m_y_index, m_z_index;
    std::vector<std::vector<double>> m_y_values;   // per y seam: nx × nz at (x, y high, z)
    std::vector<std::vector<double>> m_z_values;   // per z seam: nx × ny at (x, y, z bottom)
    std::vector<std::vector<double>> m_yz_values;  // per (y seam, z seam): nx at (x, y high, z bottom)
};

}  // namespace gelvo::detail
