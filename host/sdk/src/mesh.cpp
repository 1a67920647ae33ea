/*
 * Stores mesh arrays with resize helpers that report failure instead of throwing, derives face and
 * vertex normals from the vertex positions, and computes a bounding box from the vertices. The
 * normals are cached in two arrays: buildNormals fills them and InvalidateGeomCache empties them,
 * so a geometry change should be followed by invalidation before the normals are read again.
 */
#include "qvsdk/mesh.h"

#include <new>

void Face::setEdgeVisFlags(int va, int vb, int vc) {
    // Only bits 0 to 2 change; for example (1, 0, 5) keeps every higher bit and sets 1 | 4 = 5.
    flags = (flags & ~DWORD(7)) | (va ? 1u : 0u) | (vb ? 2u : 0u) | (vc ? 4u : 0u);
}

namespace {
// A negative count and an allocation failure both return FALSE instead of throwing.
template <class V> BOOL resize(V& v, int n) {
    if (n < 0) return FALSE;
    try {
        v.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
}  // namespace

BOOL Mesh::setNumVerts(int n) { return resize(verts, n); }
BOOL Mesh::setNumFaces(int n) { return resize(faces, n); }
BOOL Mesh::setNumTVerts(int n) { return resize(tVerts, n); }
BOOL Mesh::setNumTVFaces(int n) { return resize(tvFace, n); }

void Mesh::buildNormals() {
    m_faceNormals.assign(faces.size(), Point3());
    m_vertNormals.assign(verts.size(), Point3());
    const size_t nv = verts.size();
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        // A face that indexes past the vertex array keeps a zero face normal and adds nothing to
        // any vertex normal.
        if (f.v[0] >= nv || f.v[1] >= nv || f.v[2] >= nv) continue;
        const Point3 &a = verts[f.v[0]], &b = verts[f.v[1]], &c = verts[f.v[2]];
        // The cross product is left unnormalized for the vertex sums, so its length, which grows
        // with face area, makes larger faces weigh more.
        const Point3 n = (b - a) ^ (c - b);
        m_faceNormals[i] = Normalize(n);
        // Vertex normals only gather smoothed faces; one normal per vertex
        // is enough for the host's preview and OBJ output.
        if (f.smGroup)
            for (DWORD v : f.v) m_vertNormals[v] += n;
    }
    for (auto& n : m_vertNormals) n = Normalize(n);
}

void Mesh::InvalidateGeomCache() {
    m_faceNormals.clear();
    m_vertNormals.clear();
}

Box3 Mesh::getBoundingBox() const {
    Box3 b;
    for (const auto& p : verts) b += p;
    return b;
}
