// Scene records: spare record, numbering, fusion commands, groups.
#include <gtest/gtest.h>

#include "gelvo/alloc.h"
#include "scene_fixtures.h"

namespace gelvo {
namespace {

// A new scene's objects list already holds one record, the spare, while object_count stays 0.
// Corners 0 and 6 of the bounding cube are opposite corners, and corners 0–3 and 4–7 form its two
// faces.
TEST(Scene, NewSceneHasOnlyTheSpareRecord) {
    Scene scene;
    EXPECT_EQ(scene.object_count, 0u);
    ASSERT_EQ(scene.objects.size(), 1u);
    EXPECT_FALSE(scene.spare().has_body());
    EXPECT_EQ(scene.bounding_cube[0], (Vec3{-2000, -2000, -2000}));
    EXPECT_EQ(scene.bounding_cube[6], (Vec3{2000, 2000, 2000}));
    // Consecutive corners of each face differ in exactly one coordinate.
    for (int face = 0; face < 2; ++face)
        for (int k = 0; k < 4; ++k) {
            // The (k + 1) % 4 wraps corner 3 back to corner 0, so the closing edge of each face is
            // checked too.
            const Vec3 a = scene.bounding_cube[face * 4 + k], b = scene.bounding_cube[face * 4 + (k + 1) % 4];
            EXPECT_EQ((a.x != b.x) + (a.y != b.y) + (a.z != b.z), 1) << face << k;
        }
    EXPECT_EQ(scene.views[3].orientation, kUser);
    EXPECT_STREQ(scene.views[1].label, "Right");
    EXPECT_EQ(scene.views[0].rotation[kUser], (Vec3{45, 45, 0}));
}

// The spheres get numbers 1 to 3. Deleting the one at index 2 frees number 3, but the next sphere
// still gets 4, named with four zero-padded digits.
TEST(Scene, NumbersAreNeverReused) {
    Scene scene;
    for (int i = 0; i < 3; ++i) create_gelsphere(scene, {float(i), 0, 0}, 2);
    delete_object(scene, 2);
    SceneObject* next = create_gelsphere(scene, {0, 0, 0}, 2);
    EXPECT_EQ(next->number, 4u);
    EXPECT_STREQ(next->name, "Gelsphere0004");
    EXPECT_EQ(scene.object_count, 3u);
    EXPECT_EQ(scene.objects.size(), 4u);  // three objects and the spare
}

// A rejected radius must leave no trace: no count change, no modified mark, and no body left on
// the spare.
TEST(Scene, TooSmallRadiusCreatesNothing) {
    Scene scene;
    EXPECT_EQ(create_gelsphere(scene, {0, 0, 0}, 0.4f), nullptr);
    EXPECT_EQ(scene.object_count, 0u);
    EXPECT_EQ(scene.scene_modified, 0u);
    EXPECT_FALSE(scene.spare().has_body());
}

// Switching to dura sets strength 4 and blue and reports a change. scene_modified is then reset,
// so the repeated call can be seen to report no change and leave the scene unmarked.
TEST(Scene, FusionCommandChangesOnlyWhenDifferent) {
    Scene scene;
    SceneObject& o = *create_gelsphere(scene, {0, 0, 0}, 5);
    EXPECT_TRUE(set_fusion(scene, o, kFusionDura));
    EXPECT_EQ(o.sphere->strength, 4.0f);
    EXPECT_EQ(o.sphere->colour, (Colour{0, 0, 1}));
    scene.scene_modified = 0;
    EXPECT_FALSE(set_fusion(scene, o, kFusionDura));
    EXPECT_EQ(scene.scene_modified, 0u);
}

// Menos blanda colours depend on sign and object kind. A negative sphere gets (0.75, 0.75, 0) and
// a negative spline (0.7, 0.7, 0). Turning the sphere positive gives (1, 1, 0.1), which differs
// from the (1, 1, 0) that fusion_colour returns.
TEST(Scene, MenosBlandaCommandColours) {
    Scene scene;
    SceneObject& sphere = *create_gelsphere(scene, {0, 0, 0}, 5);
    SceneObject& spline = *create_gelspline(scene, {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}}, {2, 2, 2});
    for (SceneObject* o : {&sphere, &spline}) set_sign(scene, *o, kSignNegative);
    set_fusion(scene, sphere, kFusionMenosBlanda);
    set_fusion(scene, spline, kFusionMenosBlanda);
    EXPECT_EQ(sphere.sphere->colour, (Colour{0.75f, 0.75f, 0}));
    EXPECT_EQ(spline.spline->colour, (Colour{0.7f, 0.7f, 0}));
    set_sign(scene, sphere, kSignPositive);
    EXPECT_EQ(sphere.sphere->colour, (Colour{1, 1, 0.1f}));
    EXPECT_EQ(fusion_colour(kFusionMenosBlanda, kSignPositive), (Colour{1, 1, 0}));  // the load table
}

// Two points are refused, and nothing is counted.
TEST(Scene, GelsplineNeedsThreePoints) {
    Scene scene;
    EXPECT_EQ(create_gelspline(scene, {{0, 0, 0}, {1, 0, 0}}, {2, 2}), nullptr);
    EXPECT_EQ(scene.object_count, 0u);
}

// Object a belongs to both groups, and deleting it must remove it from each. Deleting g1 at index
// 0 must then lower b's membership count, leaving only g2.
TEST(Scene, DeletingObjectsAndGroupsKeepsMembershipsConsistent) {
    Scene scene;
    SceneObject& a = *create_gelsphere(scene, {0, 0, 0}, 5);
    SceneObject& b = *create_gelsphere(scene, {9, 0, 0}, 5);
    Group& g1 = *create_group(scene);
    Group& g2 = *create_group(scene);
    EXPECT_STREQ(g2.name, "Grupo0002");
    add_to_group(scene, g1, a), add_to_group(scene, g1, b), add_to_group(scene, g2, a);
    EXPECT_EQ(a.group_memberships, 2u);
    delete_object(scene, 0);  // a
    EXPECT_EQ(g1.member_count(), 1u);
    EXPECT_EQ(g2.member_count(), 0u);
    delete_group(scene, 0);
    EXPECT_EQ(b.group_memberships, 0u);
    EXPECT_EQ(scene.group_count(), 1u);
    EXPECT_EQ(scene.object_count, 1u);
}

// Each FailAllocations lives for one iteration only. For every n, a failed creation must return
// null and leave the object count, list size and spare record as they were. Group creation is
// checked the same way.
TEST(Scene, OutOfMemoryLeavesTheListConsistent) {
    Scene scene;
    create_gelsphere(scene, {0, 0, 0}, 5);
    for (long n = 1; n <= 2; ++n) {
        FailAllocations fail(n);
        EXPECT_EQ(create_gelsphere(scene, {1, 0, 0}, 5), nullptr) << n;
        EXPECT_EQ(scene.object_count, 1u);
        EXPECT_EQ(scene.objects.size(), 2u);
        EXPECT_FALSE(scene.spare().has_body());
    }
    for (long n = 1; n <= 4; ++n) {
        FailAllocations fail(n);
        EXPECT_EQ(create_gelspline(scene, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, {2, 2, 2}), nullptr) << n;
        EXPECT_FALSE(scene.spare().has_body());
    }
    {
        FailAllocations fail(1);
        EXPECT_EQ(create_group(scene), nullptr);
    }
    EXPECT_EQ(scene.group_count(), 0u);
    EXPECT_EQ(scene.object_count, 1u);
}

// Clearing keeps the spare record but resets both number counters, so numbering restarts. It also
// restores the default bounding cube and unloads background images, freeing their pixels.
TEST(Scene, ClearingResetsEverything) {
    Scene scene;
    create_gelsphere(scene, {0, 0, 0}, 5);
    create_group(scene);
    scene.bounding_cube[0] = {1, 1, 1};
    scene.views[0].images[0].pixels.assign(12, 1);
    scene.views[0].images[0].loaded = 1;
    clear_scene(scene);
    EXPECT_EQ(scene.object_count, 0u);
    EXPECT_EQ(scene.last_object_number, 0u);
    EXPECT_EQ(scene.group_count(), 0u);
    EXPECT_EQ(scene.last_group_number, 0u);
    EXPECT_EQ(scene.objects.size(), 1u);
    EXPECT_EQ(scene.bounding_cube, default_bounding_cube());
    EXPECT_TRUE(scene.views[0].images[0].pixels.empty());
    EXPECT_EQ(scene.views[0].images[0].loaded, 0u);
}

}  // namespace
}  // namespace gelvo
