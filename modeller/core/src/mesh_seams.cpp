// Second-variant values of seam planes of the mesh grid.
#include "mesh_seams.h"

#include "gelvo/alloc.h"
#include "gelvo/field.h"

namespace gelvo::detail {

// Seams are looked for only on the interior planes (j from 1 to rows−1, k from 1 to slices−1),
// where the two computations meet. Index −1 marks a plane without a seam. A false return may leave
// the value arrays partly filled.
bool GridSeams::prepare(const Scene& scene, const MeshGrid& grid, const GridPlanes& planes) {
    m_planes = &planes;
    m_nx = grid.columns + 1, m_ny = grid.rows + 1, m_nz = grid.slices + 1;
    if (!try_resize(m_y_index, m_ny) || !try_resize(m_z_index, m_nz)) return false;
    std::fill(m_y_index.begin(), m_y_index.end(), -1);
    std::fill(m_z_index.begin(), m_z_index.end(), -1);
    std::vector<uint32_t> ys, zs;
    for (uint32_t j = 1; j < grid.rows; ++j)
        if (planes.y_low[j] != planes.y_high[j] && !try_push_back(ys, j)) return false;
    for (uint32_t k = 1; k < grid.slices; ++k)
        if (planes.z_top[k] != planes.z_bot[k] && !try_push_back(zs, k)) return false;
    m_any = !ys.empty() || !zs.empty();
    // With no seams, no value arrays are allocated, and value() always returns `primary`.
    if (!m_any) return true;
    if (!try_resize(m_y_values, ys.size()) || !try_resize(m_z_values, zs.size()) ||
        !try_resize(m_yz_values, ys.size() * zs.size()))
        return false;
    auto field = [&](uint32_t i, float y, float z) { return evaluate_field(scene, {planes.x[i], y, z}); };
    for (size_t n = 0; n < ys.size(); ++n) {
        const uint32_t j = ys[n];
        m_y_index[j] = int32_t(n);
        if (!try_resize(m_y_values[n], size_t(m_nx) * m_nz)) return false;
        for (uint32_t k = 0; k < m_nz; ++k)
            for (uint32_t i = 0; i < m_nx; ++i) m_y_values[n][k * m_nx + i] = field(i, planes.y_high[j], planes.z(k));
    }
    for (size_t n = 0; n < zs.size(); ++n) {
        const uint32_t k = zs[n];
        m_z_index[k] = int32_t(n);
        if (!try_resize(m_z_values[n], size_t(m_nx) * m_ny)) return false;
        for (uint32_t j = 0; j < m_ny; ++j)
            for (uint32_t i = 0; i < m_nx; ++i) m_z_values[n][j * m_nx + i] = field(i, planes.y(j), planes.z_bot[k]);
    }
    for (size_t a = 0; a < ys.size(); ++a)
        for (size_t b = 0; b < zs.size(); ++b) {
            std::vector<double>& line = m_yz_values[a * zs.size() + b];
            if (!try_resize(line, m_nx)) return false;
            for (uint32_t i = 0; i < m_nx; ++i) line[i] = field(i, planes.y_high[ys[a]], planes.z_bot[zs[b]]);
        }
    return true;
}

// Example: with y_high set, j a y seam, and z_bot unset, the value comes from that seam's plane at
// k·nx + i. When both apply, the (y seam, z seam) line gives the value at i.
double GridSeams::value(uint32_t i, uint32_t j, uint32_t k, bool y_high, bool z_bot, double primary) const {
    const bool use_y = y_high && m_y_index[j] >= 0, use_z = z_bot && m_z_index[k] >= 0;
    if (!use_y && !use_z) return primary;
    if (!use_z) return m_y_values[m_y_index[j]][size_t(k) * m_nx + i];
    if (!use_y) return m_z_values[m_z_index[k]][size_t(j) * m_nx + i];
    const size_t z_count = m_z_values.size();
    // The pair index is y position × number of z seams + z position, matching the layout prepare()
    // fills (m_z_values has one entry per z seam).
    return m_yz_values[m_y_index[j] * z_count + m_z_index[k]][i];
}

float GridSeams::y(uint32_t j, bool y_high) const {
    // The second variant is used only for a y-high view of a seam row. Every other case uses the
    // main grid's y.
    return y_high && m_y_index[j] >= 0 ? m_planes->y_high[j] : m_planes->y(j);
}

float GridSeams::z(uint32_t k, bool z_bot) const {
    return z_bot && m_z_index[k] >= 0 ? m_planes->z_bot[k] : m_planes->z(k);
}

}  // namespace gelvo::detail
