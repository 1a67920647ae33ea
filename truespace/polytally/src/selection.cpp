/*
 * Reads the current selection through the tsx calls, copies its vertices into world space with the
 * node's vertex matrix and measures its faces there. A polyhedron without vertices or faces gives
 * zero measures rather than nothing.
 */
#include "selection.h"

#include <vector>

namespace polytally {

std::optional<Selected> measure_selection() {
    tsxSOBJ* sel = tsxGetCurrentSelection();
    if (!sel || !tsxIsSobj(sel) || tsxSobjGetType(sel) != tsxSOBJTYPE_POLYHEDRON)
        return std::nullopt;
    int nvx = tsxPolyhGetNbrVxs(sel);
    int nfaces = tsxPolyhGetNbrFaces(sel);
    const CtsxVector3f* local = tsxPolyhGetVxArray(sel);
    const tsxFACE* faces = tsxPolyhGetFaceptrArray(sel);
    if (nvx <= 0 || nfaces <= 0 || !local || !faces)
        return Selected{sel, {}};
    CtsxTxmx3f txmx;
    tsxPolyhGetVxTxmx(sel, &txmx);
    // Sized to the vertex count so tsxTransformVecs3f writes one point per local vertex.
    std::vector<CtsxVector3f> world(static_cast<std::size_t>(nvx));
    tsxTransformVecs3f(nvx, world.data(), local, &txmx);
    return Selected{sel, measure_faces({faces, static_cast<std::size_t>(nfaces)}, world)};
}

} // namespace polytally
