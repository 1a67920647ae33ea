/*
 * Checks the wireframe renderer through small images compared as text: winding decides white or
 * grey edges, a shared edge takes the brighter of its faces, per-face edge bits hide edges, edges
 * of a vertex too near the eye vanish, and the edge table is deduplicated and sorted. It also
 * checks line clipping against a step-by-step reference, huge or invalid coordinates, allocation
 * failure and the palette.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "meshpeek/Alloc.h"
#include "meshpeek/Drawobj.h"

using namespace meshpeek;

namespace {

// Rows top to bottom: '.' black, 'g' grey, 'W' white.
std::vector<std::string> art(const Image& img) {
    std::vector<std::string> rows;
    // Image row 0 is the bottom, so rows are read from the top down to match how the expected art
    // is written; indices above 2 show as 'W'.
    for (int y = img.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < img.width; ++x) row += ".gW"[std::min<int>(img.pixels[y * img.width + x], 2)];
        rows.push_back(row);
    }
    return rows;
}

// With Z 900 a vertex at z 100 has depth 1000 and projects at scale 1.
Camera unit_camera() {
    Camera cam;
    cam.z = 900;
    return cam;
}

Model model_of(std::vector<Vec3> vs, std::vector<Face> fs) {
    Model m;
    m.vertices = std::move(vs);
    m.faces = std::move(fs);
    return m;
}

Face face(int32_t a, int32_t b, int32_t c, uint16_t flags = 7) {
    Face f;
    f.a = a, f.b = b, f.c = c, f.flags = flags;
    return f;
}

Image render(Model m, int w, int h, Camera cam = unit_camera()) {
    std::vector<Edge> edges;
    // Every render in these tests expects edge building to succeed before drawing.
    EXPECT_EQ(build_edges(m, edges), 0);
    Image img(w, h);
    std::vector<ProjectedPoint> points;
    render_frame(m, edges, cam, points, img.canvas());
    return img;
}

// The rectangle x 2..10, y 2..7 on a 12 x 8 image, split along 0-2.
const std::vector<Vec3> kRect = {{-4, -2, 100}, {4, -2, 100}, {4, 3, 100}, {-4, 3, 100}};

}  // namespace

TEST(Drawobj, TriangleColourFollowsWinding) {
    const std::vector<Vec3> tri = {{-4, -2, 100}, {4, -2, 100}, {0, 3, 100}};
    const std::vector<std::string> front = {
        "......W.....",
        ".....W.W....",
        "....W...W...",
        "....W...W...",
        "...W.....W..",
        "..WWWWWWWWW.",
        "............",
        "............",
    };
    EXPECT_EQ(art(render(model_of(tri, {face(0, 1, 2)}), 12, 8)), front);
    std::vector<std::string> back = front;
    for (auto& row : back)
        for (char& ch : row) ch = ch == 'W' ? 'g' : ch;
    // Reversing the winding turns the same outline grey.
    EXPECT_EQ(art(render(model_of(tri, {face(0, 2, 1)}), 12, 8)), back);
}

struct SharedCase {
    const char* name;
    Face first, second;           // two faces sharing the diagonal 0-2
    char diagonal, top, bottom;   // colours of (6,5), (6,7), (6,2)
};

class SharedEdge : public testing::TestWithParam<SharedCase> {};

TEST_P(SharedEdge, DrawnWhiteWhenAnyFaceFrontsIt) {
    const SharedCase& c = GetParam();
    const std::vector<std::string> rows = art(render(model_of(kRect, {c.first, c.second}), 12, 8));
    // Art row 8 - 1 - y holds image row y, so these sample (6,5), (6,7) and (6,2).
    EXPECT_EQ(rows[8 - 1 - 5][6], c.diagonal);
    EXPECT_EQ(rows[8 - 1 - 7][6], c.top);
    EXPECT_EQ(rows[8 - 1 - 2][6], c.bottom);
}

INSTANTIATE_TEST_SUITE_P(Drawobj, SharedEdge, testing::Values(
    SharedCase{"front_and_back", face(0, 1, 2), face(0, 3, 2), 'W', 'g', 'W'},
    SharedCase{"back_and_front", face(0, 2, 1), face(0, 2, 3), 'W', 'W', 'g'},
    SharedCase{"both_front", face(0, 1, 2), face(0, 2, 3), 'W', 'W', 'W'},
    SharedCase{"both_back", face(0, 2, 1), face(0, 3, 2), 'g', 'g', 'g'},
    // Hidden in the back face, visible in the front one: one white edge.
    SharedCase{"hidden_in_back_face", face(0, 1, 2), face(0, 3, 2, EdgeAB | EdgeBC), 'W', 'g', 'W'}),
    [](const testing::TestParamInfo<SharedCase>& i) { return std::string(i.param.name); });

TEST(Drawobj, HiddenEdgeBitsAreNeverDrawn) {
    struct Case {
        uint16_t f1, f2;
        char diagonal, top, bottom, right;  // (6,5), (6,7), (6,2), (10,4)
    };
    const Case cases[] = {
        {0, 0, '.', '.', '.', '.'},
        {EdgeAB, 0, '.', '.', 'W', '.'},
        {EdgeBC, EdgeCA, '.', '.', '.', 'W'},        // 0-2 hidden in both faces
        {EdgeCA, EdgeAB, 'W', '.', '.', '.'},        // 0-2 from either face
    };
    for (const Case& c : cases) {
        // Second face 0-2-3 is front too; its a-b edge is the diagonal.
        const auto rows = art(render(model_of(kRect, {face(0, 1, 2, c.f1), face(0, 2, 3, c.f2)}), 12, 8));
        // rows[2], rows[0] and rows[5] are image rows 5, 7 and 2; in the last case the diagonal is
        // the c-a edge of 0-1-2 and the a-b edge of 0-2-3, so either bit draws it.
        EXPECT_EQ(rows[2][6], c.diagonal) << c.f1 << " " << c.f2;
        EXPECT_EQ(rows[0][6], c.top) << c.f1 << " " << c.f2;
        EXPECT_EQ(rows[5][6], c.bottom) << c.f1 << " " << c.f2;
        EXPECT_EQ(rows[3][10], c.right) << c.f1 << " " << c.f2;
    }
}

TEST(Drawobj, NearDepthHidesEdgesOfTheVertex) {
    // Vertex 2 sits on the axis (it projects to the centre at any depth);
    // only edges 0-2 and 1-2 touch it.
    struct Case {
        float z;      // depth = 900 + z
        bool drawn;
    };
    // Depth 100 (z -800) still hides the vertex's edges and depth 101 (z -799) draws them, so the
    // cut lies between.
    for (const Case c : {Case{-800, false}, Case{-850, false}, Case{-1000, false}, Case{-2000, false},
                         Case{-799, true}, Case{100, true}}) {
        const std::vector<Vec3> vs = {{-4, -2, 100}, {4, -2, 100}, {0, 0, c.z}};
        const auto rows = art(render(model_of(vs, {face(0, 1, 2)}), 12, 8));
        EXPECT_EQ(rows[8 - 1 - 2][6], 'W') << c.z;  // edge 0-1 always
        EXPECT_EQ(rows[8 - 1 - 4][6] == 'W', c.drawn) << c.z;
    }
}

TEST(Drawobj, EdgesAreSharedAndOrderedBySmallerIndex) {
    Model m = model_of({{}, {}, {}, {}}, {face(2, 1, 0), face(0, 2, 3), face(3, 1, 0, EdgeAB)});
    std::vector<Edge> edges;
    ASSERT_EQ(build_edges(m, edges), 0);
    std::vector<std::pair<int, int>> pairs;
    for (const Edge& e : edges) pairs.emplace_back(e.lo, e.hi);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
    // Slot k of a face indexes its k-th edge in the sorted list: face 2-1-0 has 2-1 at index 3,
    // 1-0 at 0 and 0-2 at 1; the third face shows only its a-b edge, so its other slots are -1.
    const int32_t slots[3][3] = {{3, 0, 1}, {1, 5, 2}, {4, -1, -1}};
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m.faces[f].edge[k], slots[f][k]) << f << k;
}

TEST(Drawobj, EdgeAllocationFailureIsReported) {
    Model m = model_of({{}, {}, {}}, {face(0, 1, 2)});
    std::vector<Edge> edges;
    // The hook refuses only allocations tagged "Drawobj", so build_edges must report a line
    // number; clearing it afterwards keeps later tests unaffected.
    set_alloc_hook([](std::size_t, const char* what) { return std::string(what) != "Drawobj"; });
    EXPECT_GT(build_edges(m, edges), 0);
    set_alloc_hook({});
}

// Reference: walk every step of the line and keep the pixels inside.
Image reference_line(int w, int h, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    Image img(w, h);
    // 64-bit arithmetic keeps the step count exact for any int end points.
    const int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0), n = std::max(dx, dy);
    for (int64_t k = 0; k <= n; ++k) {
        // The minor coordinate is k times min over n, rounded half up; for dx 4 and dy 2, step 1
        // gives (4 + 4) / 8 = 1.
        const int64_t minor = n ? (2 * k * std::min(dx, dy) + n) / (2 * n) : 0;
        int64_t x, y;
        if (dx >= dy) x = x0 + (x1 >= x0 ? k : -k), y = y0 + (y1 >= y0 ? minor : -minor);
        else y = y0 + (y1 >= y0 ? k : -k), x = x0 + (x1 >= x0 ? minor : -minor);
        if (x >= 0 && x < w && y >= 0 && y < h) img.pixels[y * w + x] = White;
    }
    return img;
}

TEST(Drawobj, ClippedLinesMatchTheFullWalk) {
    // A fixed seed keeps the 9000 cases repeatable; the coordinate ranges reach past the 31 x 23
    // image, so many lines need clipping.
    std::mt19937 rng(7);
    for (const int range : {20, 60, 400}) {
        std::uniform_int_distribution<int> coord(-range, range + 30);
        for (int i = 0; i < 3000; ++i) {
            const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
            Image img(31, 23);
            draw_line(img.canvas(), x0, y0, x1, y1, White);
            ASSERT_EQ(img.pixels, reference_line(31, 23, x0, y0, x1, y1).pixels)
                << x0 << "," << y0 << " -> " << x1 << "," << y1;
        }
    }
}

TEST(Drawobj, FarEndPointsClipQuickly) {
    const int32_t far = 1 << 29;
    Image img(8, 6);
    // With end points 2^29 away, the horizontal line must fill row 2 and the grey diagonal, drawn
    // second, overwrites (2,2).
    draw_line(img.canvas(), -far, 2, far, 2, White);
    draw_line(img.canvas(), -far, -far, far, far, Grey);
    const std::vector<std::string> expected = {
        ".....g..", "....g...", "...g....", "WWgWWWWW", ".g......", "g.......",
    };
    EXPECT_EQ(art(img), expected);
}

TEST(Drawobj, ProjectionIsSafeForAnyDepth) {
    // Points behind, on and just in front of the eye must give finite,
    // clamped coordinates and draw nothing wrong.
    const std::vector<Vec3> vs = {{0, 0, -900}, {1e30f, -1e30f, 100}, {0, 0, -899.999f},
                                  {std::numeric_limits<float>::quiet_NaN(), 0, 100}};
    // Vertices sit at the eye, just in front of it, at plus and minus 1e30 and with a NaN; only
    // valid palette indices may come out.
    Model m = model_of(vs, {face(0, 1, 2), face(1, 2, 3)});
    const Image img = render(m, 16, 12);
    for (uint8_t p : img.pixels) EXPECT_LE(p, White);
}

TEST(Drawobj, Palette) {
    EXPECT_EQ(palette_colour(0).r, 0);
    EXPECT_EQ(palette_colour(1).g, 128);
    EXPECT_EQ(palette_colour(2).b, 255);
    // An index past the palette still yields a colour, with red 0 here.
    EXPECT_EQ(palette_colour(200).r, 0);
}
