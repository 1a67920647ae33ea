// Triangle meshes with per-face edge visibility, smoothing groups and
// material ids.
#pragma once

#include <vector>

#include "qvsdk/base.h"
#include "qvsdk/geometry.h"

constexpr int EDGE_INVIS = 0;
constexpr int EDGE_VIS = 1;

class Face {
public:
    DWORD v[3] = {0, 0, 0};
    DWORD smGroup = 0;
    DWORD flags = 0;  // bits 0..2 edge visibility, bits 16..31 material id

    void setVerts(DWORD a, DWORD b, DWORD c) { v[0] = a; v[1] = b; v[2] = c; }
    void setSmGroup(DWORD g) { smGroup = g; }
    DWORD getSmGroup() const { return smGroup; }
    void setEdgeVisFlags(int va, int vb, int vc);
    int getEdgeVis(int edge) const { return (flags >> edge) & 1; }
    void setMatID(USHORT id) { flags = (flags & 0xFFFF) | (DWORD(id) << 16); }
    USHORT getMatID() const { return USHORT(flags >> 16); }
};

struct TVFace {
    DWORD t[3] = {0, 0, 0};
};

class Mesh {
public:
    std::vector<Point3> verts;
    std::vector<Face> faces;
    std::vector<Point3> tVerts;
    std::vector<TVFace> tvFace;

    // The setters keep existing entries and value-initialise new ones.
    BOOL setNumVerts(int n);
    BOOL setNumFaces(int n);
    BOOL setNumTVerts(int n);
    BOOL setNumTVFaces(int n);
    int getNumVerts() const { return int(verts.size()); }
    int getNumFaces() const { return int(faces.size()); }
    int getNumTVerts() const { return int(tVerts.size()); }
    void setVert(int i, const Point3& p) { verts[size_t(i)] = p; }
    Point3& getVert(int i) { return verts[size_t(i)]; }
    void setFaceMtlIndex(int i, USHORT id) { faces[size_t(i)].setMatID(id); }
    USHORT getFaceMtlIndex(int i) const { return faces[size_t(i)].getMatID(); }
    // Face normals and, per smoothing group, vertex normals.
    void buildNormals();
    const Point3& getFaceNormal(int i) const { return m_faceNormals[size_t(i)]; }
    const std::vector<Point3>& vertexNormals() const { return m_vertNormals; }
    // Drops derived data (normals, box) after the geometry changed.
    void InvalidateGeomCache();
    Box3 getBoundingBox() const;

private:
    std::vector<Point3> m_faceNormals;
    std::vector<Point3> m_vertNormals;
};
