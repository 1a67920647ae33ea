/*
 * Tests the QVX reader against byte strings built with qvx_builder. walk_model_bytes results keep
 * file coordinates, apart from the exchanged y and z. load_model_bytes results are centred and
 * scaled. Parameterised suites check vertex, face and mesh counts for well-formed and damaged
 * chunk layouts. Other tests check index offsets between meshes, face dropping, edge-flag masking,
 * truncation, file errors, allocation failures and very deep nesting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "meshpeek/Alloc.h"
#include "meshpeek/Readqvx.h"
#include "qvx_builder.h"

using namespace meshpeek;
using namespace qvxtest;

namespace {

using V = std::vector<std::array<float, 3>>;
const V kTri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const V kQuad = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// A failed walk is recorded by EXPECT_TRUE, but the partly filled model is still returned so the
// count checks also run.
Model walk(const Bytes& b) {
    Model m;
    EXPECT_TRUE(walk_model_bytes(b.data(), b.size(), m).ok());
    return m;
}

std::vector<std::array<int32_t, 3>> indices(const Model& m) {
    std::vector<std::array<int32_t, 3>> out;
    for (const Face& f : m.faces) out.push_back({f.a, f.b, f.c});
    return out;
}

}  // namespace

// The counter is uint32_t so the loop can reach 0xFFFF and then stop, because a uint16_t counter
// would wrap to 0.
TEST(Readqvx, KnowsThirtyChunksWithFourHandlers) {
    int known = 0;
    for (uint32_t id = 0; id <= 0xFFFF; ++id) known += find_chunk_kind(static_cast<uint16_t>(id)) != nullptr;
    EXPECT_EQ(known, 30);
    EXPECT_EQ(find_chunk_kind(0x4000)->handler, ChunkHandler::ObjectBlock);
    EXPECT_EQ(find_chunk_kind(0x4100)->handler, ChunkHandler::TriMesh);
    EXPECT_EQ(find_chunk_kind(0x4110)->handler, ChunkHandler::VertexList);
    EXPECT_EQ(find_chunk_kind(0x4120)->handler, ChunkHandler::FaceList);
    EXPECT_EQ(find_chunk_kind(0xB008)->handler, ChunkHandler::Container);
    EXPECT_EQ(find_chunk_kind(0x4D4D)->handler, ChunkHandler::Container);
}

struct WalkCase {
    const char* name;
    Bytes file;
    int vertices, faces, meshes;
};

class Walk : public testing::TestWithParam<WalkCase> {};

TEST_P(Walk, Counts) {
    const WalkCase& c = GetParam();
    const Model m = walk(c.file);
    EXPECT_EQ(m.vertex_count(), c.vertices);
    EXPECT_EQ(m.face_count(), c.faces);
    EXPECT_EQ(m.mesh_count, c.meshes);
}

// kObjA has 3 vertices and 1 face, and kObjB has 4 vertices and 2 faces, so a file with both gives
// 7, 3 and 2.
const Bytes kObjA = object("a", kTri, {{0, 1, 2}});
const Bytes kObjB = object("b", kQuad, {{0, 1, 2}, {0, 2, 3}});

// A zero-length chunk, or one whose length is below the 6-byte header, ends reading at its level,
// so the kObjB after it is not counted: 3, 1, 1. That stop is only for its own level, so a kObjB
// after the main chunk is still read. An unknown chunk is skipped whole, so the kObjB inside
// 0x7777 adds nothing. The overlong case counts three copies of kObjA plus the kObjB body: 10
// vertices, 4 faces, 3 meshes.
INSTANTIATE_TEST_SUITE_P(Readqvx, Walk, testing::Values(
    WalkCase{"main_file", main_file(cat({kObjA, kObjB})), 7, 3, 2},
    WalkCase{"first_chunk_not_main", cat({kObjA, kObjB}), 7, 3, 2},
    WalkCase{"bare_tri_mesh", chunk(0x4100, cat({vertex_list(kTri), face_list({{0, 1, 2}})})), 3, 1, 1},
    WalkCase{"zero_length_known_ends_level",
             main_file(cat({kObjA, chunk_with_length(0x4000, 0, {}), kObjB})), 3, 1, 1},
    WalkCase{"zero_length_unknown_ends_level",
             main_file(cat({kObjA, chunk_with_length(0x7777, 0, {}), kObjB})), 3, 1, 1},
    WalkCase{"short_length_ends_level",
             main_file(cat({kObjA, chunk_with_length(0x7777, 5, {}), kObjB})), 3, 1, 1},
    WalkCase{"unknown_chunk_skipped_unread", main_file(cat({kObjA, chunk(0x7777, kObjB), kObjB})), 7, 3, 2},
    WalkCase{"only_main_level_after_zero_length",
             cat({main_file(cat({kObjA, chunk_with_length(0x4000, 0, {})})), kObjB}), 7, 3, 2},
    // The overlong chunk is read to its parent's end and is the level's last.
    // The overlong chunk is read up to its parent's end only, so the chunk
    // after the parent is read once, as the parent's sibling.
    WalkCase{"overlong_chunk_ends_at_parent_end",
             chunk(0x4D4D, cat({chunk(0x3D3D, cat({kObjA, chunk_with_length(0x4000, 9999, Bytes(kObjB.begin() + 6, kObjB.end()))})), kObjA})),
             10, 4, 3},
    WalkCase{"vertices_without_faces", main_file(object("v", kQuad, {})), 4, 0, 1},
    WalkCase{"name_without_nul_stays_in_its_chunk", cat({chunk(0x4000, Bytes{'x', 'y'}), kObjA}), 3, 1, 1},
    // Face list sub-chunks are walked like any other level.
    WalkCase{"face_list_sub_chunks_walked",
             chunk(0x4100, cat({vertex_list(kTri), face_list({{0, 1, 2}}, chunk(0x4130, vertex_list(kTri)))})), 6, 1, 1},
    WalkCase{"empty_file", {}, 0, 0, 0},
    WalkCase{"header_only", chunk_with_length(0x4D4D, 6, {}), 0, 0, 0}),
    [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

TEST(Readqvx, SecondMeshIndicesAreOffsetByFirstMeshVertices) {
    const Model m = walk(main_file(cat({kObjA, kObjB})));
    using I = std::array<int32_t, 3>;
    // kObjB's faces (0,1,2) and (0,2,3) are shifted by kObjA's 3 vertices, and vertex_base stays
    // at the start of the last mesh.
    EXPECT_EQ(indices(m), (std::vector<I>{{0, 1, 2}, {3, 4, 5}, {3, 5, 6}}));
    EXPECT_EQ(m.vertex_base, 3);
}

TEST(Readqvx, CountZeroVertexListMovesTheBase) {
    // The second mesh has no vertices of its own: its faces would reach past
    // the array and are dropped.
    const Bytes empty_mesh = chunk(0x4100, cat({vertex_list({}), face_list({{0, 1, 2}})}));
    const Model m = walk(main_file(cat({kObjA, empty_mesh})));
    // The base moves to 3 + 0 = 3, so the face becomes (3,4,5) while only indices 0 to 2 exist.
    EXPECT_EQ(m.vertex_base, 3);
    EXPECT_EQ(m.vertex_count(), 3);
    EXPECT_EQ(m.face_count(), 1);
    EXPECT_EQ(m.dropped_faces, 1);
}

TEST(Readqvx, FacesOutsideTheVertexArrayAreDropped) {
    // (0,1,3) and (65535,0,1) index past kTri's three vertices and are dropped. (2,1,0) is kept
    // even though its flags are 0xFFFF.
    const Model m = walk(object("o", kTri, {{0, 1, 2}, {0, 1, 3}, {65535, 0, 1}, {2, 1, 0, 0xFFFF}}));
    using I = std::array<int32_t, 3>;
    EXPECT_EQ(indices(m), (std::vector<I>{{0, 1, 2}, {2, 1, 0}}));
    EXPECT_EQ(m.dropped_faces, 2);
    EXPECT_EQ(m.faces[0].flags, 7);
    EXPECT_EQ(m.faces[1].flags, 7);  // only the three edge bits stay
}

TEST(Readqvx, ExchangesYAndZ) {
    // The vertex stays unscaled because walk does not normalise.
    const Model m = walk(object("o", {{1, 2, 3}}, {}));
    ASSERT_EQ(m.vertex_count(), 1);
    EXPECT_EQ(m.vertices[0].x, 1);
    EXPECT_EQ(m.vertices[0].y, 3);
    EXPECT_EQ(m.vertices[0].z, 2);
}

TEST(Readqvx, EdgeFlagsKeepOnlyTheirBits) {
    // These expectations tie flag value 4 to EdgeAB and the bits in 3 to EdgeBC | EdgeCA, with
    // 0x8000 masked off.
    const Model m = walk(object("o", kTri, {{0, 1, 2, 0}, {0, 1, 2, 4}, {0, 1, 2, 0x8003}}));
    ASSERT_EQ(m.face_count(), 3);
    EXPECT_EQ(m.faces[0].flags, 0);
    EXPECT_EQ(m.faces[1].flags, EdgeAB);
    EXPECT_EQ(m.faces[2].flags, EdgeBC | EdgeCA);
}

// Every prefix of a file, in its own allocation so any over-read is caught:
// counts only grow with the length and a truncated list keeps what was read.
TEST(Readqvx, EveryTruncationKeepsWhatWasRead) {
    const Bytes file = main_file(cat({kObjA, kObjB}));
    int last_v = 0, last_f = 0;
    // n runs up to the full size, and a zero-length allocation covers the empty file.
    for (std::size_t n = 0; n <= file.size(); ++n) {
        auto copy = std::make_unique<uint8_t[]>(n);
        std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n), copy.get());
        Model m;
        ASSERT_TRUE(load_model_bytes(copy.get(), n, m).ok());
        EXPECT_GE(m.vertex_count(), last_v) << n;
        EXPECT_GE(m.face_count(), last_f) << n;
        last_v = m.vertex_count();
        last_f = m.face_count();
    }
    EXPECT_EQ(last_v, 7);
    EXPECT_EQ(last_f, 3);
    // Cut inside the second face list: its first face and all vertices stay.
    const std::size_t cut = file.size() - 3;
    Model m;
    ASSERT_TRUE(load_model_bytes(file.data(), cut, m).ok());
    EXPECT_EQ(m.vertex_count(), 7);
    EXPECT_EQ(m.face_count(), 2);
}

struct NormCase {
    const char* name;
    V vs;
    std::array<float, 3> lo, hi;  // expected box after normalising (viewer axes)
};

class Normalise : public testing::TestWithParam<NormCase> {};

TEST_P(Normalise, CentresAndScales) {
    const NormCase& c = GetParam();
    Model m;
    const Bytes file = object("o", c.vs, {});
    ASSERT_TRUE(load_model_bytes(file.data(), file.size(), m).ok());
    // Sentinels so the first vertex sets both bounds.
    std::array<float, 3> lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Vec3& v : m.vertices) {
        const float p[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], c.lo[i], 1e-3) << i;
        EXPECT_NEAR(hi[i], c.hi[i], 1e-3) << i;
    }
}

// The largest extent is scaled to span -1024 to 1024 about the centre. In flat_off_centre the
// file's x span is 4 and its z span is 2, so z becomes viewer y at ±512. The constant file y
// becomes viewer z at 0.
INSTANTIATE_TEST_SUITE_P(Readqvx, Normalise, testing::Values(
    NormCase{"cube", {{0, 0, 0}, {2, 2, 2}}, {-1024, -1024, -1024}, {1024, 1024, 1024}},
    NormCase{"flat_off_centre", {{10, 5, 7}, {14, 5, 9}}, {-1024, -512, 0}, {1024, 512, 0}},
    NormCase{"tiny", {{1e-6f, 0, 0}, {2e-6f, 0, 0}}, {-1024, 0, 0}, {1024, 0, 0}},
    NormCase{"huge", {{-1e30f, 0, 0}, {1e30f, 0, 0}}, {-1024, 0, 0}, {1024, 0, 0}},
    // No extent at all: left unscaled and moved to the origin.
    NormCase{"single_point", {{5, 6, 7}}, {0, 0, 0}, {0, 0, 0}},
    NormCase{"repeated_point", {{-3, 4, 1}, {-3, 4, 1}}, {0, 0, 0}, {0, 0, 0}}),
    [](const testing::TestParamInfo<NormCase>& i) { return std::string(i.param.name); });

TEST(Readqvx, FileErrors) {
    Model m;
    const std::string missing = testing::TempDir() + "/no-such-model.qvx";
    LoadResult r = load_model(missing, m);
    EXPECT_EQ(r.status, LoadStatus::CantOpen);
    // The text is "Can't open", the path, " - " and the system's description of the error.
    EXPECT_EQ(r.text, "Can't open " + missing + " - No such file or directory");
    // The temp directory itself opens as a directory and fails with its own message.
    r = load_model(testing::TempDir(), m);
    EXPECT_EQ(r.status, LoadStatus::CantOpen);
    EXPECT_EQ(r.text, "Can't open " + testing::TempDir() + " - Is a directory");
}

TEST(Readqvx, LoadsAFile) {
    const std::string path = testing::TempDir() + "/two.qvx";
    write_file(path, main_file(cat({kObjA, kObjB})));
    Model m;
    ASSERT_TRUE(load_model(path, m).ok());
    EXPECT_EQ(m.vertex_count(), 7);
    EXPECT_EQ(m.face_count(), 3);
    // The written model is removed so the temp directory is left as before.
    std::filesystem::remove(path);
}

TEST(Readqvx, AllocationFailureNamesTheModule) {
    const Bytes file = main_file(cat({kObjA, kObjB}));
    for (const char* refused : {"vertices", "faces"}) {
        const std::string which = refused;
        int calls = 0;
        // The first growth is for vertices, the second for faces.
        set_alloc_hook([&](std::size_t, const char*) { return ++calls != (which == "vertices" ? 1 : 2); });
        Model m;
        const LoadResult r = load_model_bytes(file.data(), file.size(), m);
        // The hook is cleared before the checks so the later loads in this and other tests
        // allocate normally.
        set_alloc_hook({});
        EXPECT_EQ(r.status, LoadStatus::OutOfMemory) << refused;
        // A positive line and the module name identify where in the reader the refusal was
        // reported.
        EXPECT_GT(r.line, 0);
        EXPECT_STREQ(r.module, "Readqvx");
    }
}

namespace {

// `levels` chunks of kind `id`, each holding `prefix` and then the next one;
// the innermost holds `inner`.
Bytes nest(uint16_t id, const Bytes& prefix, int levels, const Bytes& inner) {
    // Each level adds its 6-byte header plus the prefix.
    const std::size_t step = 6 + prefix.size();
    Bytes out(step * static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        // Level i's length covers every level from i inward plus the inner bytes. With 2 levels,
        // no prefix and 10 inner bytes, that gives 22 and then 16.
        const Bytes head = cat({u16(id), u32(static_cast<uint32_t>(step * (levels - i) + inner.size())), prefix});
        // Writing headers into one preallocated buffer builds 200000 levels without recopying the
        // nest at each level.
        std::copy(head.begin(), head.end(), out.begin() + static_cast<std::ptrdiff_t>(step * i));
    }
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

}  // namespace

// Nesting as deep as the file has room for: a walk by recursion ran out of stack.
TEST(Readqvx, DeepNestingLoadsWithoutRecursion) {
    const Bytes mesh = chunk(0x4100, cat({vertex_list(kTri), face_list({{0, 1, 2}})}));
    struct Case {
        const char* name;
        uint16_t id;
        Bytes prefix;
    };
    // An object block needs a name before its sub-chunks, here empty with its NUL. A face list
    // needs its count, here zero faces.
    for (const Case& c : {Case{"container", 0x4D4D, {}}, Case{"object block", 0x4000, {'\0'}},
                          Case{"face list", 0x4120, u16(0)}}) {
        // The mesh sits at the bottom and another follows the whole nest.
        const Bytes file = cat({nest(c.id, c.prefix, 200000, mesh), kObjB});
        const Model m = walk(file);
        EXPECT_EQ(m.mesh_count, 2) << c.name;
        EXPECT_EQ(m.vertex_count(), 7) << c.name;
        // The last face (3,5,6) shows kObjB was offset by the bottom mesh's 3 vertices.
        EXPECT_EQ(indices(m).back(), (std::array<int32_t, 3>{3, 5, 6})) << c.name;
    }
}
