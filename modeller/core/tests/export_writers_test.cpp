// Mesh writers: each output read back by an independent reader where one is
// installed (assimp), by a structural walk of the format otherwise; limits,
// file replacement and failures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "gelvo/alloc.h"
#include "gelvo/mesh_writers.h"

namespace gelvo {
namespace {

namespace fs = std::filesystem;

// A closed octahedron with one vertex off-centre, so that every axis has a
// distinct extent: faces counter-clockwise seen from outside.
GeneratedMesh octahedron() {
    // Extents are x −1..2, y −1..3 and z −1..4; each normal is the vertex direction made unit, and
    // each vertex belongs to four faces.
    GeneratedMesh m;
    const float p[6][3] = {{2, 0, 0}, {-1, 0, 0}, {0, 3, 0}, {0, -1, 0}, {0, 0, 4}, {0, 0, -1}};
    for (const auto &v : p) {
        MeshVertex mv;
        float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int k = 0; k < 3; ++k)
            mv.position[k] = v[k], mv.normal[k] = v[k] / len;
        mv.face_count = 4;
        m.vertices.push_back(mv);
    }
    const uint32_t f[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                              {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (const auto &t : f)
        m.faces.push_back({{t[0], t[1], t[2]}, {0, 0, 0}});
    return m;
}

// A strip of `quads` squares: 2 × (quads + 1) vertices, 2 × quads faces.
GeneratedMesh strip(uint32_t quads) {
    // Column i holds vertex 2i at y = 0 and vertex 2i + 1 at y = 1, with normals along +z. With
    // 33000 quads the top index is 66001, past 16 bits.
    GeneratedMesh m;
    for (uint32_t i = 0; i <= quads; ++i)
        for (float y : {0.0f, 1.0f}) {
            MeshVertex v;
            v.position[0] = float(i), v.position[1] = y, v.normal[2] = 1;
            m.vertices.push_back(v);
        }
    for (uint32_t i = 0; i < quads; ++i) {
        uint32_t a = 2 * i;
        m.faces.push_back({{a, a + 2, a + 1}, {}});
        m.faces.push_back({{a + 1, a + 2, a + 3}, {}});
    }
    return m;
}

// Uses EXPECT_EQ rather than ASSERT so that it can return a value; on failure the test goes on
// with whatever was written.
std::string bytes_of(const GeneratedMesh &m, ExportFormat f) {
    std::string out;
    EXPECT_EQ(export_mesh_bytes(m, f, out), ExportStatus::Ok);
    return out;
}

// Named by process id so that concurrent test processes do not share a folder; create_directories
// leaves an existing folder as it is.
fs::path temp_dir() {
    auto dir = fs::temp_directory_path() / ("gelvo_export_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// −1 means the line was not found; min and max stay zero when their lines are absent.
struct AssimpInfo {
    long vertices = -1, faces = -1;
    std::array<double, 3> min{}, max{};
};

bool have_assimp() {
    // std::system returns the command's exit status, which is 0 only when assimp ran and
    // succeeded; its output is discarded.
    return std::system("assimp version >/dev/null 2>&1") == 0;
}

// Runs `assimp info` and scans the report: only the first Vertices: and Faces: lines count, while
// the last Minimum point and Maximum point lines win. A failed popen returns the defaults, which
// then fail the count checks.
AssimpInfo assimp_info(const fs::path &file) {
    AssimpInfo info;
    std::string cmd = "assimp info '" + file.string() + "' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return info;
    char line[512];
    while (fgets(line, sizeof line, p)) {
        std::string s(line);
        // value parses the number after the first colon; point reads three doubles starting at the
        // first '('.
        auto value = [&] { return std::stol(s.substr(s.find(':') + 1)); };
        auto point = [&](std::array<double, 3> &out) {
            std::sscanf(s.c_str() + s.find('('), "(%lf %lf %lf)", &out[0], &out[1], &out[2]);
        };
        if (info.vertices < 0 && s.rfind("Vertices:", 0) == 0)
            info.vertices = value();
        if (info.faces < 0 && s.rfind("Faces:", 0) == 0)
            info.faces = value();
        if (s.rfind("Minimum point", 0) == 0)
            point(info.min);
        if (s.rfind("Maximum point", 0) == 0)
            point(info.max);
    }
    pclose(p);
    return info;
}

// Every format assimp imports must come back with the same counts and in the
// same place: assimp turns left-handed and z-up files back into its own
// right-handed y-up frame, except for trueSpace files, which stay z up.
TEST(MeshWriters, AssimpReadsBackCountsAndPlacement) {
    if (!have_assimp())
        GTEST_SKIP() << "assimp is not installed";
    // The trueSpace row expects (x, −z, y): y spans −4..1 and z spans −1..3, while x keeps −1..2.
    struct Case {
        ExportFormat format;
        const char *file;
        std::array<double, 3> min, max;
    } cases[] = {
        {ExportFormat::Obj, "m.obj", {-1, -1, -1}, {2, 3, 4}},
        {ExportFormat::DirectX, "m.x", {-1, -1, -1}, {2, 3, 4}},
        {ExportFormat::Lwo, "m.lwo", {-1, -1, -1}, {2, 3, 4}},
        {ExportFormat::C4d, "m.c4d", {-1, -1, -1}, {2, 3, 4}},
        {ExportFormat::Dxf, "m.dxf", {-1, -1, -1}, {2, 3, 4}},
        {ExportFormat::Cob, "m.cob", {-1, -4, -1}, {2, 1, 3}},
    };
    auto dir = temp_dir();
    const GeneratedMesh mesh = octahedron();
    for (const Case &c : cases) {
        auto file = dir / c.file;
        // ASSERT stops the whole test at the first format that cannot be written.
        ASSERT_EQ(export_mesh(mesh, c.format, file.string()), ExportStatus::Ok) << c.file;
        AssimpInfo info = assimp_info(file);
        EXPECT_EQ(info.vertices, 6) << c.file;
        EXPECT_EQ(info.faces, 8) << c.file;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(info.min[k], c.min[k], 1e-4) << c.file << " axis " << k;
            EXPECT_NEAR(info.max[k], c.max[k], 1e-4) << c.file << " axis " << k;
        }
    }
    fs::remove_all(dir);
}

// Indices from 0xFF00 up take LightWave's four-byte form.
TEST(MeshWriters, LightWaveLongIndicesReadBack) {
    if (!have_assimp()) GTEST_SKIP() << "assimp is not installed";
    auto dir = temp_dir();
    auto file = dir / "long.lwo";
    // 66002 vertices, so indices above 0xFF00 occur; a largest x of 33000 shows that the far end
    // came back.
    ASSERT_EQ(export_mesh(strip(33000), ExportFormat::Lwo, file.string()), ExportStatus::Ok);
    AssimpInfo info = assimp_info(file);
    EXPECT_EQ(info.vertices, 66002);
    EXPECT_EQ(info.faces, 66000);
    EXPECT_NEAR(info.max[0], 33000, 1e-3);
    fs::remove_all(dir);
}

// ---- structural readers for the formats no installed tool imports -------

uint16_t le16(const std::string &b, size_t at) {
    // Little-endian reads from a byte string; casting each char to uint8_t first prevents sign
    // extension.
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t le32(const std::string &b, size_t at) {
    return le16(b, at) | uint32_t(le16(b, at + 2)) << 16;
}
// memcpy reinterprets the 32 bits as a float without breaking aliasing rules.
float lef(const std::string &b, size_t at) {
    uint32_t v = le32(b, at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Each face holds three vertex indices and a fourth word, which the tests expect to be 7.
struct QvxObject {
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<uint16_t, 4>> faces;
};

// Walks the chunk tree; every chunk must end exactly at its parent's end.
void walk_qvx(const std::string &b, size_t begin, size_t end, std::vector<QvxObject> &objects) {
    // Chunk header: a 2-byte id, then a 4-byte length that counts the 6 header bytes. Three
    // container ids recurse into their bodies, and the named-object chunk starts with a
    // NUL-terminated name before its children. Vertex and face chunks append to the most recent
    // named object, so they must follow one.
    size_t at = begin;
    while (at < end) {
        // An ASSERT failure returns from this level of the recursion only; the parent level keeps
        // walking.
        ASSERT_LE(at + 6, end);
        uint16_t id = le16(b, at);
        uint32_t length = le32(b, at + 2);
        ASSERT_GE(length, 6u);
        ASSERT_LE(at + length, end) << std::hex << id;
        size_t body = at + 6;
        if (id == 0x4D4D || id == 0x3D3D || id == 0x4100) {
            walk_qvx(b, body, at + length, objects);
        } else if (id == 0x4000) {
            objects.push_back({});
            size_t nul = b.find('\0', body);
            objects.back().name = b.substr(body, nul - body);
            walk_qvx(b, nul + 1, at + length, objects);
        } else if (id == 0x4110) {
            uint16_t n = le16(b, body);
            // Header 6 plus count 2 plus 12 bytes per vertex gives 8 + 12n, which is 80 for the
            // octahedron.
            ASSERT_EQ(length, 8u + 12u * n);
            for (uint16_t i = 0; i < n; ++i)
                objects.back().vertices.push_back({lef(b, body + 2 + 12 * i),
                                                   lef(b, body + 6 + 12 * i),
                                                   lef(b, body + 10 + 12 * i)});
        } else if (id == 0x4120) {
            uint16_t n = le16(b, body);
            // The same layout with 8 bytes per face, four 16-bit words.
            ASSERT_EQ(length, 8u + 8u * n);
            for (uint16_t i = 0; i < n; ++i) {
                size_t f = body + 2 + 8 * i;
                objects.back().faces.push_back(
                    {le16(b, f), le16(b, f + 2), le16(b, f + 4), le16(b, f + 6)});
            }
        } else {
            ADD_FAILURE() << "unexpected chunk " << std::hex << id;
        }
        at += length;
    }
    // Siblings must tile their parent exactly.
    EXPECT_EQ(at, end);
}

std::vector<QvxObject> read_qvx(const std::string &b) {
    std::vector<QvxObject> objects;
    EXPECT_EQ(le16(b, 0), 0x4D4D);
    // The top chunk's length must be the whole buffer.
    EXPECT_EQ(le32(b, 2), b.size());
    walk_qvx(b, 0, b.size(), objects);
    return objects;
}

struct AscObject {
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<uint32_t, 3>> faces;
};

// Reads line by line, stripping CR so that CRLF output parses. The Tri-mesh counts are checked
// when the next object starts, and the face count again at the end. Vertex and face lines must be
// numbered from 0 without gaps, and face indices must stay below the declared vertex count.
std::vector<AscObject> read_asc(const std::string &text) {
    std::vector<AscObject> objects;
    std::istringstream in(text);
    std::string line;
    size_t declared_v = 0, declared_f = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        float x, y, z;
        unsigned i, a, b, c;
        char name[64];
        // Names longer than 63 characters are cut by the %63 width.
        if (std::sscanf(line.c_str(), "Named object: \"%63[^\"]\"", name) == 1) {
            if (!objects.empty()) {
                EXPECT_EQ(objects.back().vertices.size(), declared_v);
                EXPECT_EQ(objects.back().faces.size(), declared_f);
            }
            objects.push_back({name, {}, {}});
        } else if (std::sscanf(line.c_str(), "Tri-mesh, Vertices: %zu Faces: %zu", &declared_v,
                               &declared_f) == 2) {
            // sscanf has already stored both counts.
            continue;
        } else if (std::sscanf(line.c_str(), "Vertex %u: X:%f Y:%f Z:%f", &i, &x, &y, &z) == 4) {
            EXPECT_EQ(i, objects.back().vertices.size());
            objects.back().vertices.push_back({x, y, z});
        } else if (std::sscanf(line.c_str(), "Face %u: A:%u B:%u C:%u", &i, &a, &b, &c) == 4) {
            EXPECT_EQ(i, objects.back().faces.size());
            for (unsigned v : {a, b, c}) {
                EXPECT_LT(v, declared_v);
            }
            objects.back().faces.push_back({a, b, c});
        }
    }
    if (!objects.empty()) {
        EXPECT_EQ(objects.back().faces.size(), declared_f);
    }
    return objects;
}

TEST(MeshWriters, QvxAndAscHoldTheMeshZUp) {
    const GeneratedMesh mesh = octahedron();
    auto qvx = read_qvx(bytes_of(mesh, ExportFormat::Qvx));
    auto asc = read_asc(bytes_of(mesh, ExportFormat::Asc));
    ASSERT_EQ(qvx.size(), 1u);
    ASSERT_EQ(asc.size(), 1u);
    EXPECT_EQ(qvx[0].name, "Malla");
    EXPECT_EQ(asc[0].name, "Malla");
    ASSERT_EQ(qvx[0].vertices.size(), 6u);
    ASSERT_EQ(asc[0].vertices.size(), 6u);
    ASSERT_EQ(qvx[0].faces.size(), 8u);
    ASSERT_EQ(asc[0].faces.size(), 8u);
    for (size_t i = 0; i < 6; ++i) {
        const float *p = mesh.vertices[i].position;
        // QVX and ASC both store (x, −z, y), so (0, 0, 4) becomes (0, −4, 0); swapping and
        // negating are exact, which lets exact float equality hold.
        std::array<float, 3> z_up{p[0], -p[2], p[1]};
        EXPECT_EQ(qvx[0].vertices[i], z_up);
        EXPECT_EQ(asc[0].vertices[i], z_up);
    }
    for (size_t i = 0; i < 8; ++i) {
        const uint32_t *v = mesh.faces[i].vertex;
        // ASC faces keep the full indices, while QVX narrows them to 16 bits, which fit with six
        // vertices.
        EXPECT_EQ(qvx[0].faces[i],
                  (std::array<uint16_t, 4>{uint16_t(v[0]), uint16_t(v[1]), uint16_t(v[2]), 7}));
        EXPECT_EQ(asc[0].faces[i], (std::array<uint32_t, 3>{v[0], v[1], v[2]}));
    }
}

TEST(MeshWriters, PovMesh2ListsAreCountedAndIndexed) {
    const std::string pov = bytes_of(octahedron(), ExportFormat::Pov);
    // Each list opens with its count; count the vectors that follow.
    std::map<std::string, std::pair<long, long>> lists; // name -> declared, found
    for (const char *name : {"vertex_vectors", "normal_vectors", "face_indices"}) {
        size_t open = pov.find(std::string(name) + " {");
        ASSERT_NE(open, std::string::npos) << name;
        size_t body = pov.find('{', open) + 1, close = pov.find('}', body);
        std::string list = pov.substr(body, close - body);
        long found = 0;
        for (char c : list)
            found += c == '<';
        // std::stol skips leading whitespace and stops at the comma, giving the declared count;
        // found counts '<', one per vector.
        lists[name] = {std::stol(list), found};
        if (std::string(name) == "face_indices") {
            int a, b, c;
            for (size_t at = list.find('<'); at != std::string::npos; at = list.find('<', at + 1)) {
                ASSERT_EQ(std::sscanf(list.c_str() + at, "<%d, %d, %d>", &a, &b, &c), 3);
                for (int v : {a, b, c}) {
                    EXPECT_TRUE(v >= 0 && v < 6);
                }
            }
        }
    }
    EXPECT_EQ(lists["vertex_vectors"], std::make_pair(6L, 6L));
    EXPECT_EQ(lists["normal_vectors"], std::make_pair(6L, 6L));
    EXPECT_EQ(lists["face_indices"], std::make_pair(8L, 8L));
    // The vertex (0, 0, 4) written with z negated, the left-handed form.
    EXPECT_NE(pov.find("<0.000000, 0.000000, -4.000000>"), std::string::npos); // left-handed
    EXPECT_NE(pov.find("object {\n  Gelvo_Malla"), std::string::npos);
    // Braces must balance across the whole file.
    long depth = 0;
    for (char c : pov)
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    EXPECT_EQ(depth, 0);
}

// Past 65535 vertices the 16-bit formats write several objects that together
// hold every face at its place; nothing is truncated or wrapped.
TEST(MeshWriters, SixteenBitFormatsSplitLargeMeshes) {
    // More than 0xFFFF vertices force a second object, named "Malla02".
    const GeneratedMesh mesh = strip(33000); // 66002 vertices, 66000 faces
    auto qvx = read_qvx(bytes_of(mesh, ExportFormat::Qvx));
    auto asc = read_asc(bytes_of(mesh, ExportFormat::Asc));
    ASSERT_EQ(qvx.size(), 2u);
    ASSERT_EQ(asc.size(), 2u);
    EXPECT_EQ(qvx[1].name, "Malla02");
    size_t face = 0;
    // face walks the mesh's faces in order across both objects; each local index must reach the
    // same transformed position as the mesh's global index.
    for (size_t o = 0; o < qvx.size(); ++o) {
        EXPECT_LE(qvx[o].vertices.size(), 0xFFFFu);
        EXPECT_EQ(qvx[o].vertices.size(), asc[o].vertices.size());
        ASSERT_EQ(qvx[o].faces.size(), asc[o].faces.size());
        for (const auto &f : qvx[o].faces) {
            for (int k = 0; k < 3; ++k) {
                const float *p = mesh.vertices[mesh.faces[face].vertex[k]].position;
                EXPECT_EQ(qvx[o].vertices[f[k]], (std::array<float, 3>{p[0], -p[2], p[1]}));
            }
            ++face;
        }
    }
    EXPECT_EQ(face, mesh.faces.size());
}

TEST(MeshWriters, FilesAreReplacedOnlyWhenComplete) {
    auto dir = temp_dir();
    auto file = dir / "m.obj";
    // The file holds "old", and each failing export below must leave it untouched.
    std::ofstream(file) << "old";
    // An empty mesh is refused before anything is written.
    EXPECT_EQ(export_mesh(GeneratedMesh{}, ExportFormat::Obj, file.string()),
              ExportStatus::EmptyMesh);
    {
        FailAllocations fail(1, true);
        EXPECT_EQ(export_mesh(octahedron(), ExportFormat::Obj, file.string()),
                  ExportStatus::NoMemory);
    }
    std::ifstream old(file);
    std::string text((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");
    EXPECT_EQ(export_mesh(octahedron(), ExportFormat::Obj, (dir / "no" / "m.obj").string()),
              ExportStatus::CreateFailed);
    EXPECT_EQ(export_mesh(octahedron(), ExportFormat::Obj, file.string()), ExportStatus::Ok);
    // More than 100 bytes shows that the full mesh replaced "old", and no .tmp file is left
    // behind.
    EXPECT_GT(fs::file_size(file), 100u);
    EXPECT_FALSE(fs::exists(dir / "m.obj.tmp"));
    EXPECT_EQ(export_message(ExportStatus::CreateFailed), &msg::kCreateFileError);
    fs::remove_all(dir);
}

TEST(MeshWriters, FormatTableMatchesTheMenu) {
    // Nine formats: each key must resolve, its command must map back to the same entry, and its
    // filter must list "*." plus its extension; "3ds" is not a key.
    ASSERT_EQ(export_formats().size(), 9u);
    for (const char *key : {"obj", "pov", "dxf", "x", "asc", "lwo", "cob", "c4d", "qvx"}) {
        const ExportFormatInfo *info = export_format_by_key(key);
        ASSERT_NE(info, nullptr) << key;
        EXPECT_EQ(export_format_by_command(info->command), info);
        EXPECT_NE(std::string(info->filter).find(std::string("*.") + info->extension),
                  std::string::npos);
    }
    EXPECT_EQ(export_format_by_key("3ds"), nullptr);
}

} // namespace
} // namespace gelvo
