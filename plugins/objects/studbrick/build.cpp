// The brick's mesh: the box (material 0) and one capped cylinder per square
// (material 1), with mapping coordinates on request.
#include <algorithm>
#include <cmath>

#include "brikko.h"

namespace studbrick {
namespace {

// Full turn in radians, divided by the side count to step around each stud.
constexpr double kTwoPi = 6.2831855;

// One box triangle: its corners, edge visibility flags, smoothing group, and texture vertex
// indices (always within 0 to 3).
struct BoxFace {
    DWORD v[3];
    int vis[3];
    DWORD smooth;
    DWORD tv[3];
};

// Bottom, the four sides (m = 0 ... 3, m' = m + 1 mod 4), top.
void box_faces(BoxFace (&out)[12]) {
    // The two bottom triangles use corners 0 to 3 at z = 0 with smoothing 0, and their texture
    // indices equal their vertex indices.
    out[0] = {{2, 1, 0}, {1, 1, 0}, 0, {2, 1, 0}};
    out[1] = {{0, 3, 2}, {1, 1, 0}, 0, {0, 3, 2}};
    for (DWORD m = 0; m < 4; ++m) {
        const DWORD n = (m + 1) % 4;
        // Side m joins bottom corners m and n with top corners m + 4 and n + 4. The shared
        // diagonal is hidden in both triangles. Each side gets its own smoothing group, 1 to 4, so
        // the box edges stay sharp. For m = 3, n wraps to 0.
        out[2 + 2 * m] = {{m, n + 4, m + 4}, {0, 1, 1}, m + 1, {3, 1, 0}};
        out[3 + 2 * m] = {{m, n, n + 4}, {1, 1, 0}, m + 1, {3, 2, 1}};
    }
    // The top triangles use corners 4 to 7 at height H but texture vertices 0 to 3.
    out[10] = {{4, 5, 6}, {1, 1, 0}, 0, {3, 2, 1}};
    out[11] = {{6, 7, 4}, {1, 1, 0}, 0, {1, 0, 3}};
}

// Sequential cursor into a mesh already sized by the caller. With mapping, texture vertex i is
// written with vertex i and texture face j with face j.
class Writer {
public:
    Writer(Mesh& mesh, bool mapping) : m_mesh(mesh), m_mapping(mapping) {}
    void face(const DWORD (&v)[3], const int (&vis)[3], DWORD smooth, USHORT mtl, const DWORD (&tv)[3]) {
        Face& f = m_mesh.faces[size_t(m_f)];
        f.setVerts(v[0], v[1], v[2]);
        f.setEdgeVisFlags(vis[0], vis[1], vis[2]);
        f.setSmGroup(smooth);
        f.setMatID(mtl);
        // The tvFace array must be sized to the face count whenever mapping is on; allocate does
        // this.
        if (m_mapping) m_mesh.tvFace[size_t(m_f)] = TVFace{{tv[0], tv[1], tv[2]}};
        ++m_f;
    }
    // A stud face whose texture face repeats its vertices.
    void stud_face(DWORD a, DWORD b, DWORD c, int va, int vb, int vc, DWORD smooth) {
        const DWORD v[3] = {a, b, c};
        const int vis[3] = {va, vb, vc};
        face(v, vis, smooth, 1, v);
    }
    void vert(const Point3& p, const Point3& uvw) {
        m_mesh.verts[size_t(m_v)] = p;
        if (m_mapping) m_mesh.tVerts[size_t(m_v)] = uvw;
        ++m_v;
    }
    int64_t verts() const { return m_v; }
    int64_t faces() const { return m_f; }

private:
    Mesh& m_mesh;
    bool m_mapping;
    // Running counts, kept as int64_t so they compare directly with vertex_count and face_count.
    int64_t m_v = 0, m_f = 0;
};

void box(Writer& w, const Brick& b) {
    // The box spans 0 to X, 0 to Y and 0 to H. Two squares of size 10 give X = 20.
    const float X = float(b.x * b.size), Y = float(b.y * b.size), H = float(b.height);
    const float cx[8] = {0, X, X, 0, 0, X, X, 0}, cy[8] = {0, 0, Y, Y, 0, 0, Y, Y};
    // Texture vertices 4 ... 7 are not used by any face.
    const float u[8] = {0, 1, 1, 0}, v[8] = {1, 1, 0, 0};
    // Corners 0 to 3 lie at z = 0 and 4 to 7 at H, in the order box_faces indexes them.
    for (int i = 0; i < 8; ++i) w.vert(Point3(cx[i], cy[i], i < 4 ? 0.0f : H), Point3(u[i], v[i], 0.0f));
}

void stud_verts(Writer& w, const Brick& b, double cx, double cy) {
    // clamped keeps segs at 3 or more, so the step is finite and a cap fan exists.
    const double step = kTwoPi / b.segs;
    for (int ring = 0; ring < 2; ++ring) {
        // The bottom ring sits on the box top and the top ring stud_height above it. The UV maps
        // the unit circle into 0 to 1, with w equal to the ring number.
        const float z = float(ring == 0 ? b.height : b.height + b.stud_height);
        for (int k = 0; k < b.segs; ++k) {
            const double c = std::cos(k * step), s = std::sin(k * step);
            w.vert(Point3(float(cx + b.stud_radius * c), float(cy + b.stud_radius * s), z),
                   Point3(float(0.5 * c + 0.5), float(0.5 * s + 0.5), float(ring)));
        }
    }
}

void stud_faces(Writer& w, DWORD q, DWORD n) {
    for (DWORD k = 0; k < n; ++k) {
        const DWORD k1 = (k + 1) % n;
        // q is the stud's bottom ring and q + n its top ring. Each of the n sides is two triangles
        // in smoothing group 1, with the diagonal hidden.
        w.stud_face(q + k, q + n + k1, q + n + k, 0, 1, 1, 1);
        w.stud_face(q + k, q + k1, q + n + k1, 1, 1, 0, 1);
    }
    // Only the top is capped, by a fan from q + n: n − 2 triangles in group 2, so 3n − 2 faces per
    // stud. Six sides give 12 + 4 = 16.
    for (DWORD d = 1; d + 1 < n; ++d) w.stud_face(q + n, q + n + d, q + n + d + 1, 0, 1, 0, 2);
}

}  // namespace

Brick clamped(Brick b) {
    b.x = std::clamp(b.x, 1, 1000);
    b.y = std::clamp(b.y, 1, 1000);
    // The panel keeps at least 3 sides; fewer would leave no cap (or divide by zero).
    b.segs = std::clamp(b.segs, 3, 1000);
    return b;
}

// Eight box corners plus two rings per stud. One square with 6 sides gives 2·6 + 8 = 20.
int64_t vertex_count(const Brick& b) { return 2 * int64_t(b.x) * b.y * b.segs + 8; }
// Twelve box triangles plus 3n − 2 per stud. One square with 6 sides gives 16 + 12 = 28.
int64_t face_count(const Brick& b) { return int64_t(b.x) * b.y * (3 * int64_t(b.segs) - 2) + 12; }

void build_brick(Mesh& mesh, const Brick& b) {
    Writer w(mesh, b.mapping);
    box(w, b);
    // Studs are written with a in the outer loop and c in the inner, each centred on its square.
    // Stud s therefore starts at vertex 8 + 2ns, which the face loop below relies on.
    for (int a = 0; a < b.x; ++a)
        for (int c = 0; c < b.y; ++c) stud_verts(w, b, (a + 0.5) * b.size, (c + 0.5) * b.size);
    if (w.verts() != vertex_count(b)) assert1(__LINE__, __FILE__);

    BoxFace faces[12];
    box_faces(faces);
    // The box faces come first, all with material 0; the stud faces follow with material 1.
    for (const BoxFace& f : faces) w.face(f.v, f.vis, f.smooth, 0, f.tv);
    const DWORD n = DWORD(b.segs);
    // Stud s's first vertex is computed in 64 bits before narrowing to DWORD.
    for (int64_t s = 0; s < int64_t(b.x) * b.y; ++s) stud_faces(w, DWORD(8 + s * 2 * n), n);
    if (w.faces() != face_count(b)) assert1(__LINE__, __FILE__);
}

}  // namespace studbrick
