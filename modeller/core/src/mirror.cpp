// Mirror copies of objects and groups.
#include "gelvo/mirror.h"

#include "gelvo/alloc.h"
#include "gelvo/field.h"

namespace gelvo {
namespace {

// Reflection about the chosen face of a box on the enabled axes.
struct Reflection {
    Box box;
    MirrorSide side;
    MirrorAxes axes;

    // Example: for a box with x from 0 to 10 and v = 3, Right gives 17 and the other side gives
    // −3.
    static float about(float v, float min, float max, MirrorSide side) {
        return side == MirrorSide::Right ? 2 * max - v : 2 * min - v;
    }
    // Only the enabled axes change. With none enabled, the point comes back unchanged.
    Vec3 operator()(Vec3 p) const {
        if (axes.x)
            p.x = about(p.x, box.x_min, box.x_max, side);
        if (axes.y)
            p.y = about(p.y, box.y_min, box.y_max, side);
        if (axes.z)
            p.z = about(p.z, box.z_min, box.z_max, side);
        return p;
    }
};

void copy_sphere(const GelsphereBody &from, GelsphereBody &to, const Reflection &reflect) {
    to.centre = reflect(from.centre);
    to.radius = from.radius;
    to.strength = from.strength;
    to.sign = from.sign;
    to.fusion = from.fusion;
    to.colour = from.colour;
    update_gelsphere(to);
}

// Control points and sample centres are reflected, radii copied; the curve is
// not resampled, only its rings and boxes rebuilt.
bool copy_spline(const GelsplineBody &from, GelsplineBody &to, const Reflection &reflect) {
    // The knot array is sized from the source's control point count, and only the prefix the two
    // knot arrays share is copied.
    if (!try_resize(to.knots, from.control_point_count() + 3) ||
        !try_resize(to.control_points, from.control_points.size()) ||
        !try_resize(to.samples, from.samples.size()))
        return false;
    for (size_t i = 0; i < to.knots.size() && i < from.knots.size(); ++i)
        to.knots[i] = from.knots[i];
    for (size_t i = 0; i < from.control_points.size(); ++i)
        to.control_points[i].position = reflect(from.control_points[i].position);
    for (size_t i = 0; i < from.samples.size(); ++i) {
        to.samples[i].centre = reflect(from.samples[i].centre);
        to.samples[i].radius = from.samples[i].radius;
    }
    to.samples_per_segment = from.samples_per_segment;
    to.sample_count = from.sample_count;
    to.strength = from.strength;
    to.sign = from.sign;
    to.fusion = from.fusion;
    to.colour = from.colour;
    to.last_radius = from.last_radius;
    // The copy is marked complete, with every editing state cleared.
    to.complete = 1;
    to.setting_radii = 0;
    to.moving_control_point = 0;
    to.changing_radius = 0;
    build_rings(to);
    update_spline_boxes(to);
    return true;
}

// Builds the copy in the spare record. On failure nothing of it remains and
// the object numbering is as before.
SceneObject *make_copy(Scene &scene, const SceneObject &source, const Reflection &reflect) {
    if (!source.has_body())
        return nullptr;
    // begin_object increments last_object_number, and abandon_object does not restore it. The
    // saved number puts the numbering back on any failure.
    const uint32_t last_number = scene.last_object_number;
    SceneObject *copy = begin_object(scene, source.sphere ? kGelsphere : kGelspline);
    bool ok = copy != nullptr;
    if (ok && source.sphere)
        copy_sphere(*source.sphere, *copy->sphere, reflect);
    if (ok && source.spline)
        ok = copy_spline(*source.spline, *copy->spline, reflect);
    // An abandon is needed only when the spare was filled (copy non-null) and the spline copy
    // failed. A failed begin_object has not counted anything.
    if (copy && !ok)
        abandon_object(scene);
    if (ok)
        ok = finish_object(scene); // abandons by itself on failure
    if (!ok) {
        scene.last_object_number = last_number;
        return nullptr;
    }
    // After finish_object, the new object is the last counted one. The fresh spare follows it.
    return scene.objects[scene.object_count - 1].get();
}

} // namespace

SceneObject *mirror_object(Scene &scene, const SceneObject &source, MirrorSide side,
                           MirrorAxes axes, Reporter &reporter) {
    // The reflection is about the source's own box. Example: a Right mirror on x of a box from 0
    // to 10 gives a copy spanning 10 to 20, with a centre at 3 moving to 17.
    SceneObject *copy = make_copy(scene, source, Reflection{object_box(source), side, axes});
    if (!copy) {
        reporter.show(source.spline ? msg::kNoMemoryMirrorGelspline
                                    : msg::kNoMemoryMirrorGelsphere);
        return nullptr;
    }
    scene.scene_modified = 1;
    return copy;
}

Group *mirror_group(Scene &scene, Group &source, MirrorSide side, MirrorAxes axes,
                    Reporter &reporter) {
    if (source.member_count() == 0) {
        reporter.show(msg::kEmptyGroup);
        return nullptr;
    }
    // Copy the member list first: the new group may move the group list.
    std::vector<const SceneObject *> members;
    for (const GroupMember &m : source.members)
        if (m.object)
            members.push_back(m.object);
    // The source box is refreshed before it is used as the reflection box for every member.
    update_group_box(source);
    const Reflection reflect{source.box, side, axes};
    Group *group = create_group(scene);
    if (!group) {
        reporter.show(msg::kNoMemoryGroup);
        return nullptr;
    }
    // A copy that cannot join the group is deleted again. The first failure stops the loop, but
    // the group is still returned with the copies made so far.
    for (const SceneObject *member : members) {
        SceneObject *copy = make_copy(scene, *member, reflect);
        if (copy && !add_to_group(scene, *group, *copy)) {
            delete_object(scene, scene.object_count - 1);
            copy = nullptr;
        }
        if (!copy) {
            reporter.show(msg::kNoMemoryMirrorCopies);
            break;
        }
    }
    update_group_box(*group);
    scene.scene_modified = 1;
    return group;
}

} // namespace gelvo
