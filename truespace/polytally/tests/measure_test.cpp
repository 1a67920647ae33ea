// Area and volume of closed meshes, in and out of the origin, and faces
// that must add nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "measure.h"
#include "mesh_fixture.h"

namespace polytally::test {
namespace {

// One closed mesh with its expected surface area and signed volume.
struct MeshCase {
    const char* name;
    FixtureMesh mesh;
    double area;
    double volume;
};

TEST(MeasureFaces, ClosedMeshes) {
    // Moved cases show that the result does not depend on distance from the origin; flipped cases
    // show that reversing every face negates only the volume.
    const MeshCase cases[] = {
        {"unit cube", unit_cube(), 6, 1},
        {"inward cube", unit_cube().flipped(), 6, -1},
        {"cube far from origin", unit_cube().moved(100, -250, 40), 6, 1},
        {"triangulated cube", triangulated_cube(), 6, 1},
        {"non-convex prism", l_prism(), 14, 3},
        {"non-convex prism moved", l_prism().moved(-3, 7, 2), 14, 3},
        {"inward non-convex prism", l_prism().flipped(), 14, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Measures m = measure_faces(c.mesh.faces(), c.mesh.vxs);
        EXPECT_NEAR(m.area, c.area, 1e-5);
        EXPECT_NEAR(m.volume, c.volume, 1e-5);
    }
}

TEST(MeasureFaces, FacesWithoutAGoodShapeAddNothing) {
    FixtureMesh cube = unit_cube();
    const std::vector<int> two{0, 1};
    const std::vector<int> outside{0, 1, 99};
    const std::vector<int> negative{0, -1, 2};
    const std::vector<int> collinear{0, 1, 1};
    // Each extra face is bad in one way: two corners, an index past the eight vertices, a negative
    // index, a repeated corner with no area, a normal corner of 3 on a triangle, and a null corner
    // array. None may change the cube's 6 and 1.
    std::vector<tsxFACE> faces = cube.faces();
    faces.push_back({2, two.data(), {0, 1, 1}});
    faces.push_back({3, outside.data(), {2, 1, 0}});
    faces.push_back({3, negative.data(), {2, 1, 0}});
    faces.push_back({3, collinear.data(), {2, 1, 0}});
    faces.push_back({3, cube.corners[0].data(), {3, 1, 0}}); // normal corner past the end
    faces.push_back({4, nullptr, {2, 1, 0}});
    Measures m = measure_faces(faces, cube.vxs);
    EXPECT_NEAR(m.area, 6, 1e-6);
    EXPECT_NEAR(m.volume, 1, 1e-6);
}

TEST(MeasureFaces, EmptyAndNonFiniteInput) {
    // With no faces and no vertices, the area comes out as 0.
    EXPECT_EQ(measure_faces({}, {}).area, 0);
    FixtureMesh cube = unit_cube();
    // One infinite coordinate on the cube's faces makes the area non-finite; measure_faces passes
    // it on rather than hiding it.
    cube.vxs[6].x = std::numeric_limits<float>::infinity();
    // Not a number that could pass for a size: scaling then refuses it.
    EXPECT_FALSE(std::isfinite(measure_faces(cube.faces(), cube.vxs).area));
}

} // namespace
} // namespace polytally::test
