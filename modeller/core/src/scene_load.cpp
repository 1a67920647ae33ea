// Reading scene files of versions 1.0 and 2.0. Every count and size in the
// file is checked against the bytes that are really there before anything is
// allocated for it; a damaged file gives the read-error or not-a-scene message
// and keeps what was read completely.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "byte_io.h"
#include "gelvo/alloc.h"
#include "gelvo/background_image.h"
#include "gelvo/field.h"
#include "gelvo/scene_file.h"
#include "scene_file_format.h"

namespace gelvo {
namespace {

using detail::ByteReader;

// ReadError means the bytes ran out, Corrupt means values that contradict each other or an unknown
// object kind; object_failure maps each status to its message and result.
enum class Status { Ok, ReadError, Corrupt, OutOfMemory };

void read_vec3(ByteReader& in, Vec3& v) {
    // The comma operator sequences the three reads, so x, y and z come in file order.
    v.x = in.f32(), v.y = in.f32(), v.z = in.f32();
}

// Copies a fixed text field, always NUL-terminated within the field.
template <size_t N>
void read_text(ByteReader& in, char (&field)[N], size_t stored = N) {
    // Zeroing first leaves every byte past the stored ones at NUL; the last byte is forced to NUL
    // even when the file filled the whole field.
    std::memset(field, 0, N);
    in.bytes(field, stored);
    field[N - 1] = 0;
}

// A file name from the file keeps only its last component, so that it can
// never lead outside the scene's folder.
void sanitise_file_name(char (&name)[256]) {
    // base ends up just past the last '/' or '\\', so "../img/a.bmp" becomes "a.bmp"; memmove is
    // needed because source and target overlap. A bare "." or ".." becomes empty.
    const char* base = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    std::memmove(name, base, std::strlen(base) + 1);
    if (std::strcmp(name, "..") == 0 || std::strcmp(name, ".") == 0) name[0] = 0;
}

// Whether the file marked a slot's image as loaded; load_images uses it to decide which slots to
// read, since the slot itself starts unloaded.
struct SlotExtra {
    bool saved_loaded = false;
};

void read_slot(ByteReader& in, BackgroundImageSlot& slot, SlotExtra& extra) {
    slot.format = in.u32();
    read_text(in, slot.file_name);
    sanitise_file_name(slot.file_name);
    extra.saved_loaded = in.u8() != 0;
    slot.loaded = 0;
    // Swapping with an empty vector releases the old pixel memory, not just its contents.
    std::vector<uint8_t>().swap(slot.pixels);
    slot.shown = in.u8() != 0;
    slot.width = in.u16();
    slot.height = in.u16();
    // write_slot stores the height a second time and then 2 zero bytes.
    in.skip(4);  // height again, filler
    for (Vec3& p : slot.placement) read_vec3(in, p);
}

void read_view(ByteReader& in, ViewSettings& view, int index, SlotExtra (&extra)[kOrientationCount]) {
    const ViewSettings defaults = default_view(index);
    view.display_mode = in.u32();
    for (Vec3& p : view.pan) read_vec3(in, p);
    for (Vec3& r : view.rotation) read_vec3(in, r);
    for (float& e : view.extent) e = in.f32();
    view.orientation = in.u32();
    read_text(in, view.label);
    for (int o = 0; o < kOrientationCount; ++o) read_slot(in, view.images[o], extra[o]);
    // Values the program indexes with must be in range.
    if (view.display_mode < kWire || view.display_mode > kSmooth) view.display_mode = defaults.display_mode;
    if (view.orientation >= kOrientationCount) view.orientation = defaults.orientation;
    // A camera that cannot be drawn with (no extent, not a number) starts over.
    for (int o = 0; o < kOrientationCount; ++o) {
        const Vec3 &p = view.pan[o], &r = view.rotation[o];
        // Summing the components lets one test catch a NaN or infinity in any of them; a sum that
        // overflows to infinity also resets the camera.
        const bool finite = std::isfinite(p.x + p.y + p.z) && std::isfinite(r.x + r.y + r.z);
        if (!finite || !std::isfinite(view.extent[o]) || view.extent[o] <= 0) {
            view.pan[o] = defaults.pan[o];
            view.rotation[o] = defaults.rotation[o];
            view.extent[o] = defaults.extent[o];
        }
    }
}

// Version 1.0 fusion types map onto the harder ones.
void convert_v1_fusion(uint32_t& fusion, float& strength) {
    // Blanda becomes menos blanda and every other value menos dura; the strength comes from the
    // table, because a version 1.0 record has none.
    fusion = fusion == kFusionBlanda ? kFusionMenosBlanda : kFusionMenosDura;
    strength = fusion_info(fusion)->strength;
}

// Reads object and group records through the shared ByteReader into the scene; read_objects must
// run before read_groups, because groups follow the objects in the file. Each record's fixed part
// is checked with has() before anything is allocated.
class Loader {
public:
    Loader(Scene& scene, ByteReader& in, bool v1, ProgressSink& progress)
        : m_scene(scene), m_in(in), m_v1(v1), m_progress(progress) {}

    // Stops at the first record that fails, and the objects read before it stay in the scene.
    // Every tenth object the progress message is dropped.
    Status read_objects(uint32_t count) {
        m_progress.set_text("Leyendo objetos...");
        m_progress.set_range(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (Status s = read_object(); s != Status::Ok) return s;
            m_progress.step();
            if ((i + 1) % 10 == 0) m_progress.drop_message();
        }
        return Status::Ok;
    }

    Status read_groups(uint32_t count) {
        m_progress.set_text("Leyendo grupos...");
        m_progress.set_range(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (Status s = read_group(); s != Status::Ok) return s;
            m_progress.step();
        }
        return Status::Ok;
    }

private:
    Status read_object() {
        if (!m_in.has(detail::kObjectHeaderSize)) return Status::ReadError;
        auto object = try_make<SceneObject>();
        if (!object) return Status::OutOfMemory;
        object->kind = m_in.u32();
        read_text(m_in, object->name);
        object->number = m_in.u32();
        object->group_memberships = m_in.u32();
        // last_object_number tracks the largest number seen, whatever the order of the objects in
        // the file.
        if (object->number > m_scene.last_object_number) m_scene.last_object_number = object->number;
        // Any kind other than the two known bodies makes the file Corrupt.
        Status s = object->kind == kGelsphere   ? read_sphere(*object)
                   : object->kind == kGelspline ? read_spline(*object)
                                                : Status::Corrupt;
        if (s != Status::Ok) return s;
        if (!try_grow(m_scene.objects)) return Status::OutOfMemory;
        // The new object takes the place before the spare record.
        m_scene.objects.insert(m_scene.objects.end() - 1, std::move(object));
        // object_count counts only real objects, not the spare record.
        ++m_scene.object_count;
        return Status::Ok;
    }

    Status read_sphere(SceneObject& object) {
        if (!m_in.has(m_v1 ? detail::kSphereBodySizeV1 : detail::kSphereBodySize)) return Status::ReadError;
        object.sphere = try_make<GelsphereBody>();
        if (!object.sphere) return Status::OutOfMemory;
        GelsphereBody& body = *object.sphere;
        read_vec3(m_in, body.centre);
        body.radius = m_in.f32();
        // The 8 version 1.0 bytes are skipped; the strength is filled in by convert_v1_fusion.
        if (m_v1) m_in.skip(8);
        else body.strength = m_in.f32();
        body.sign = m_in.u32();
        body.fusion = m_in.u32();
        if (m_v1) convert_v1_fusion(body.fusion, body.strength);
        body.colour = fusion_colour(body.fusion, body.sign);
        // Colour and update_gelsphere come only after every field, including the converted fusion,
        // is set.
        update_gelsphere(body);
        return Status::Ok;
    }

    Status read_spline(SceneObject& object) {
        if (!m_in.has(m_v1 ? detail::kSplineHeaderSizeV1 : detail::kSplineHeaderSize)) return Status::ReadError;
        object.spline = try_make<GelsplineBody>();
        if (!object.spline) return Status::OutOfMemory;
        GelsplineBody& body = *object.spline;
        body.samples_per_segment = m_in.u32();
        // Each init-declarator is sequenced, so n (sample count) is read before m (control point
        // count), matching write_object.
        const uint32_t n = m_in.u32(), m = m_in.u32();
        if (m_v1) m_in.skip(8);
        else body.strength = m_in.f32();
        body.sign = m_in.u32();
        body.fusion = m_in.u32();
        if (m_v1) convert_v1_fusion(body.fusion, body.strength);
        // Counts the rest of the file cannot hold are a short read; counts
        // that disagree with each other a damaged record. A completed curve
        // has at least 3 control points and (m-1)·N + 6 samples.
        if (m_in.remaining() / 12 < m || (m_in.remaining() - size_t(m) * 12) / 16 < n) return Status::ReadError;
        // The 64-bit product cannot wrap even when both u32 factors are large; for example m = 4
        // and 8 samples per segment expect 24 + 2·kEndCapSamples.
        const uint64_t expected = uint64_t(m > 0 ? m - 1 : 0) * body.samples_per_segment + 2 * kEndCapSamples;
        if (m < 3 || body.samples_per_segment == 0 || n != expected) return Status::Corrupt;
        // Arrays are sized only after the counts pass both checks, so a huge count in a damaged
        // file never reaches the allocator.
        if (!try_resize(body.control_points, m) || !allocate_spline_arrays(body)) return Status::OutOfMemory;
        for (ControlPoint& p : body.control_points) read_vec3(m_in, p.position);
        for (uint32_t i = 0; i < n; ++i) {
            read_vec3(m_in, body.samples[i].centre);
            body.samples[i].radius = m_in.f32();
        }
        body.sample_count = n;
        body.complete = 1;
        body.colour = fusion_colour(body.fusion, body.sign);
        // sample_count and complete are set before rebuild_spline, which works on the finished
        // curve.
        rebuild_spline(body);
        return Status::Ok;
    }

    Status read_group() {
        if (!m_in.has(detail::kGroupHeaderSize)) return Status::ReadError;
        auto group = try_make<Group>();
        if (!group) return Status::OutOfMemory;
        Box& b = group->box;
        // Field order must match write_group: x min/max, y min/max, z min/max.
        for (float* v : {&b.x_min, &b.x_max, &b.y_min, &b.y_max, &b.z_min, &b.z_max}) *v = m_in.f32();
        const uint32_t members = m_in.u32();
        group->number = m_in.u32();
        read_text(m_in, group->name);
        if (group->number > m_scene.last_group_number) m_scene.last_group_number = group->number;
        // Each member is one u32 object number, 4 bytes.
        if (m_in.remaining() / 4 < members) return Status::ReadError;
        if (!try_reserve(group->members, members)) return Status::OutOfMemory;
        // A member keeps its group, the object number from the file and a null object until
        // link_groups fills it in.
        for (uint32_t i = 0; i < members; ++i) group->members.push_back({group.get(), m_in.u32(), nullptr, 0});
        // A group that fails is never added, so the list holds only complete groups in file order.
        if (!try_grow(m_scene.groups)) return Status::OutOfMemory;
        m_scene.groups.push_back(std::move(group));
        return Status::Ok;
    }

    Scene& m_scene;
    ByteReader& m_in;
    bool m_v1;
    ProgressSink& m_progress;
};

// Gives each object's member records their object, as many groups as the
// object claims. A member is linked once; memberships then count the member
// records that really refer to the object, so the counts stay consistent
// whatever the file said.
void link_groups(Scene& scene, ProgressSink& progress) {
    progress.set_text("Enlazando grupos...");
    progress.set_range(scene.object_count);
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        SceneObject& object = *scene.objects[i];
        uint32_t found = 0;
        for (auto& group : scene.groups) {
            if (found >= object.group_memberships) break;
            // Only the first unlinked member with this number in a group is taken. Example: an
            // object claiming 2 memberships that appears in three groups is linked in the first
            // two; the third member stays null and the count becomes 2.
            for (GroupMember& member : group->members)
                if (member.object_number == object.number && !member.object) {
                    member.object = &object;
                    ++found;
                    break;
                }
        }
        object.group_memberships = found;
        progress.step();
    }
}

void load_images(Scene& scene, const std::string& folder, const SlotExtra (&extra)[kViewCount][kOrientationCount],
                 ProgressSink& progress) {
    progress.set_text("Leyendo imágenes...");
    progress.set_range(kViewCount * kOrientationCount);
    for (unsigned v = 0; v < kViewCount; ++v)
        for (unsigned o = 0; o < kOrientationCount; ++o) {
            BackgroundImageSlot& slot = scene.views[v].images[o];
            // Slots the file did not mark as loaded stay empty, since read_slot already dropped
            // their pixels.
            if (extra[v][o].saved_loaded) {
                bool ok = false;
                // Images are read only from the scene's folder and only in the two known formats;
                // an empty folder means no image is tried.
                if (!folder.empty() && slot.file_name[0] && (slot.format == kImageBmp || slot.format == kImageTga)) {
                    const std::string path = (std::filesystem::path(folder) / slot.file_name).string();
                    ok = load_background_image(scene, v, o, path, slot.format);
                }
                if (!ok) slot.clear_pixels();
            }
            progress.step();
        }
}

void empty_all_slots(Scene& scene) {
    for (auto& view : scene.views)
        for (auto& slot : view.images) slot.clear_pixels();
}

LoadResult fail(Reporter& reporter, const Message& message, LoadResult result) {
    reporter.show(message);
    return result;
}

// The slots are emptied whatever the status; OutOfMemory and Corrupt have their own messages, any
// other status is a read error.
LoadResult object_failure(Scene& scene, Status status, Reporter& reporter) {
    empty_all_slots(scene);
    switch (status) {
        case Status::OutOfMemory: return fail(reporter, msg::kNoMemoryReadObjects, LoadResult::OutOfMemory);
        case Status::Corrupt: return fail(reporter, msg::kNotASceneFile, LoadResult::NotASceneFile);
        default: return fail(reporter, msg::kReadFileError, LoadResult::ReadError);
    }
}

}  // namespace

// Checks the magic, reads the header counts and four views, then the objects, images and groups,
// and finally links groups to objects.
LoadResult load_scene_bytes(Scene& scene, const unsigned char* data, size_t size, const std::string& folder,
                            Reporter& reporter, ProgressSink* sink) {
    ProgressSink& progress = progress_or_null(sink);
    if (size < detail::kMagicSize) return fail(reporter, msg::kReadFileError, LoadResult::ReadError);
    const bool v1 = std::memcmp(data, kSceneMagic1, detail::kMagicSize) == 0;
    const bool v2 = std::memcmp(data, kSceneMagic2, detail::kMagicSize) == 0;
    if (!v1 && !v2) {
        // The first 11 bytes match the version 2.0 magic but the rest do not, which is taken as a
        // later version of the format.
        if (std::memcmp(data, kSceneMagic2, 11) == 0)
            return fail(reporter, msg::kNewerVersion, LoadResult::NewerVersion);
        return fail(reporter, msg::kNotASceneFile, LoadResult::NotASceneFile);
    }
    ByteReader in(data + detail::kMagicSize, size - detail::kMagicSize);
    // The reserved block is skipped unread; a file too short for it or for the views makes in.ok()
    // false below.
    in.skip(detail::kReservedSize);
    // The scene is cleared before any object is read, so a failure later leaves it holding only
    // what was read.
    clear_scene(scene);
    const uint32_t object_count = in.u32();
    const uint32_t group_count = in.u32();
    // Filled by read_view and used by load_images once the objects are in.
    SlotExtra extra[kViewCount][kOrientationCount];
    // The views change only when all four records were there: a short file
    // keeps the cameras the user had.
    auto views = scene.views;
    for (int v = 0; v < kViewCount; ++v) read_view(in, views[v], v, extra[v]);
    if (!in.ok()) return object_failure(scene, Status::ReadError, reporter);
    scene.views = std::move(views);

    Loader loader(scene, in, v1, progress);
    if (Status s = loader.read_objects(object_count); s != Status::Ok) return object_failure(scene, s, reporter);
    // Images are read only when every object was read.
    load_images(scene, folder, extra, progress);
    LoadResult result = LoadResult::Loaded;
    if (group_count > 0) {
        const Status s = loader.read_groups(group_count);
        // A failure among the groups is reported, but the objects stay, and the groups read so far
        // are still linked below.
        if (s == Status::OutOfMemory) result = fail(reporter, msg::kNoMemoryReadGroups, LoadResult::OutOfMemory);
        else if (s != Status::Ok) result = fail(reporter, msg::kReadFileError, LoadResult::ReadError);
    }
    link_groups(scene, progress);
    // Cleared even when the group read failed.
    scene.scene_modified = 0;
    return result;
}

LoadResult load_scene(Scene& scene, const std::string& path, LoadOrigin origin, Reporter& reporter,
                      ProgressSink* progress) {
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!file || error || std::filesystem::is_directory(path, error)) {
        // The open error is shown only for a load started from the menu.
        if (origin == LoadOrigin::Menu) reporter.show(msg::kOpenFileError);
        return LoadResult::OpenFailed;
    }
    std::vector<unsigned char> bytes;
    // The whole file is held in memory so that every count can be checked against the bytes really
    // present.
    if (!try_resize(bytes, size)) return fail(reporter, msg::kNoMemoryReadObjects, LoadResult::OutOfMemory);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return fail(reporter, msg::kReadFileError, LoadResult::ReadError);
    // A path whose absolute form cannot be found gives an empty folder, and then no image is
    // loaded.
    const std::string folder = std::filesystem::absolute(path, error).parent_path().string();
    return load_scene_bytes(scene, bytes.data(), bytes.size(), folder, reporter, progress);
}

}  // namespace gelvo
