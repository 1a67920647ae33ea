/*
 * Fills a GeneratedMesh with a UV sphere of radius 100 for the drawing benchmarks. Vertices come
 * ring by ring from pole to pole, and each quad between two rings becomes two triangles. Each face
 * copies its normal from its first vertex. Face indices count from zero, so the mesh is expected
 * to start empty.
 */
#include "draw_scenes.h"

#include <algorithm>
#include <cmath>

namespace drawbench {

void uv_sphere_mesh(gelvo::GeneratedMesh& m, int triangles) {
    using gelvo::MeshFace;
    using gelvo::MeshVertex;
    // rings = segs = floor(sqrt(t / 2)), giving 2·rings·segs triangles; for example, 200000 gives
    // 316 and 199 712 triangles.
    int rings = int(std::sqrt(triangles / 2.0)), segs = rings;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segs; ++s) {
            double th = M_PI * r / rings, ph = 2 * M_PI * s / segs;
            MeshVertex v;
            float n[3] = {float(std::sin(th) * std::cos(ph)), float(std::cos(th)), float(std::sin(th) * std::sin(ph))};
            for (int k = 0; k < 3; ++k) v.position[k] = 100 * n[k], v.normal[k] = n[k];
            m.vertices.push_back(v);
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            // c and d are the same columns one ring further on; (s + 1) % segs wraps back to
            // column 0 at the seam.
            uint32_t a = r * segs + s, b = r * segs + (s + 1) % segs, c = a + segs, d = b + segs;
            MeshFace f1, f2;
            f1.vertex[0] = a, f1.vertex[1] = b, f1.vertex[2] = c;
            f2.vertex[0] = b, f2.vertex[1] = d, f2.vertex[2] = c;
            for (MeshFace* f : {&f1, &f2}) {
                const float* p = m.vertices[f->vertex[0]].normal;
                std::copy(p, p + 3, f->normal);
                m.faces.push_back(*f);
            }
        }
}

}  // namespace drawbench
