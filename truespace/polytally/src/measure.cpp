// Area by the polygon cross-product sum, volume by the divergence theorem:
// V = 1/3 * sum over faces of area * (p . n) for any point p of the face.
#include "measure.h"

#include <cmath>

namespace polytally {

namespace {

struct V3 {
    double x, y, z;
};

V3 to_v3(const CtsxVector3f& v) { return {v.x, v.y, v.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

bool corners_valid(const tsxFACE& f, std::size_t vertex_count) {
    if (f.nbrVxs < 3 || !f.vxs)
        return false;
    for (int c : f.normCorners)
        if (c < 0 || c >= f.nbrVxs)
            return false;
    for (int j = 0; j < f.nbrVxs; ++j)
        if (f.vxs[j] < 0 || std::size_t(f.vxs[j]) >= vertex_count)
            return false;
    return true;
}

// Unit normal from the three normal corners; false when it is not defined.
bool face_normal(const tsxFACE& f, std::span<const CtsxVector3f> w, V3& n) {
    V3 a = to_v3(w[f.vxs[f.normCorners[0]]]);
    V3 b = to_v3(w[f.vxs[f.normCorners[1]]]);
    V3 c = to_v3(w[f.vxs[f.normCorners[2]]]);
    n = cross(a - b, c - b);
    double len = std::sqrt(dot(n, n));
    if (!(len > 0) || !std::isfinite(len))
        return false;
    n = {n.x / len, n.y / len, n.z / len};
    return true;
}

} // namespace

Measures measure_faces(std::span<const tsxFACE> faces, std::span<const CtsxVector3f> world) {
    double area = 0, volume3 = 0;
    for (const tsxFACE& f : faces) {
        V3 n;
        if (!corners_valid(f, world.size()) || !face_normal(f, world, n))
            continue;
        // Sum of the edge cross products, closing with last x first.
        V3 s{0, 0, 0};
        V3 prev = to_v3(world[f.vxs[f.nbrVxs - 1]]);
        for (int j = 0; j < f.nbrVxs; ++j) {
            V3 cur = to_v3(world[f.vxs[j]]);
            s = s + cross(prev, cur);
            prev = cur;
        }
        double face_area = std::fabs(dot(s, n)) / 2;
        area += face_area;
        volume3 += face_area * dot(to_v3(world[f.vxs[0]]), n);
    }
    return {area, volume3 * double(0.33333334f)};
}

} // namespace polytally
