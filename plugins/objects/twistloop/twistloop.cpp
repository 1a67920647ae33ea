// twistloop object: parameters, mesh build, editing and clone.
#include "twistloop.h"

#include <cmath>
#include <cstdint>

#include "resources.h"

namespace twistloop {
namespace {

constexpr double kDegToRad = 0.017453289;
// Larger meshes are refused (empty mesh) rather than overflowing the counts.
constexpr int64_t kMaxVerts = int64_t(1) << 22;

frame::EditPanels g_panels({kUIDesc, 6, &kParamPanel, &kAboutPanel, 1});

// Id by facing: +x 3, +y 5, +z 0, -x 2, -y 4, -z 1 (zero counts as positive).
USHORT facing_id(const Point3& n) {
    static const USHORT pos[3] = {3, 5, 0}, neg[3] = {2, 4, 1};
    const int axis = DuzComponent(n);
    return n[axis] >= 0.0f ? pos[axis] : neg[axis];
}

// Adds the two triangles of quad (a, b, c, d) as face f and f + 1.
void make_quad(Mesh& mesh, int& f, DWORD a, DWORD b, DWORD c, DWORD d, bool forward) {
    const DWORD nv = DWORD(mesh.getNumVerts());
    if (a >= nv || b >= nv || c >= nv || d >= nv) assert1(__LINE__, __FILE__);
    if (f + 2 > mesh.getNumFaces()) {
        assert1(__LINE__, __FILE__);
        return;
    }
    Face& f0 = mesh.faces[size_t(f++)];
    Face& f1 = mesh.faces[size_t(f++)];
    if (forward) {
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
    f0.setSmGroup(2);
    f1.setSmGroup(2);
}

struct Shape {
    int loops, lsegs, wsegs;
    double angle, length, width;
};

int write_vertices(Mesh& mesh, const Shape& k, int first) {
    const double dT = (k.loops * 180.0 / k.lsegs) * kDegToRad;
    const double dA = (360.0 / k.lsegs) * kDegToRad;
    const double dV = k.width / k.wsegs;
    int n = first;
    for (int i = 0; i <= k.wsegs; ++i) {
        const double v = i * dV - k.width / 2.0;
        for (int j = 0; j <= k.lsegs; ++j) {
            const double T = j * dT + k.angle * kDegToRad;
            const double A = j * dA - 180.0;  // radians, as the original ring starts
            mesh.setVert(n++, Point3(k.length * std::cos(A) + k.length, v * std::cos(T),
                                     v * std::sin(T) + k.length * std::sin(A)));
        }
    }
    return n;
}

}  // namespace

TwistLoop::TwistLoop() {
    frame::make_block(this, kBlockDesc, 6, 0, __LINE__, __FILE__);
    if (!pblock) return;
    pblock->SetValue(PB_LOOPS, 0, 1);
    pblock->SetValue(PB_ANGLE, 0, 0.0f);
    pblock->SetValue(PB_LENGTH, 0, 10.0f);
    pblock->SetValue(PB_WIDTH, 0, 1.0f);
    pblock->SetValue(PB_LSEGS, 0, 24);
    pblock->SetValue(PB_WSEGS, 0, 2);
}

void TwistLoop::BuildMesh(TimeValue t) {
    ivalid = FOREVER;
    Shape k{1, 24, 2, 0.0, 10.0, 1.0};
    float angle = 0, length = 10, width = 1;
    if (pblock) {
        pblock->GetValue(PB_LOOPS, t, k.loops, ivalid);
        pblock->GetValue(PB_ANGLE, t, angle, ivalid);
        pblock->GetValue(PB_LENGTH, t, length, ivalid);
        pblock->GetValue(PB_WIDTH, t, width, ivalid);
        pblock->GetValue(PB_LSEGS, t, k.lsegs, ivalid);
        pblock->GetValue(PB_WSEGS, t, k.wsegs, ivalid);
    }
    k.angle = angle, k.length = length, k.width = width;
    // Counts below the panel's minimum would divide by zero.
    k.lsegs = std::max(k.lsegs, 1);
    k.wsegs = std::max(k.wsegs, 1);
    const int64_t s = k.lsegs, w = k.wsegs, N = (w + 1) * (s + 1);
    if (2 * N > kMaxVerts || !mesh.setNumVerts(int(2 * N)) || !mesh.setNumFaces(int(4 * s * (w + 1)))) {
        mesh.setNumVerts(0);
        mesh.setNumFaces(0);
        mesh.InvalidateGeomCache();
        return;
    }

    // Front vertices, then the back ones at the same places.
    int nv = write_vertices(mesh, k, 0);
    if (nv != N) assert1(__LINE__, __FILE__);
    nv = write_vertices(mesh, k, nv);
    if (nv != 2 * N) assert1(__LINE__, __FILE__);

    // Faces: front, back, the edge at row 0, the edge at row w.
    const DWORD S = DWORD(s), W = DWORD(w), NN = DWORD(N);
    int f = 0;
    for (DWORD i = 0; i < W; ++i)
        for (DWORD j = 0; j < S; ++j) {
            const DWORD a = i * (S + 1) + j, b = a + S + 1;
            make_quad(mesh, f, a, b, b + 1, a + 1, true);
        }
    if (f != 2 * w * s) assert1(__LINE__, __FILE__);
    for (DWORD i = 0; i < W; ++i)
        for (DWORD j = 0; j < S; ++j) {
            const DWORD a = i * (S + 1) + j, b = a + S + 1;
            make_quad(mesh, f, NN + a, NN + b, NN + b + 1, NN + a + 1, false);
        }
    if (f != 4 * w * s) assert1(__LINE__, __FILE__);
    for (DWORD j = 0; j < S; ++j) make_quad(mesh, f, j, NN + j, NN + j + 1, j + 1, false);
    if (f != (4 * w + 2) * s) assert1(__LINE__, __FILE__);
    for (DWORD j = 0; j < S; ++j) {
        const DWORD a = W * (S + 1) + j, b = NN + a;
        make_quad(mesh, f, a, b, b + 1, a + 1, true);
    }
    if (f != 4 * (w + 1) * s) assert1(__LINE__, __FILE__);

    mesh.setNumTVerts(0);
    mesh.setNumTVFaces(0);
    for (int i = 0; i < mesh.getNumFaces(); ++i) {
        const Face& fc = mesh.faces[size_t(i)];
        const Point3 &p0 = mesh.verts[fc.v[0]], &p1 = mesh.verts[fc.v[1]], &p2 = mesh.verts[fc.v[2]];
        mesh.setFaceMtlIndex(i, facing_id((p0 - p2) ^ (p1 - p0)));
    }
    mesh.InvalidateGeomCache();
}

std::string TwistLoop::GetParameterName(int id) { return frame::track_name(kTracks, 6, id); }
ParamDimension* TwistLoop::GetParameterDim(int id) { return frame::track_dim(kTracks, 6, id); }

void TwistLoop::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    SimpleObject::BeginEditParams(ip, flags, prev);
    g_panels.begin(ip, pblock);
}

void TwistLoop::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    SimpleObject::EndEditParams(ip, flags, next);
    g_panels.end(ip);
}

void TwistLoop::RefreshPanel() {
    if (g_panels.map()) g_panels.map()->Invalidate();
}

ReferenceTarget* TwistLoop::Clone(RemapDir& remap) { return frame::clone_simple(this, remap); }

}  // namespace twistloop
