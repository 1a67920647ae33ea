// Readqvx: the chunk walk over an in-memory copy of the file. Every read is
// bounded by the chunk that holds it, so a bad length or count can neither
// read outside the data nor loop.
#include "meshpeek/Readqvx.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <sys/stat.h>

#include "meshpeek/Alloc.h"

namespace meshpeek {

static_assert(std::endian::native == std::endian::little, "QVX data is little-endian");

namespace {

constexpr ChunkKind kChunkKinds[] = {
    {0x0010, "RGB float", ChunkHandler::Container},
    {0x0011, "RGB byte", ChunkHandler::Container},
    {0x4D4D, "Main", ChunkHandler::Container},
    {0x3D3D, "Object Mesh", ChunkHandler::Container},
    {0x1200, "Background color", ChunkHandler::Container},
    {0x2100, "Ambient color", ChunkHandler::Container},
    {0x4000, "Object Block", ChunkHandler::ObjectBlock},
    {0x4100, "Tri-Mesh", ChunkHandler::TriMesh},
    {0x4110, "Vertex list", ChunkHandler::VertexList},
    {0x4120, "Face list", ChunkHandler::FaceList},
    {0x4130, "Face material", ChunkHandler::Container},
    {0xA088, "Face mapping", ChunkHandler::Container},
    {0xA081, "Double sided", ChunkHandler::Container},
    {0x4140, "Mappings list", ChunkHandler::Container},
    {0x4150, "Smoothings", ChunkHandler::Container},
    {0x4160, "Matrix", ChunkHandler::Container},
    {0x4600, "Light", ChunkHandler::Container},
    {0x4610, "Spotlight", ChunkHandler::Container},
    {0x4700, "Camera", ChunkHandler::Container},
    {0xAFFF, "Material", ChunkHandler::Container},
    {0xA000, "Material name", ChunkHandler::Container},
    {0xA010, "Ambient color", ChunkHandler::Container},
    {0xA020, "Diffuse color", ChunkHandler::Container},
    {0xA030, "Specular color", ChunkHandler::Container},
    {0xA200, "Texture map", ChunkHandler::Container},
    {0xA35C, "Face rotation", ChunkHandler::Container},
    {0xA230, "Bump map", ChunkHandler::Container},
    {0xA300, "Map filename", ChunkHandler::Container},
    {0xB000, "Keyframer data", ChunkHandler::Container},
    {0xB008, "Frames", ChunkHandler::Container},
};

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kVertexSize = 12;
constexpr std::size_t kFaceSize = 8;

uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

float get_f32(const uint8_t* p) { return std::bit_cast<float>(get_u32(p)); }

class Walker {
public:
    Walker(const uint8_t* data, Model& model) : m_data(data), m_model(model) {}

    // Walks the chunks of [pos, end). Returns false after an allocation failure.
    bool walk(std::size_t pos, std::size_t end);

    int failed_line() const { return m_failed_line; }

private:
    // One level of nesting: the next chunk to read and the end of its range.
    struct Level {
        std::size_t pos, end;
    };

    // Runs a chunk's handler on its payload [pos, end). Returns where its
    // sub-chunks start, or `end` when it has none; false after an allocation failure.
    bool handle(ChunkHandler handler, std::size_t pos, std::size_t end, std::size_t& sub);
    std::size_t object_block(std::size_t pos, std::size_t end);
    bool vertex_list(std::size_t pos, std::size_t end);
    bool face_list(std::size_t pos, std::size_t end, std::size_t& sub);

    // Makes room for `extra` more elements; geometric so many small lists stay linear.
    template <class T>
    bool grow(std::vector<T>& v, std::size_t extra, int line);

    const uint8_t* m_data;
    Model& m_model;
    // Nested chunks are walked with this stack, not by recursion: a file can
    // nest as deep as it has room for headers.
    std::vector<Level> m_levels;
    int m_failed_line = 0;
};

bool Walker::walk(std::size_t pos, std::size_t end) {
    m_levels.assign(1, Level{pos, end});
    while (!m_levels.empty()) {
        Level& level = m_levels.back();
        const std::size_t start = level.pos;
        // 0 ends the level; so does a length shorter than its own header,
        // which would step backwards into it.
        const bool room = start < level.end && level.end - start >= kHeaderSize;
        const uint32_t length = room ? get_u32(m_data + start + 2) : 0;
        if (length < kHeaderSize) {
            m_levels.pop_back();
            continue;
        }
        const uint16_t id = get_u16(m_data + start);
        // A chunk that claims more than its parent holds is read up to the
        // parent's end and is the last one of this level.
        const std::size_t chunk_end = length > level.end - start ? level.end : start + length;
        level.pos = chunk_end;
        const ChunkKind* kind = find_chunk_kind(id);
        std::size_t sub = chunk_end;
        if (kind && !handle(kind->handler, start + kHeaderSize, chunk_end, sub)) return false;
        if (sub >= chunk_end) continue;
        if (!grow(m_levels, 1, __LINE__)) return false;
        m_levels.push_back(Level{sub, chunk_end});
    }
    return true;
}

bool Walker::handle(ChunkHandler handler, std::size_t pos, std::size_t end, std::size_t& sub) {
    sub = pos;
    switch (handler) {
    case ChunkHandler::Container: return true;
    case ChunkHandler::ObjectBlock: sub = object_block(pos, end); return true;
    case ChunkHandler::TriMesh: ++m_model.mesh_count; return true;
    case ChunkHandler::VertexList: sub = end; return vertex_list(pos, end);
    case ChunkHandler::FaceList: return face_list(pos, end, sub);
    }
    return true;
}

std::size_t Walker::object_block(std::size_t pos, std::size_t end) {
    // The object's name is skipped, NUL included.
    const void* nul = std::memchr(m_data + pos, 0, end - pos);
    if (!nul) return end;
    return static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - m_data) + 1;
}

template <class T>
bool Walker::grow(std::vector<T>& v, std::size_t extra, int line) {
    const std::size_t wanted = v.size() + extra;
    if (wanted <= v.capacity()) return true;
    const std::size_t target = std::max(wanted, v.capacity() * 2);
    if (!may_allocate(target * sizeof(T), "Readqvx")) {
        m_failed_line = line;
        return false;
    }
    try {
        v.reserve(target);
    } catch (const std::bad_alloc&) {
        m_failed_line = line;
        return false;
    }
    return true;
}

bool Walker::vertex_list(std::size_t pos, std::size_t end) {
    m_model.vertex_base = m_model.vertex_count();
    if (end - pos < 2) return true;
    const std::size_t count = get_u16(m_data + pos);
    pos += 2;
    // Vertices that the chunk does not hold are not there: the list stops early.
    const std::size_t present = std::min(count, (end - pos) / kVertexSize);
    if (!grow(m_model.vertices, present, __LINE__)) return false;
    for (std::size_t i = 0; i < present; ++i, pos += kVertexSize) {
        const uint8_t* p = m_data + pos;
        // The file's z axis is the viewer's up axis.
        m_model.vertices.push_back({get_f32(p), get_f32(p + 8), get_f32(p + 4)});
    }
    return true;
}

bool Walker::face_list(std::size_t pos, std::size_t end, std::size_t& sub) {
    sub = end;
    if (end - pos < 2) return true;
    const std::size_t count = get_u16(m_data + pos);
    pos += 2;
    const std::size_t present = std::min(count, (end - pos) / kFaceSize);
    if (!grow(m_model.faces, present, __LINE__)) return false;
    const int64_t base = m_model.vertex_base;
    const int64_t limit = m_model.vertex_count();
    for (std::size_t i = 0; i < present; ++i, pos += kFaceSize) {
        const uint8_t* p = m_data + pos;
        const int64_t a = base + get_u16(p), b = base + get_u16(p + 2), c = base + get_u16(p + 4);
        if (a >= limit || b >= limit || c >= limit) {
            ++m_model.dropped_faces;
            continue;
        }
        Face face;
        face.a = static_cast<int32_t>(a);
        face.b = static_cast<int32_t>(b);
        face.c = static_cast<int32_t>(c);
        face.flags = get_u16(p + 6) & (EdgeAB | EdgeBC | EdgeCA);
        m_model.faces.push_back(face);
    }
    if (present == count) sub = pos;  // a truncated list has nothing after it
    return true;
}

struct Box {
    Vec3 lo, hi;
};

Box bounding_box(const std::vector<Vec3>& vs) {
    Box box{vs.front(), vs.front()};
    for (const Vec3& v : vs) {
        box.lo = {std::min(box.lo.x, v.x), std::min(box.lo.y, v.y), std::min(box.lo.z, v.z)};
        box.hi = {std::max(box.hi.x, v.x), std::max(box.hi.y, v.y), std::max(box.hi.z, v.z)};
    }
    return box;
}

Vec3 centre_of(const Box& b) {
    return {b.lo.x + (b.hi.x - b.lo.x) * 0.5f, b.lo.y + (b.hi.y - b.lo.y) * 0.5f,
            b.lo.z + (b.hi.z - b.lo.z) * 0.5f};
}

}  // namespace

const ChunkKind* find_chunk_kind(uint16_t id) {
    for (const ChunkKind& kind : kChunkKinds)
        if (kind.id == id) return &kind;
    return nullptr;
}

void normalise_model(Model& model) {
    if (model.vertices.empty()) return;
    // Scale about the box centre so the largest extent becomes 2048.
    const Box box = bounding_box(model.vertices);
    const Vec3 c = centre_of(box);
    const float e = std::max({box.hi.x - box.lo.x, box.hi.y - box.lo.y, box.hi.z - box.lo.z});
    const float s = (4096.0f / e) * 0.5f;
    if (e > 0.0f && std::isfinite(s)) {
        for (Vec3& v : model.vertices)
            v = {c.x + (v.x - c.x) * s, c.y + (v.y - c.y) * s, c.z + (v.z - c.z) * s};
    }
    // Then move the (new) box centre to the origin.
    const Vec3 c2 = centre_of(bounding_box(model.vertices));
    for (Vec3& v : model.vertices) v = {v.x - c2.x, v.y - c2.y, v.z - c2.z};
}

LoadResult walk_model_bytes(const uint8_t* data, std::size_t size, Model& model) {
    model = Model{};
    LoadResult result;
    if (size == 0) return result;
    Walker walker(data, model);
    if (!walker.walk(0, size)) {
        result.status = LoadStatus::OutOfMemory;
        result.line = walker.failed_line();
    }
    return result;
}

LoadResult load_model_bytes(const uint8_t* data, std::size_t size, Model& model) {
    LoadResult result = walk_model_bytes(data, size, model);
    if (result.ok()) normalise_model(model);
    return result;
}

namespace {

LoadResult cant_open(const std::string& path, int err) {
    LoadResult r;
    r.status = LoadStatus::CantOpen;
    r.text = "Can't open " + path + " - " + std::strerror(err);
    return r;
}

}  // namespace

LoadResult load_model(const std::string& path, Model& model) {
    model = Model{};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return cant_open(path, errno);
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        std::fclose(f);
        return cant_open(path, err);
    }
    // Read in one go; a pipe or a file that grows is read to its end.
    std::vector<uint8_t> bytes;
    std::size_t got = 0;
    std::size_t want = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    for (;;) {
        if (!may_allocate(want + 1, "Readqvx")) {
            std::fclose(f);
            return LoadResult{LoadStatus::OutOfMemory, {}, __LINE__};
        }
        try {
            bytes.resize(want + 1);
        } catch (const std::bad_alloc&) {
            std::fclose(f);
            return LoadResult{LoadStatus::OutOfMemory, {}, __LINE__};
        }
        got += std::fread(bytes.data() + got, 1, bytes.size() - got, f);
        if (got < bytes.size()) break;
        want = bytes.size() * 2;
    }
    const bool failed = std::ferror(f);
    const int err = errno;
    std::fclose(f);
    if (failed) return cant_open(path, err);
    LoadResult result = load_model_bytes(bytes.data(), got, model);
    if (result.ok() && model.dropped_faces > 0)
        std::fprintf(stderr, "meshpeek: %s: %lld faces dropped, their vertex indices are out of range\n",
                     path.c_str(), static_cast<long long>(model.dropped_faces));
    return result;
}

}  // namespace meshpeek
