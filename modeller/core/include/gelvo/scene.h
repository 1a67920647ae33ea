// The modeller's scene: soft objects, groups, view settings with background
// image slots, the bounding cube and the parameters of mesh generation.
//
// Records are plain structures owned by the Scene. Objects and groups are held
// in creation order by owning pointers so that references to them (group
// members, tree entries) stay valid while the lists grow.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gelvo/mesh.h"

namespace gelvo {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Colour {
    float r = 0, g = 0, b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// min/duz box: x min, x duz (max), y min, y duz, z min, z duz.
struct Box {
    float x_min = 0, x_max = 0, y_min = 0, y_max = 0, z_min = 0, z_max = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// Sign and fusion codes as stored in bodies and scene files.
inline constexpr uint32_t kSignPositive = 700;
inline constexpr uint32_t kSignNegative = 702;
inline constexpr uint32_t kFusionBlanda = 704;
inline constexpr uint32_t kFusionMenosBlanda = 706;
inline constexpr uint32_t kFusionMenosDura = 708;
inline constexpr uint32_t kFusionDura = 710;

struct FusionInfo {
    uint32_t code;
    const char* label;  // "Blanda", ... (UTF-8)
    float strength;
    double reach_factor;
};

// The fusion table row for a code, or nullptr for a code that is not one of
// 704, 706, 708, 710.
const FusionInfo* fusion_info(uint32_t code);
// Reach factor of a fusion code; 1.0 for an unknown code.
double reach_factor(uint32_t code);
// Display colour set at load and creation (fusion type, sign).
Colour fusion_colour(uint32_t fusion, uint32_t sign);

enum ObjectKind : uint32_t { kGelsphere = 1, kGelspline = 2 };

inline constexpr int kSurfacePointCount = 62;  // pole, five rings of 12, pole
inline constexpr int kRingPoints = 12;
inline constexpr int kEndCapSamples = 3;  // at each end of a Gelspline

struct GelsphereBody {
    Vec3 centre;
    float radius = 0;
    float strength = 1.0f;
    uint32_t sign = kSignPositive;
    uint32_t fusion = kFusionBlanda;
    float reach2 = 0, reach4 = 0, reach6 = 0;  // prepared R², R⁴, R⁶
    Box box;
    std::array<Vec3, kSurfacePointCount> surface_points{};
    Colour colour{1, 0, 0};
};

struct ControlPoint {
    Vec3 position;
};

struct SplineSample {
    Vec3 centre;
    float radius = 0;
    std::array<Vec3, kRingPoints> ring{};
    // Ring normals; the first and last sample hold the tube end's unit axis
    // direction in normals[0] instead.
    std::array<Vec3, kRingPoints> normals{};
};

struct GelsplineBody {
    std::vector<uint32_t> knots;  // control point count + 3 entries
    float strength = 1.0f;
    uint32_t sign = kSignPositive;
    uint32_t fusion = kFusionBlanda;
    Box box;        // samples' centre ∓ radius
    Box field_box;  // samples' centre ∓ 1.6 × radius
    uint32_t moving_control_point = 0;
    uint32_t changing_radius = 0;
    Colour colour{1, 0, 0};
    float last_radius = 1.0f;
    uint32_t complete = 0;
    uint32_t setting_radii = 0;
    uint32_t samples_per_segment = 6;
    uint32_t sample_count = 0;  // samples in use (the vector may hold room for the end caps)
    std::vector<SplineSample> samples;
    uint32_t current_sample = 0;
    std::vector<ControlPoint> control_points;  // in user order

    uint32_t control_point_count() const { return static_cast<uint32_t>(control_points.size()); }
};

inline constexpr size_t kNameSize = 25;  // 24 characters and a NUL

struct SceneObject {
    uint32_t group_memberships = 0;
    uint32_t kind = 0;  // ObjectKind; 0 in the spare record
    char name[kNameSize] = {};  // Windows-1252, NUL-terminated
    uint32_t number = 0;
    uint32_t tree_item = 0;
    std::unique_ptr<GelsphereBody> sphere;  // kind 1
    std::unique_ptr<GelsplineBody> spline;  // kind 2

    bool has_body() const { return sphere || spline; }
};

struct Group;

struct GroupMember {
    Group* group = nullptr;
    uint32_t object_number = 0;
    // nullptr when the number matched no object at load: such a member is inert.
    SceneObject* object = nullptr;
    uint32_t tree_item = 0;
};

struct Group {
    Box box{1.0e25f, -1.0e25f, 1.0e25f, -1.0e25f, 1.0e25f, -1.0e25f};
    uint32_t number = 0;
    uint32_t tree_item = 0;
    char name[kNameSize] = {};
    std::vector<GroupMember> members;  // in member order

    uint32_t member_count() const { return static_cast<uint32_t>(members.size()); }
};

inline constexpr uint32_t kImageNone = 0;
inline constexpr uint32_t kImageTga = 2;
inline constexpr uint32_t kImageBmp = 3;

struct BackgroundImageSlot {
    uint32_t format = kImageNone;
    char file_name[256] = {};  // without folder
    uint32_t loaded = 0;
    uint32_t shown = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> pixels;  // width × height × 3, rows top to bottom, B G R
    std::array<Vec3, 4> placement{};

    // Frees the pixels and clears loaded and shown.
    void clear_pixels();
};

enum ViewOrientation : uint32_t {
    kFront = 0, kBack = 1, kRight = 2, kLeft = 3, kTop = 4, kBottom = 5, kUser = 6
};
inline constexpr int kOrientationCount = 7;
inline constexpr int kViewCount = 4;

enum DisplayMode : uint32_t { kWire = 1, kFlat = 2, kSmooth = 3 };

struct ViewSettings {
    uint32_t display_mode = kSmooth;
    std::array<Vec3, kOrientationCount> pan{};
    std::array<Vec3, kOrientationCount> rotation{};
    std::array<float, kOrientationCount> extent{};
    std::array<uint32_t, 4> viewport_rect{};  // not saved
    uint32_t orientation = kFront;
    char label[10] = {};
    std::array<BackgroundImageSlot, kOrientationCount> images;
};

// Default rotation (degrees about x, y, z) of an orientation.
Vec3 default_rotation(uint32_t orientation);
// ViewSettings of viewport 0..3 at program start.
ViewSettings default_view(int viewport);

struct Scene {
    // Objects in creation order; the last record is always the spare one
    // (no body), in which the next object is built. Walk by object_count.
    std::vector<std::unique_ptr<SceneObject>> objects;
    uint32_t object_count = 0;
    uint32_t last_object_number = 0;
    std::vector<std::unique_ptr<Group>> groups;  // group count = groups.size()
    uint32_t last_group_number = 0;
    uint32_t scene_modified = 0;
    uint32_t samples_per_segment = 6;
    std::array<Vec3, 8> bounding_cube{};
    uint32_t show_bounding_cube = 0;
    float mesh_resolution = 6.0f;
    double iso_threshold = 0.5;
    uint32_t mesh_exists = 0;
    GeneratedMesh mesh;
    std::array<ViewSettings, kViewCount> views;

    Scene();  // a new scene: one spare record, default views and cube

    uint32_t group_count() const { return static_cast<uint32_t>(groups.size()); }
    SceneObject& object(uint32_t index) { return *objects[index]; }
    const SceneObject& object(uint32_t index) const { return *objects[index]; }
    SceneObject& spare() { return *objects.back(); }
};

// The cube from -2000 to +2000 on every axis.
std::array<Vec3, 8> default_bounding_cube();

// ---- Scene operations ----------------------------------------------------
// Functions that can run out of memory return false (or nullptr) and leave the
// scene as it was; the caller shows the message (messages.h).

// Clears the scene to a new one: frees every record and image, counts and
// last numbers 0, flags cleared, cube reset, one spare record. The views keep
// their camera settings.
void clear_scene(Scene& scene);

// Starts a new object in the spare record: kind, a fresh body (positive,
// "Blanda", strength 1.0, colour red), object count and last number raised,
// the number stored. A Gelspline body copies the scene's samples per segment.
// Returns the object, or nullptr when the body cannot be allocated.
SceneObject* begin_object(Scene& scene, ObjectKind kind);
// Completes the object being built in the spare record: name from its number,
// a new spare appended, SceneModified set. False when the spare cannot be
// allocated (the object is then abandoned).
bool finish_object(Scene& scene);
// Abandons the object being built: its body is freed and the count lowered.
void abandon_object(Scene& scene);

// Creates a complete Gelsphere (begin + centre/radius + box + finish). Radius
// below 0.5 creates nothing and returns nullptr, as does a failed allocation.
SceneObject* create_gelsphere(Scene& scene, Vec3 centre, float radius);
// Creates a complete Gelspline from control points and one radius per control
// point (curve sampled, radii, end caps, rings, boxes). Fewer than 3 points or
// a failed allocation create nothing and return nullptr.
SceneObject* create_gelspline(Scene& scene, const std::vector<Vec3>& points,
                              const std::vector<float>& radii);

// Deletes object `index` (< object_count): its memberships, its body, its
// record; object count lowered; SceneModified set.
void delete_object(Scene& scene, uint32_t index);
// Index of an object record in the list, or -1.
int object_index(const Scene& scene, const SceneObject* object);
// Object with the given number, or nullptr.
SceneObject* find_object(Scene& scene, uint32_t number);

// Sets fusion type (and its strength) or sign; false when unchanged (nothing
// is marked). The colour follows the fusion/sign commands' table.
bool set_fusion(Scene& scene, SceneObject& object, uint32_t fusion);
bool set_sign(Scene& scene, SceneObject& object, uint32_t sign);

// Creates an empty group "Grupo%04d" at the end of the list; nullptr when it
// cannot be allocated.
Group* create_group(Scene& scene);
// Adds an object to a group (memberships raised). False on allocation failure.
bool add_to_group(Scene& scene, Group& group, SceneObject& object);
// Removes member `member_index` of a group ("Desagrupar").
void remove_member(Scene& scene, Group& group, uint32_t member_index);
// Deletes group `index`: members removed, objects stay.
void delete_group(Scene& scene, uint32_t index);
// Recomputes a group's box as the union of its members' boxes.
void update_group_box(Group& group);

// Object's box (Gelsphere centre ∓ radius, Gelspline samples ∓ radii).
Box object_box(const SceneObject& object);
// Copies a name into a record field, truncating to 24 bytes.
void set_name(char (&field)[kNameSize], const std::string& name);
// Renames an object or a group (Windows-1252 text, truncated to 24 bytes) and
// sets SceneModified; false when the name is unchanged (nothing is marked).
bool rename_object(Scene& scene, SceneObject& object, const std::string& name);
bool rename_group(Scene& scene, Group& group, const std::string& name);

}  // namespace gelvo
