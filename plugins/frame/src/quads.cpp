/*
 * Splits quads into two triangles whose shared diagonal a-c is hidden, and sets material ids from
 * the direction of each face's normal.
 */
#include "frame/quads.h"

#include "qvsdk/assert.h"

namespace frame {

void make_quad(Mesh& mesh, int& f, DWORD a, DWORD b, DWORD c, DWORD d, QuadWinding winding, DWORD smooth) {
    const DWORD nv = DWORD(mesh.getNumVerts());
    // A bad vertex index is reported, but the faces are still written.
    if (a >= nv || b >= nv || c >= nv || d >= nv) assert1(__LINE__, __FILE__);
    // Checked before f is advanced, so a failed call leaves f unchanged.
    if (f < 0 || f + 2 > mesh.getNumFaces()) {
        assert1(__LINE__, __FILE__);
        return;
    }
    Face& f0 = mesh.faces[size_t(f++)];
    Face& f1 = mesh.faces[size_t(f++)];
    // In both windings the hidden edge is a-c: it is the middle edge of (b, a, c) and (d, c, a),
    // and the third edge of (a, b, c) and (c, d, a).
    if (winding == QuadWinding::Forward) {
        f0.setVerts(b, a, c);
        f1.setVerts(d, c, a);
        f0.setEdgeVisFlags(EDGE_VIS, EDGE_INVIS, EDGE_VIS);
        f1.setEdgeVisFlags(EDGE_VIS, EDGE_INVIS, EDGE_VIS);
    } else {
        f0.setVerts(a, b, c);
        f1.setVerts(c, d, a);
        f0.setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_INVIS);
        f1.setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_INVIS);
    }
    f0.setSmGroup(smooth);
    f1.setSmGroup(smooth);
}

USHORT facing_id(const Point3& n) {
    static const USHORT pos[3] = {3, 5, 0}, neg[3] = {2, 4, 1};
    const int axis = DuzComponent(n);
    return n[axis] >= 0.0f ? pos[axis] : neg[axis];
}

void set_facing_ids(Mesh& mesh) {
    for (int i = 0; i < mesh.getNumFaces(); ++i) {
        const Face& fc = mesh.faces[size_t(i)];
        // A face with an out-of-range vertex keeps its current id.
        if (fc.v[0] >= mesh.verts.size() || fc.v[1] >= mesh.verts.size() || fc.v[2] >= mesh.verts.size()) continue;
        const Point3 &p0 = mesh.verts[fc.v[0]], &p1 = mesh.verts[fc.v[1]], &p2 = mesh.verts[fc.v[2]];
        mesh.setFaceMtlIndex(i, facing_id((p0 - p2) ^ (p1 - p0)));
    }
}

}  // namespace frame
