// Scene records: fusion table, defaults, creation, deletion and groups.
#include "gelvo/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gelvo/alloc.h"
#include "gelvo/field.h"

namespace gelvo {
namespace {

// Each row gives a fusion code, its label, and the strength and reach factor read by set_fusion
// and reach_factor.
constexpr FusionInfo kFusionTable[] = {
    {kFusionBlanda, "Blanda", 1.0f, 2.0},
    {kFusionMenosBlanda, "Menos blanda", 1.3f, 1.75},
    {kFusionMenosDura, "Menos dura", 2.0f, 1.5},
    {kFusionDura, "Dura", 4.0f, 1.25},
};

constexpr const char* kViewLabels[kViewCount] = {"Front", "Right", "Top", "User"};
constexpr uint32_t kViewOrientations[kViewCount] = {kFront, kRight, kTop, kUser};

void name_object(SceneObject& object) {
    char text[32];
    // The number is zero-padded to four digits, so 7 gives Gelsphere0007.
    std::snprintf(text, sizeof text, object.kind == kGelsphere ? "Gelsphere%04u" : "Gelspline%04u", object.number);
    set_name(object.name, text);
}

Box union_box(const Box& a, const Box& b) {
    return {std::min(a.x_min, b.x_min), std::max(a.x_max, b.x_max), std::min(a.y_min, b.y_min),
            std::max(a.y_max, b.y_max), std::min(a.z_min, b.z_min), std::max(a.z_max, b.z_max)};
}

// Colour after a fusion or sign command (slightly different from the load table).
Colour command_colour(const SceneObject& object, uint32_t fusion, uint32_t sign, bool fusion_command) {
    if (fusion == kFusionMenosBlanda) {
        if (sign == kSignPositive) return {1, 1, 0.1f};
        if (fusion_command && object.kind == kGelsphere) return {0.75f, 0.75f, 0};
    }
    return fusion_colour(fusion, sign);
}

// These accessors take the spline branch whenever sphere is null, so their callers check
// has_body() first.
uint32_t& body_fusion(SceneObject& o) { return o.sphere ? o.sphere->fusion : o.spline->fusion; }
uint32_t& body_sign(SceneObject& o) { return o.sphere ? o.sphere->sign : o.spline->sign; }
float& body_strength(SceneObject& o) { return o.sphere ? o.sphere->strength : o.spline->strength; }
Colour& body_colour(SceneObject& o) { return o.sphere ? o.sphere->colour : o.spline->colour; }

}  // namespace

const FusionInfo* fusion_info(uint32_t code) {
    for (const auto& row : kFusionTable)
        if (row.code == code) return &row;
    return nullptr;
}

double reach_factor(uint32_t code) {
    const FusionInfo* info = fusion_info(code);
    // A code missing from the table gives 1.0.
    return info ? info->reach_factor : 1.0;
}

Colour fusion_colour(uint32_t fusion, uint32_t sign) {
    bool positive = sign == kSignPositive;
    switch (fusion) {
        case kFusionMenosBlanda: return positive ? Colour{1, 1, 0} : Colour{0.7f, 0.7f, 0};
        case kFusionMenosDura: return positive ? Colour{0, 1, 0} : Colour{0, 0.7f, 0};
        case kFusionDura: return positive ? Colour{0, 0, 1} : Colour{0, 1, 1};
        // Any code not listed, including the first table row, takes these colours.
        default: return positive ? Colour{1, 0, 0} : Colour{1, 0, 0.75f};
    }
}

void BackgroundImageSlot::clear_pixels() {
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<uint8_t>().swap(pixels);
    loaded = 0;
    shown = 0;
}

Vec3 default_rotation(uint32_t orientation) {
    static constexpr Vec3 kRotations[kOrientationCount] = {
        {0, 0, 0}, {0, 180, 0}, {0, -90, 0}, {0, 90, 0}, {90, 0, 0}, {-90, 0, 0}, {45, 45, 0}};
    // An orientation out of range gives the zero vector.
    return orientation < kOrientationCount ? kRotations[orientation] : Vec3{};
}

ViewSettings default_view(int viewport) {
    ViewSettings view;
    for (int o = 0; o < kOrientationCount; ++o) {
        view.rotation[o] = default_rotation(o);
        view.extent[o] = 2500.0f;
    }
    view.orientation = kViewOrientations[viewport];
    std::strncpy(view.label, kViewLabels[viewport], sizeof view.label - 1);
    return view;
}

std::array<Vec3, 8> default_bounding_cube() {
    // Corners 0-1-2-3 and 4-5-6-7 run round the two faces at -z and +z, so the
    // edges 0-1, 1-2, 2-3, 3-0 (and 0-4, 1-5, ...) are the cube's edges.
    std::array<Vec3, 8> cube;
    for (int i = 0; i < 8; ++i) {
        const int around = i & 3;
        // Example: i = 6 gives around 2, so x, y and z are all high: (2000, 2000, 2000).
        const bool x_high = around == 1 || around == 2, y_high = around >= 2, z_high = i >= 4;
        cube[i] = {x_high ? 2000.0f : -2000.0f, y_high ? 2000.0f : -2000.0f, z_high ? 2000.0f : -2000.0f};
    }
    return cube;
}

Scene::Scene() {
    for (int v = 0; v < kViewCount; ++v) views[v] = default_view(v);
    bounding_cube = default_bounding_cube();
    // The one empty record is the spare that begin_object fills.
    objects.push_back(std::make_unique<SceneObject>());
}

void set_name(char (&field)[kNameSize], const std::string& name) {
    std::memset(field, 0, kNameSize);
    // The field is zero-filled first and at most kNameSize − 1 bytes are copied, so the name is
    // always terminated and longer names are cut.
    std::memcpy(field, name.data(), std::min(name.size(), kNameSize - 1));
}

namespace {

bool rename(Scene& scene, char (&field)[kNameSize], const std::string& name) {
    char renamed[kNameSize];
    set_name(renamed, name);
    // The comparison is made after truncation. A name that truncates to the current one counts as
    // no change and does not mark the scene modified.
    if (std::strncmp(renamed, field, kNameSize) == 0) return false;
    std::memcpy(field, renamed, kNameSize);
    scene.scene_modified = 1;
    return true;
}

}  // namespace

bool rename_object(Scene& scene, SceneObject& object, const std::string& name) {
    return rename(scene, object.name, name);
}

bool rename_group(Scene& scene, Group& group, const std::string& name) { return rename(scene, group.name, name); }

void clear_scene(Scene& scene) {
    scene.groups.clear();
    scene.objects.clear();
    // The spare record is recreated. The view settings other than image pixels are kept.
    scene.objects.push_back(std::make_unique<SceneObject>());
    scene.object_count = 0;
    scene.last_object_number = 0;
    scene.last_group_number = 0;
    scene.scene_modified = 0;
    scene.mesh.clear();
    scene.mesh_exists = 0;
    scene.bounding_cube = default_bounding_cube();
    for (auto& view : scene.views)
        for (auto& slot : view.images) slot.clear_pixels();
}

// The object is counted and numbered at once. finish_object or abandon_object must follow. If the
// body allocation fails, nothing is counted.
SceneObject* begin_object(Scene& scene, ObjectKind kind) {
    SceneObject& spare = scene.spare();
    if (kind == kGelsphere) {
        spare.sphere = try_make<GelsphereBody>();
        if (!spare.sphere) return nullptr;
    } else {
        spare.spline = try_make<GelsplineBody>();
        if (!spare.spline) return nullptr;
        spare.spline->samples_per_segment = scene.samples_per_segment;
    }
    spare.kind = kind;
    ++scene.object_count;
    spare.number = ++scene.last_object_number;
    return &spare;
}

bool finish_object(Scene& scene) {
    auto next_spare = try_make<SceneObject>();
    // The next spare and room in the vector are obtained before anything is committed. On failure
    // the object is abandoned, but last_object_number stays advanced.
    if (!next_spare || !try_grow(scene.objects)) {
        abandon_object(scene);
        return false;
    }
    name_object(scene.spare());
    scene.objects.push_back(std::move(next_spare));
    scene.scene_modified = 1;
    return true;
}

void abandon_object(Scene& scene) {
    SceneObject& spare = scene.spare();
    // A spare without a body has nothing to undo, so a second call changes nothing.
    if (!spare.has_body()) return;
    spare = SceneObject{};
    --scene.object_count;
}

SceneObject* create_gelsphere(Scene& scene, Vec3 centre, float radius) {
    if (radius < 0.5f) return nullptr;
    SceneObject* object = begin_object(scene, kGelsphere);
    if (!object) return nullptr;
    object->sphere->centre = centre;
    object->sphere->radius = radius;
    update_gelsphere(*object->sphere);
    if (!finish_object(scene)) return nullptr;
    // finish_object appends the new spare at the end, so the finished object is second to last.
    return scene.objects[scene.objects.size() - 2].get();
}

SceneObject* create_gelspline(Scene& scene, const std::vector<Vec3>& points, const std::vector<float>& radii) {
    if (points.size() < 3 || radii.size() != points.size()) return nullptr;
    SceneObject* object = begin_object(scene, kGelspline);
    if (!object) return nullptr;
    GelsplineBody& body = *object->spline;
    if (!try_reserve(body.control_points, points.size())) {
        abandon_object(scene);
        return nullptr;
    }
    for (Vec3 p : points) body.control_points.push_back({p});
    if (!allocate_spline_arrays(body)) {
        abandon_object(scene);
        return nullptr;
    }
    sample_curve(body);
    // Radius of control point c lies in sample 3 + c·N; the last one in T + 2.
    const uint32_t m = body.control_point_count(), n = body.samples_per_segment;
    float previous = 1.0f;
    for (uint32_t c = 0; c < m; ++c) {
        float r = radii[c];
        if (c > 0 && r < 1.5f) r = previous;
        // Example with m = 4 and N = 8: control points 0, 1 and 2 go to samples 3, 11 and 19, and
        // the last one goes to 3·8 + 2 = 26. A radius below 1.5 after the first point takes the
        // previous one; the first is kept as given.
        uint32_t index = c + 1 < m ? 3 + c * n : (m - 1) * n + 2;
        body.samples[index].radius = r;
        previous = r;
    }
    body.last_radius = previous;
    rebuild_spline(body);
    body.complete = 1;
    if (!finish_object(scene)) return nullptr;
    return scene.objects[scene.objects.size() - 2].get();
}

int object_index(const Scene& scene, const SceneObject* object) {
    // The search is bounded by object_count, so the spare is never found. Not found gives −1.
    for (uint32_t i = 0; i < scene.object_count && i < scene.objects.size(); ++i)
        if (scene.objects[i].get() == object) return static_cast<int>(i);
    return -1;
}

SceneObject* find_object(Scene& scene, uint32_t number) {
    for (uint32_t i = 0; i < scene.object_count; ++i)
        if (scene.objects[i]->number == number) return scene.objects[i].get();
    return nullptr;
}

void delete_object(Scene& scene, uint32_t index) {
    if (index >= scene.object_count) return;
    SceneObject* object = scene.objects[index].get();
    // The object is dropped from every group's member list before it is erased. Objects after it
    // move down one index.
    for (auto& group : scene.groups) {
        auto& members = group->members;
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [&](const GroupMember& m) { return m.object == object; }),
                      members.end());
    }
    scene.objects.erase(scene.objects.begin() + index);
    --scene.object_count;
    scene.scene_modified = 1;
}

bool set_fusion(Scene& scene, SceneObject& object, uint32_t fusion) {
    const FusionInfo* info = fusion_info(fusion);
    // The call does nothing for an object with no body, an unknown code, or an unchanged code.
    // Otherwise strength is reset to the table's value, and a gelsphere's reach is prepared again.
    if (!object.has_body() || !info || body_fusion(object) == fusion) return false;
    body_fusion(object) = fusion;
    body_strength(object) = info->strength;
    body_colour(object) = command_colour(object, fusion, body_sign(object), true);
    if (object.sphere) prepare_reach(*object.sphere);
    scene.scene_modified = 1;
    return true;
}

bool set_sign(Scene& scene, SceneObject& object, uint32_t sign) {
    // The sign value is not checked against a list. An unchanged sign returns false.
    if (!object.has_body() || body_sign(object) == sign) return false;
    body_sign(object) = sign;
    body_colour(object) = command_colour(object, body_fusion(object), sign, false);
    scene.scene_modified = 1;
    return true;
}

Group* create_group(Scene& scene) {
    auto group = try_make<Group>();
    // The group number advances only after both allocations succeed.
    if (!group || !try_grow(scene.groups)) return nullptr;
    group->number = ++scene.last_group_number;
    char text[32];
    std::snprintf(text, sizeof text, "Grupo%04u", group->number);
    set_name(group->name, text);
    scene.groups.push_back(std::move(group));
    scene.scene_modified = 1;
    return scene.groups.back().get();
}

bool add_to_group(Scene& scene, Group& group, SceneObject& object) {
    // No duplicate check is made, so the same object can join a group twice, and each join counts
    // a membership.
    if (!try_push_back(group.members, GroupMember{&group, object.number, &object, 0})) return false;
    ++object.group_memberships;
    scene.scene_modified = 1;
    return true;
}

void remove_member(Scene& scene, Group& group, uint32_t member_index) {
    if (member_index >= group.members.size()) return;
    SceneObject* object = group.members[member_index].object;
    // The count is only decremented when it is positive, so it never wraps below zero.
    if (object && object->group_memberships > 0) --object->group_memberships;
    group.members.erase(group.members.begin() + member_index);
    scene.scene_modified = 1;
}

void delete_group(Scene& scene, uint32_t index) {
    if (index >= scene.groups.size()) return;
    Group& group = *scene.groups[index];
    while (!group.members.empty()) remove_member(scene, group, group.member_count() - 1);
    scene.groups.erase(scene.groups.begin() + index);
    scene.scene_modified = 1;
}

Box object_box(const SceneObject& object) {
    if (object.sphere) return object.sphere->box;
    if (object.spline) return object.spline->box;
    // An object with no body gives a default Box.
    return {};
}

void update_group_box(Group& group) {
    // The box starts from a default Group's box and takes the union of every member that has an
    // object.
    group.box = Group{}.box;
    for (const auto& member : group.members)
        if (member.object) group.box = union_box(group.box, object_box(*member.object));
}

}  // namespace gelvo
