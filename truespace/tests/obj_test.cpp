// The OBJ reader: the corner forms it accepts, the errors it reports, every
// truncation of a file, and a write / read round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tsx/obj.h"

namespace tshost {
namespace {

TEST(ParseObj, AcceptsTheCommonForms) {
    const char* text =
        "# comment\r\n"
        "o thing\n"
        "v 0 0 0\nv 1 0 0\r\nv 1 1 0\nv 0 1 0   \n"
        "vt 0 0\nvn 0 0 1\ns off\nusemtl x\n"
        "f 1 2 3 4\n"
        "f 1/1 2/1 3/1\n"
        "f 1//1 2//1\t3//1\n"
        "f 1/1/1 2/1/1 3/1/1\n"
        "f -4 -3 -2 -1\n";
    // Slash-separated texture and normal indices are dropped, and negative indices count back from
    // the last vertex. CRLF endings, tabs and trailing blanks are accepted, and o, vt, vn, s,
    // usemtl and comment lines are skipped.
    ObjResult r = parse_obj(text);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.mesh.vxs.size(), 4u);
    ASSERT_EQ(r.mesh.faces.size(), 5u);
    // Face corners are stored zero-based.
    EXPECT_EQ(r.mesh.faces[0], (std::vector<int>{0, 1, 2, 3}));
    // faces[3] comes from the 1/1/1 form, which keeps only the vertex index.
    EXPECT_EQ(r.mesh.faces[3], (std::vector<int>{0, 1, 2}));
    // -4 to -1 name the same four vertices as 1 2 3 4.
    EXPECT_EQ(r.mesh.faces[4], (std::vector<int>{0, 1, 2, 3}));
}

TEST(ParseObj, ReportsBadLines) {
    struct Case { const char* text; const char* error; };
    // 1e39 overflows a float, so like nan it counts as not finite. Corner errors quote the
    // corner's own text, whether it is 0, past the count, too negative, not a number, or too large
    // for an int.
    const Case cases[] = {
        {"v 0 0\n", "line 1: a vertex needs three finite numbers"},
        {"v 0 0 x\n", "line 1: a vertex needs three finite numbers"},
        {"v 0 0 nan\n", "line 1: a vertex needs three finite numbers"},
        {"v 0 0 1e39\n", "line 1: a vertex needs three finite numbers"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
        {"v 0 0 0\nf 1 1 2\n", "line 2: corner \"2\" names no vertex"},
        {"v 0 0 0\nf 1 0 1\n", "line 2: corner \"0\" names no vertex"},
        {"v 0 0 0\nf 1 1 -2\n", "line 2: corner \"-2\" names no vertex"},
        {"v 0 0 0\nf 1 1 a\n", "line 2: corner \"a\" names no vertex"},
        {"v 0 0 0\nf 1 1 99999999999999999999\n", "line 2: corner \"99999999999999999999\" names no vertex"},
        {"v 0 0 0\n", "no faces"},
        {"", "no faces"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_obj(c.text).error, c.error) << c.text;
}

// Every prefix of a file either reads or says why; the sanitizer watches.
TEST(ParseObj, EveryTruncationIsSafe) {
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 2/1/1 3/1/1 4/1/1\nf -4 -2 -1\n";
    // n runs up to the full size, so the whole file is read as well.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        std::string cut = text.substr(0, n); // its own allocation
        ObjResult r = parse_obj(cut);
        // Whatever a prefix parses to, every face corner must index a vertex that was read.
        for (const auto& f : r.mesh.faces)
            for (int c : f)
                ASSERT_LT(std::size_t(c), r.mesh.vxs.size());
    }
}

TEST(WriteObj, RoundTrips) {
    PolyMesh m;
    // 0.1 and 3e-7 need enough printed digits to come back as the same float bits.
    m.vxs = {{0.1f, -2.5f, 3e-7f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    m.faces = {{0, 2, 1}, {0, 1, 3, 2}};
    std::string path = testing::TempDir() + "tsx_roundtrip.obj";
    ASSERT_TRUE(write_obj(path, m));
    ObjResult r = read_obj(path);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.mesh.faces, m.faces);
    for (std::size_t i = 0; i < m.vxs.size(); ++i) {
        // Vertices are compared exactly, not within a tolerance.
        EXPECT_EQ(r.mesh.vxs[i].x, m.vxs[i].x);
        EXPECT_EQ(r.mesh.vxs[i].y, m.vxs[i].y);
        EXPECT_EQ(r.mesh.vxs[i].z, m.vxs[i].z);
    }
    std::remove(path.c_str());
    // Once the file is removed, reading the same path must report an error.
    EXPECT_NE(read_obj(path).error, "");
    // A path inside a missing folder makes write_obj return false.
    EXPECT_FALSE(write_obj("/nonexistent-folder/x.obj", m));
}

} // namespace
} // namespace tshost
