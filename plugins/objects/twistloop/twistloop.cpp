// twistloop object: parameters, mesh build, editing and clone.
#include "twistloop.h"

#include <cmath>
#include <cstdint>

#include "frame/quads.h"
#include "resources.h"

namespace twistloop {
namespace {

// The same factor the tests use to predict vertex positions.
constexpr double kDegToRad = 0.017453289;
// Larger meshes are refused with a report, keeping the last mesh: the
// panel allows counts whose mesh would not fit in memory or in the counts.
// 100 000 segments by 20 still build (4.2 million vertices).
constexpr int64_t kMaxVerts = int64_t(1) << 23;

// A single panel set is shared by every TwistLoop. begin and end follow the edit calls below, and
// RefreshPanel uses its map while a page is open.
frame::EditPanels g_panels({&kParams, &kAboutPanel, 1});
// Every face goes into smoothing group 2.
constexpr DWORD kSmoothing = 2;

// Writes (wsegs+1)*(lsegs+1) vertices row by row from index first, and returns the next free
// index. Row i lies across the width, from -width/2 to +width/2. Column j turns the cross-section
// by T (loops half-turns over the length, plus the angle) and places it on a circle of radius
// length centred at x = length.
int write_vertices(Mesh& mesh, const TwistLoop::Shape& k, int first) {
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

TwistLoop::TwistLoop() { kParams.make_block(this, __LINE__, __FILE__); }

void TwistLoop::BuildMesh(TimeValue t) {
    ivalid = FOREVER;
    // Used as-is when there is no block.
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
    // Built into a temporary mesh, so a refused or failed build leaves the current mesh in place.
    Mesh next;
    // The product is computed in 64 bits so that huge counts cannot overflow before the cap check.
    if ((int64_t(k.lsegs) + 1) * (int64_t(k.wsegs) + 1) * 2 > kMaxVerts || !build(next, k)) {
        assert1(__LINE__, __FILE__);
        return;
    }
    mesh = std::move(next);
    mesh.InvalidateGeomCache();
}

// Each side holds N = (w+1)(s+1) vertices. The faces are 2ws on the front, 2ws on the back and 2s
// on each long edge, for 4s(w+1) in total. With the defaults, N = 75, giving 150 vertices and 288
// faces.
bool TwistLoop::build(Mesh& mesh, const Shape& k) {
    const int64_t s = k.lsegs, w = k.wsegs, N = (w + 1) * (s + 1);
    if (!mesh.setNumVerts(int(2 * N)) || !mesh.setNumFaces(int(4 * s * (w + 1)))) return false;

    // Front vertices, then the back ones at the same places.
    int nv = write_vertices(mesh, k, 0);
    if (nv != N) assert1(__LINE__, __FILE__);
    nv = write_vertices(mesh, k, nv);
    if (nv != 2 * N) assert1(__LINE__, __FILE__);

    // Faces: front, back, the edge at row 0, the edge at row w.
    using frame::make_quad;
    using enum frame::QuadWinding;
    const DWORD S = DWORD(s), W = DWORD(w), NN = DWORD(N);
    int f = 0;
    for (DWORD i = 0; i < W; ++i)
        for (DWORD j = 0; j < S; ++j) {
            // a is vertex (i, j) and b is the same column one row on. The quad closes with their
            // right-hand neighbours.
            const DWORD a = i * (S + 1) + j, b = a + S + 1;
            make_quad(mesh, f, a, b, b + 1, a + 1, Forward, kSmoothing);
        }
    if (f != 2 * w * s) assert1(__LINE__, __FILE__);
    for (DWORD i = 0; i < W; ++i)
        for (DWORD j = 0; j < S; ++j) {
            const DWORD a = i * (S + 1) + j, b = a + S + 1;
            make_quad(mesh, f, NN + a, NN + b, NN + b + 1, NN + a + 1, Reverse, kSmoothing);
        }
    if (f != 4 * w * s) assert1(__LINE__, __FILE__);
    // The row-0 edge joins front vertex j to back vertex N+j, wound reverse.
    for (DWORD j = 0; j < S; ++j) make_quad(mesh, f, j, NN + j, NN + j + 1, j + 1, Reverse, kSmoothing);
    if (f != (4 * w + 2) * s) assert1(__LINE__, __FILE__);
    for (DWORD j = 0; j < S; ++j) {
        // a runs along the last front row and b is its back twin.
        const DWORD a = W * (S + 1) + j, b = NN + a;
        make_quad(mesh, f, a, b, b + 1, a + 1, Forward, kSmoothing);
    }
    if (f != 4 * (w + 1) * s) assert1(__LINE__, __FILE__);

    mesh.setNumTVerts(0);
    mesh.setNumTVFaces(0);
    // Runs after all faces exist, because the ids depend on each face's final vertices.
    frame::set_facing_ids(mesh);
    return true;
}

// Both lookups go to the table. An id past the last row gives an empty name and the default
// dimension.
std::string TwistLoop::GetParameterName(int id) { return kParams.track_name(id); }
ParamDimension* TwistLoop::GetParameterDim(int id) { return kParams.dim(id); }

// The base class is set up first, then the shared panels are bound to this object's block.
void TwistLoop::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    SimpleObject::BeginEditParams(ip, flags, prev);
    g_panels.begin(ip, pblock);
}

void TwistLoop::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    SimpleObject::EndEditParams(ip, flags, next);
    g_panels.end(ip);
}

// Does nothing unless a panel map exists, that is, while a parameter page is open.
void TwistLoop::RefreshPanel() {
    if (g_panels.map()) g_panels.map()->Invalidate();
}

// The tests show that the copy gets its own block and must rebuild its mesh.
ReferenceTarget* TwistLoop::Clone(RemapDir& remap) { return frame::clone_simple(this, remap); }

}  // namespace twistloop
