// Mirror copies of objects and groups: placement on the enabled axes,
// numbering and naming, memberships, and running out of memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gelvo/alloc.h"
#include "gelvo/field.h"
#include "gelvo/mirror.h"

namespace gelvo {
namespace {

// Each case mirrors a radius-5 sphere at the origin, whose box spans -5 to 5 on every axis. On an
// enabled axis the centre is reflected about the box face on the chosen side: the Right face at 5
// gives 2·5 − 0 = 10, and the Left face at -5 gives -10. An axis that is not enabled keeps 0, so
// Right with {true, true, false} lands at (10, 10, 0).
TEST(MirrorObject, GelspherePlacementFollowsSideAndAxes) {
    struct Case {
        MirrorSide side;
        MirrorAxes axes;
        Vec3 centre;
    } cases[] = {
        {MirrorSide::Right, {true, false, false}, {10, 0, 0}},
        {MirrorSide::Right, {true, true, false}, {10, 10, 0}},
        {MirrorSide::Left, {true, true, true}, {-10, -10, -10}},
        {MirrorSide::Left, {false, false, true}, {0, 0, -10}},
    };
    for (const Case &c : cases) {
        Scene scene;
        SceneObject *source = create_gelsphere(scene, {0, 0, 0}, 5);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(set_fusion(scene, *source, kFusionDura));
        // Cleared here so that the check below shows mirror_object itself marks the scene as
        // modified.
        scene.scene_modified = 0;
        RecordingReporter reporter;
        SceneObject *copy = mirror_object(scene, *source, c.side, c.axes, reporter);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->sphere->centre, c.centre);
        EXPECT_EQ(copy->sphere->radius, 5);
        EXPECT_EQ(copy->sphere->fusion, kFusionDura);
        EXPECT_EQ(copy->sphere->colour, source->sphere->colour);
        EXPECT_EQ(copy->sphere->box.x_min, c.centre.x - 5);
        // The copy takes the number after the source's, and its name carries that number padded to
        // four digits.
        EXPECT_EQ(copy->number, 2u);
        EXPECT_STREQ(copy->name, "Gelsphere0002");
        EXPECT_EQ(scene.object_count, 2u);
        // A successful copy leaves the scene's spare slot without a body.
        EXPECT_FALSE(scene.spare().has_body());
        EXPECT_EQ(scene.scene_modified, 1u);
        EXPECT_TRUE(reporter.shown.empty());
    }
}

// The arch rises to y = 8 between two ends at y = 0, so a mirror on y alone shows whether every
// sample and control point is reflected as y' = 2·top − y.
TEST(MirrorObject, GelsplineCurvatureReversesOnTheMirroredAxis) {
    Scene scene;
    SceneObject *source = create_gelspline(scene, {{0, 0, 0}, {10, 8, 0}, {20, 0, 0}}, {2, 3, 2});
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(add_to_group(scene, *create_group(scene), *source));
    RecordingReporter reporter;
    SceneObject *copy =
        mirror_object(scene, *source, MirrorSide::Right, {false, true, false}, reporter);
    ASSERT_NE(copy, nullptr);
    const GelsplineBody &a = *source->spline;
    const GelsplineBody &b = *copy->spline;
    EXPECT_EQ(copy->group_memberships, 0u); // a free object though the source is grouped
    EXPECT_STREQ(copy->name, "Gelspline0002");
    EXPECT_EQ(b.control_point_count(), a.control_point_count());
    EXPECT_EQ(b.sample_count, a.sample_count);
    // One knot more than three per control point count: the three control points here give 6
    // knots.
    EXPECT_EQ(b.knots.size(), a.control_point_count() + 3u);
    EXPECT_EQ(b.complete, 1u);
    // Reflected about y = the box's top: the arch now opens downward.
    const float top = a.box.y_max;
    for (uint32_t i = 0; i < a.sample_count; ++i) {
        EXPECT_FLOAT_EQ(b.samples[i].centre.x, a.samples[i].centre.x);
        EXPECT_FLOAT_EQ(b.samples[i].centre.y, 2 * top - a.samples[i].centre.y);
        EXPECT_EQ(b.samples[i].radius, a.samples[i].radius);
    }
    // The middle control point at y = 8 follows the same reflection as the samples.
    EXPECT_FLOAT_EQ(b.control_points[1].position.y, 2 * top - 8);
    EXPECT_FLOAT_EQ(b.box.y_min, top); // touches the source
    // Rings are rebuilt around the reflected centres.
    const SplineSample &mid = b.samples[b.sample_count / 2];
    // Every ring point must lie one radius from the reflected centre, within 1e-3.
    for (const Vec3 &p : mid.ring) {
        float dx = p.x - mid.centre.x, dy = p.y - mid.centre.y, dz = p.z - mid.centre.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), mid.radius, 1e-3);
    }
}

// Run once for a Gelsphere and once for a Gelspline, because each kind reports its own
// out-of-memory message.
TEST(MirrorObject, OutOfMemoryLeavesTheSceneUnchanged) {
    for (bool spline : {false, true}) {
        Scene scene;
        SceneObject *source =
            spline ? create_gelspline(scene, {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, {2, 2, 2})
                   : create_gelsphere(scene, {0, 0, 0}, 5);
        ASSERT_NE(source, nullptr);
        // Fail each allocation in turn until the copy needs no more.
        for (long n = 1;; ++n) {
            // Taken before each attempt, so a failed copy can be shown to use up neither an object
            // slot nor an object number.
            const uint32_t count = scene.object_count, last = scene.last_object_number;
            RecordingReporter reporter;
            FailAllocations fail(n);
            SceneObject *copy = mirror_object(scene, *source, MirrorSide::Right, {}, reporter);
            // When the n-th allocation is never reached, the copy needed fewer than n allocations
            // and must have succeeded. Requiring n > 1 proves that at least one earlier attempt
            // was failed.
            if (!fail.triggered()) {
                EXPECT_NE(copy, nullptr);
                EXPECT_GT(n, 1);
                break;
            }
            EXPECT_EQ(copy, nullptr) << n;
            // Exactly one message per failed attempt, whichever allocation failed.
            ASSERT_EQ(reporter.shown.size(), 1u);
            EXPECT_STREQ(reporter.shown[0].text, spline ? msg::kNoMemoryMirrorGelspline.text
                                                        : msg::kNoMemoryMirrorGelsphere.text);
            EXPECT_EQ(scene.object_count, count);
            EXPECT_EQ(scene.last_object_number, last);
            EXPECT_FALSE(scene.spare().has_body());
        }
    }
}

// Group of two spheres: radius 5 at the origin and radius 2 at x = 20, so the group box spans x
// from -5 to 22.
struct GroupScene : ::testing::Test {
    Scene scene;
    Group *group = nullptr;
    void SetUp() override {
        group = create_group(scene);
        SceneObject *a = create_gelsphere(scene, {0, 0, 0}, 5);
        SceneObject *b = create_gelsphere(scene, {20, 0, 0}, 2);
        ASSERT_TRUE(add_to_group(scene, *group, *a));
        ASSERT_TRUE(add_to_group(scene, *group, *b));
    }
};

TEST_F(GroupScene, CopiesEveryMemberAboutTheGroupBox) {
    RecordingReporter reporter;
    Group *copy = mirror_group(scene, *group, MirrorSide::Right, {true, false, false}, reporter);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(scene.object_count, 4u);
    EXPECT_EQ(scene.group_count(), 2u);
    EXPECT_STREQ(copy->name, "Grupo0002");
    // The copies keep the members' order, so member 0 comes from the sphere at the origin: 2·22 −
    // 0 = 44. Member 1 comes from the sphere at x = 20: 2·22 − 20 = 24.
    ASSERT_EQ(copy->member_count(), 2u);
    // The group box runs from x = -5 to 22: the copies land at 44 and 24.
    EXPECT_EQ(copy->members[0].object->sphere->centre, (Vec3{44, 0, 0}));
    EXPECT_EQ(copy->members[1].object->sphere->centre, (Vec3{24, 0, 0}));
    // Each copy belongs only to the new group, and its member record holds the copy's own number
    // and a back link to the copy group.
    for (const GroupMember &m : copy->members) {
        EXPECT_EQ(m.object->group_memberships, 1u);
        EXPECT_EQ(m.object_number, m.object->number);
        EXPECT_EQ(m.group, copy);
    }
    EXPECT_EQ(scene.object(0).sphere->centre, (Vec3{0, 0, 0})); // sources unchanged
    // The source keeps its single membership, so mirroring does not add the sources to the new
    // group.
    EXPECT_EQ(scene.object(1).group_memberships, 1u);
}

TEST_F(GroupScene, RefusalsAndOutOfMemory) {
    RecordingReporter reporter;
    Group *empty = create_group(scene);
    // A group without members yields null and exactly one message.
    EXPECT_EQ(mirror_group(scene, *empty, MirrorSide::Left, {}, reporter), nullptr);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_STREQ(reporter.shown[0].text, msg::kEmptyGroup.text);

    reporter.shown.clear();
    {
        FailAllocations fail(1); // the group record
        EXPECT_EQ(mirror_group(scene, *group, MirrorSide::Left, {}, reporter), nullptr);
    }
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_STREQ(reporter.shown[0].text, msg::kNoMemoryGroup.text);
    // The fixture's group plus the empty one: a failed group record adds no group.
    EXPECT_EQ(scene.group_count(), 2u);

    // Every allocation after the group's fails: the group stays with what was copied.
    reporter.shown.clear();
    const uint32_t objects = scene.object_count;
    Group *partial = nullptr;
    // With the second argument set, every allocation from the n-th onward fails. The loop searches
    // for an n at which the first member is copied and the second is not, giving up after 40
    // tries.
    for (long n = 2; n < 40 && !partial; ++n) {
        FailAllocations fail(n, true);
        reporter.shown.clear();
        Group *made = mirror_group(scene, *group, MirrorSide::Left, {}, reporter);
        if (made && made->member_count() == 1)
            partial = made;
    }
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_STREQ(reporter.shown[0].text, msg::kNoMemoryMirrorCopies.text);
    // The object copied before the failure stays in the scene.
    EXPECT_GE(scene.object_count, objects + 1);
    // No object may be left in the scene without a body, even after a part-way failure.
    for (uint32_t i = 0; i < scene.object_count; ++i)
        EXPECT_TRUE(scene.object(i).has_body());
}

} // namespace
} // namespace gelvo
