// Writing scene files (version 2.0). The bytes go to a temporary file beside
// the target, which replaces the target only once every byte is on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "byte_io.h"
#include "gelvo/scene_file.h"
#include "scene_file_format.h"

namespace gelvo {
namespace {

using detail::ByteWriter;

// Field order mirrors read_slot.
void write_slot(ByteWriter& out, const BackgroundImageSlot& slot) {
    out.u32(slot.format);
    // The full 256-byte field is written, including any bytes after its terminator.
    out.bytes(slot.file_name, detail::kImageNameSize);
    // Read back as SlotExtra::saved_loaded, which decides whether the image is looked for on load.
    out.u8(uint8_t(slot.loaded));
    out.u8(uint8_t(slot.shown));
    out.u16(slot.width);
    out.u16(slot.height);
    // The height again plus 2 zero bytes make the 4 bytes read_slot skips.
    out.u16(slot.height);
    out.zeros(2);
    for (const Vec3& p : slot.placement) out.f32(p.x), out.f32(p.y), out.f32(p.z);
}

void write_view(ByteWriter& out, const ViewSettings& view) {
    out.u32(view.display_mode);
    for (const Vec3& p : view.pan) out.f32(p.x), out.f32(p.y), out.f32(p.z);
    for (const Vec3& r : view.rotation) out.f32(r.x), out.f32(r.y), out.f32(r.z);
    for (float e : view.extent) out.f32(e);
    out.u32(view.orientation);
    out.bytes(view.label, detail::kViewLabelSize);
    for (const auto& slot : view.images) write_slot(out, slot);
}

// Always the version 2.0 layout with a strength field; an object with neither body writes only its
// 37-byte header.
void write_object(ByteWriter& out, const SceneObject& object) {
    out.u32(object.kind);
    out.bytes(object.name, kNameSize);
    out.u32(object.number);
    out.u32(object.group_memberships);
    if (const GelsphereBody* s = object.sphere.get()) {
        out.f32(s->centre.x), out.f32(s->centre.y), out.f32(s->centre.z);
        out.f32(s->radius);
        out.f32(s->strength);
        out.u32(s->sign);
        out.u32(s->fusion);
    } else if (const GelsplineBody* s = object.spline.get()) {
        out.u32(s->samples_per_segment);
        // These counts must agree with the arrays written below, since the loader rejects a sample
        // count other than (m-1)·N + 2·kEndCapSamples.
        out.u32(s->sample_count);
        out.u32(s->control_point_count());
        out.f32(s->strength);
        out.u32(s->sign);
        out.u32(s->fusion);
        for (const ControlPoint& p : s->control_points)
            out.f32(p.position.x), out.f32(p.position.y), out.f32(p.position.z);
        for (uint32_t i = 0; i < s->sample_count; ++i) {
            const SplineSample& sample = s->samples[i];
            out.f32(sample.centre.x), out.f32(sample.centre.y), out.f32(sample.centre.z), out.f32(sample.radius);
        }
    }
}

void write_group(ByteWriter& out, const Group& group) {
    const Box& b = group.box;
    for (float v : {b.x_min, b.x_max, b.y_min, b.y_max, b.z_min, b.z_max}) out.f32(v);
    // The loader reads exactly this many u32 member numbers.
    out.u32(group.member_count());
    out.u32(group.number);
    out.bytes(group.name, kNameSize);
    for (const GroupMember& m : group.members) out.u32(m.object_number);
}

// Same order as load_scene_bytes reads: magic, zeroed reserved block, counts, four views, objects,
// groups.
ByteWriter encode(const Scene& scene, ProgressSink& progress) {
    ByteWriter out;
    out.bytes(kSceneMagic2, detail::kMagicSize);
    out.zeros(detail::kReservedSize);
    out.u32(scene.object_count);
    out.u32(scene.group_count());
    for (const auto& view : scene.views) write_view(out, view);
    progress.set_text("Guardando objetos...");
    progress.set_range(scene.object_count);
    // Only the first object_count entries are written, leaving out the spare record.
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        write_object(out, *scene.objects[i]);
        progress.step();
        // The message is dropped after every object here, against every tenth on load.
        progress.drop_message();
    }
    if (scene.group_count() > 0) {
        progress.set_text("Guardando grupos...");
        progress.set_range(scene.group_count());
        for (const auto& group : scene.groups) {
            write_group(out, *group);
            progress.step();
        }
    }
    return out;
}

// Permissions for a new file: the old file's, or the usual default.
mode_t file_mode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    // umask can be read only by setting it, so it is set to 0 and restored at once; with a mask of
    // 022 the mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// write() may write part of the buffer or be interrupted: EINTR retries, 0 or an error fails, and
// fsync makes the bytes reach disk before the rename.
bool write_all(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

SaveResult save_scene(Scene& scene, const std::string& path, Reporter& reporter, ProgressSink* sink) {
    // A scene without objects is never written.
    if (scene.object_count == 0) {
        reporter.show(msg::kSaveNoObjects);
        return SaveResult::NoObjects;
    }
    ProgressSink& progress = progress_or_null(sink);
    std::string temp = path + ".tmp-XXXXXX";
    // mkstemp replaces the six X's in place, so the file lands in the target's folder and the
    // rename stays on one filesystem.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        reporter.show(msg::kCreateFileError);
        return SaveResult::CreateFailed;
    }
    ::fchmod(fd, file_mode(path));
    const ByteWriter bytes = encode(scene, progress);
    bool written = write_all(fd, bytes.data());
    // The descriptor is closed even when writing failed, and a failed close also counts as a
    // failed write.
    written = (::close(fd) == 0) && written;
    // Until the rename the old file is untouched; on any failure the temporary is removed.
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        reporter.show(msg::kWriteFileError);
        return SaveResult::WriteFailed;
    }
    scene.scene_modified = 0;
    return SaveResult::Saved;
}

}  // namespace gelvo
