/*
 * Tests the Vovede object loaded from its library. Each web is built by feeding the creation
 * callback a centre click and then anchor clicks, and the test checks the mesh that results. The
 * cases cover anchor rules, vertex and face counts, orientation of the sheet, the seeded jitter,
 * the fallback for too few anchors, chunk round trips with a version-1 upgrade, damaged chunks,
 * and clone. SetUp and TearDown make any assert1 report raised during a test, such as a refused
 * build or a count mismatch, fail that test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "plugin_fixture.h"
#include "qvsdk/assert.h"
#include "qvsdk/platform_rand.h"
#include "qvsdk/object.h"

namespace {

// Defaults and field order follow WebParams and the block indices, so tests can give only the
// leading fields, as in Params{0.8f, 0}.
struct Params {
    float axis = 0.8f;
    int calculated = 1;
    float mid = 0.95f;
    int segments = 4;
    float random = 0.62f;
};

// A point at whole screen units (clicks land on pixels, one unit each).
Point3 polar(float degrees, float r) {
    // Coordinates are rounded because click turns offsets into whole pixels; polar(3, 40) gives
    // (40, 2).
    const double a = degrees * 3.14159265358979 / 180.0;
    return Point3(float(std::lround(r * std::cos(a))), float(std::lround(r * std::sin(a))), 0.0f);
}

class VovedeTest : public ::testing::Test {
protected:
    // Each value is set by block index 0 to 4, in the order of Params.
    SimpleObject* make(const Params& p, BOOL loading = FALSE) {
        auto* obj = holder.hold(plugin_test::make<SimpleObject>("Vovede.dlo", "Vovede", loading));
        EXPECT_NE(obj, nullptr);
        obj->pblock->SetValue(0, 0, p.axis);
        obj->pblock->SetValue(1, 0, p.calculated);
        obj->pblock->SetValue(2, 0, p.mid);
        obj->pblock->SetValue(3, 0, p.segments);
        obj->pblock->SetValue(4, 0, p.random);
        return obj;
    }
    // Creation by clicks: the centre at (100, 100), then each anchor.
    int click(SimpleObject* obj, const std::vector<Point3>& anchors, bool end = true) {
        // The callback is shared; this call binds it to obj.
        CreateMouseCallBack* cb = obj->GetCreateMouseCallBack();
        ViewExp view;
        Matrix3 tm;
        EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 0, 0, IPoint2{100, 100}, tm), CREATE_CONTINUE);
        int point = 1;
        for (const Point3& a : anchors) {
            // Offsets are added to the centre pixel, because the callback stores each point minus
            // the first click.
            const IPoint2 m{100 + int(std::lround(a.x)), 100 + int(std::lround(a.y))};
            EXPECT_EQ(cb->proc(&view, MOUSE_MOVE, point, 0, m, tm), CREATE_CONTINUE);
            EXPECT_EQ(cb->proc(&view, MOUSE_POINT, point++, 0, m, tm), CREATE_CONTINUE);
        }
        EXPECT_EQ(tm.GetTrans(), Point3(100.0f, 100.0f, 0.0f));
        // An abort with two or more anchors stops creation, and with fewer it aborts; with end
        // false, creation is left open.
        return end ? cb->proc(&view, MOUSE_ABORT, point, 0, IPoint2{}, tm) : CREATE_CONTINUE;
    }
    SimpleObject* web(const Params& p, const std::vector<Point3>& anchors) {
        SimpleObject* obj = make(p);
        click(obj, anchors);
        return obj;
    }
    void SetUp() override { clear_assert_reports(); }
    void TearDown() override { EXPECT_TRUE(assert_reports().empty()); }
    plugin_test::Holder holder;
};

// The anchors of a mesh in vertex order (every vertex at an anchor's place).
std::vector<Point3> anchors_of(SimpleObject* obj, const std::vector<Point3>& clicked) {
    // Only anchor vertices coincide with clicked points, so the result lists anchors in mesh
    // order, which is descending angle.
    std::vector<Point3> out;
    for (const Point3& v : obj->GetMesh(0)->verts)
        for (const Point3& a : clicked)
            if (Length(v - a) < 1e-4f) out.push_back(a);
    return out;
}

TEST_F(VovedeTest, AnchorsGoInByDescendingAngleAndTheRulesHold) {
    SimpleObject* obj = make(Params{0.8f, 0});
    // By angle: 3 degrees is within 0.087 rad of 0, 94 is near 90, the second (0, 40) at 90
    // degrees repeats a point, and (0, 0) is the centre.
    const std::vector<Point3> clicks = {polar(0, 40), polar(90, 40), polar(3, 40), polar(-90, 30),
                                        polar(180, 50), polar(94, 60), polar(90, 40), Point3(0.0f, 0.0f, 0.0f)};
    click(obj, clicks);
    // 3 and 94 degrees are within 5 of an anchor, (0, 0) is the centre.
    const std::vector<Point3> candidates(clicks.begin(), clicks.begin() + 6);
    EXPECT_EQ(anchors_of(obj, candidates), (std::vector<Point3>{polar(180, 50), polar(90, 40), polar(0, 40), polar(-90, 30)}));
    // 36 clicks 10 degrees apart: the 33rd and later are refused.
    SimpleObject* full = make(Params{0.8f, 0, 0.95f, 2});
    std::vector<Point3> ring;
    // The angles run from -175 to 175; the first 32, up to 135, fill the web, and 135 is then the
    // largest angle.
    for (int i = 0; i < 36; ++i) ring.push_back(polar(float(i * 10 - 175), 200));
    click(full, ring);
    EXPECT_EQ(full->GetMesh(0)->getNumVerts(), 32 * 5 + 1);
    EXPECT_EQ(anchors_of(full, ring).front(), polar(135, 200));
}

TEST_F(VovedeTest, CountsFollowSegmentsOrRadialLengths) {
    const std::vector<Point3> square = {polar(0, 40), polar(90, 40), polar(180, 40), polar(-90, 40)};
    // With calculated set to 1, the 45-degree click rounds to (7, 7), about 9.9 long, so step is
    // about 1.98; the 20-long radials get 8 points and the 10-long ones 4.
    const std::vector<Point3> uneven = {polar(45, 10), polar(135, 20), polar(-135, 20), polar(-45, 10)};
    struct Case {
        Params p;
        const std::vector<Point3>* anchors;
        int verts, faces;
    };
    // Vertices are the centre plus, per anchor, its radial points, the anchor and its mid points;
    // faces are twice the sum of all radial and mid counts.
    const Case cases[] = {
        {{0.8f, 0, 0.95f, 4}, &square, 9 * 4 + 1, 4 * 4 * 4},
        {{0.8f, 1, 0.95f, 4}, &square, 9 * 4 + 1, 4 * 4 * 4},
        {{0.8f, 0, 0.95f, 7}, &uneven, 15 * 4 + 1, 4 * 4 * 7},
        {{1.0f, 0, 0.95f, 4}, &square, 7 * 4 + 1, 4 * 4 * 3},  // axis ratio 1: one segment fewer
        {{0.8f, 0, 0.95f, 1}, &square, 5 * 4 + 1, 4 * 4 * 2},  // segments clamped to 2
        // By descending angle: radials of 8, 4, 4, 8 points, mid lines of 4, 4, 4, 8.
        {{0.8f, 1, 0.95f, 4}, &uneven, 1 + 4 + 44, 88},
    };
    for (const Case& c : cases) {
        Mesh* m = web(c.p, *c.anchors)->GetMesh(0);
        EXPECT_EQ(m->getNumVerts(), c.verts) << c.p.calculated << " " << c.p.segments;
        EXPECT_EQ(m->getNumFaces(), c.faces) << c.p.calculated << " " << c.p.segments;
        // build_web clears texture vertices at every build.
        EXPECT_EQ(m->getNumTVerts(), 0);
    }
}

// Every face turns the same way and none overlaps another: each directed
// edge is used once, and the faces' areas add up to the area inside the
// boundary.
TEST_F(VovedeTest, TheWebIsOneSheetFacingOneSide) {
    // The 10-degree anchor is 35 degrees from the 45-degree one, so all five go in.
    const std::vector<Point3> uneven = {polar(45, 10), polar(135, 20), polar(-135, 20), polar(-45, 10), polar(10, 35)};
    for (int calculated : {0, 1})
        for (float random : {0.0f, 0.62f}) {
            Mesh* m = web(Params{0.8f, calculated, 0.95f, 4, random}, uneven)->GetMesh(0);
            std::set<std::pair<DWORD, DWORD>> edges;
            double area = 0;
            for (const Face& f : m->faces) {
                const Point3 &a = m->verts[f.v[0]], &b = m->verts[f.v[1]], &c = m->verts[f.v[2]];
                // Half the z of the cross product is the signed area, and it is negative for a
                // clockwise face.
                const double z = ((b - a) ^ (c - a)).z / 2.0;
                // The shaking of random may fold threads over; without it
                // every face runs clockwise seen from +z.
                if (random == 0.0f) {
                    EXPECT_LT(z, 0.0);
                }
                area += -z;
                // A directed edge used twice would mean two faces overlapping or turning opposite
                // ways.
                for (int e = 0; e < 3; ++e) EXPECT_TRUE(edges.insert({f.v[e], f.v[(e + 1) % 3]}).second);
            }
            std::map<DWORD, DWORD> boundary;
            // Boundary edges are the directed edges whose reverse is unused; the map keeps one
            // successor per start vertex.
            for (const auto& [a, b] : edges)
                if (!edges.count({b, a})) boundary[a] = b;
            ASSERT_FALSE(boundary.empty());
            double inside = 0;
            DWORD at = boundary.begin()->first;
            for (size_t i = 0; i < boundary.size(); ++i) {
                const Point3 &p = m->verts[at], &q = m->verts[boundary[at]];
                // Summed around a loop, the trapezoid terms give minus the shoelace area, which is
                // positive for a clockwise boundary.
                inside += (q.x - p.x) * (q.y + p.y) / 2.0;
                at = boundary[at];
            }
            // The walk returns to its start after boundary.size() steps only if one loop holds
            // every boundary edge.
            EXPECT_EQ(at, boundary.begin()->first) << "the boundary is one loop";
            if (random == 0.0f) {
                EXPECT_NEAR(area, inside, 1e-3 * inside) << calculated;
            }
        }
}

// Radial points k sit at (k + 1 - 2k/n u random) steps, u from the 15-bit
// generator seeded with 17334 at every build; one value per radial and mid
// point, used or not.
TEST_F(VovedeTest, PointsFollowTheSeededSequenceAtEveryBuild) {
    const std::vector<Point3> square = {polar(0, 40), polar(90, 40), polar(180, 40), polar(-90, 40)};
    SimpleObject* obj = web(Params{0.8f, 0, 0.95f, 4, 0.5f}, square);
    const std::vector<Point3> first = obj->GetMesh(0)->verts;
    // Equal vertices after the rebuild show that the sequence restarts from the seed rather than
    // continuing.
    obj->pblock->SetValue(4, 0, 0.5f);  // a rebuild with the same inputs
    EXPECT_EQ(obj->GetMesh(0)->verts, first);
    PlatformRand r(17334);
    // step = shortest radial × axis ratio / segments = 40 × 0.8 / 4 = 8.
    const double step = 40 * 0.8 / 4;
    for (int k = 0; k < 4; ++k) {
        // Each radial point draws one value; for k = 0 the factor 2k/n is 0, so the first point
        // sits at exactly one step.
        const double u = r.rand() / 32767.0;
        // The first anchor by angle is the one at 180 degrees.
        EXPECT_NEAR(first[size_t(1 + k)].x, -(k + 1 - 2.0 * k / 4 * u * 0.5) * step, 1e-4) << k;
    }
    // Its mid line (to 90 degrees: cos -90 = 0 is below the mid ratio, so
    // h = 0.95 and the points shake) draws the next four values.
    const Point3 middle = (Point3(-1.0f, 0.0f, 0.0f) + Point3(0.0f, 1.0f, 0.0f)) / 2.0f;
    for (int k = 0; k < 4; ++k) {
        const double u = r.rand() / 32767.0;
        const double z = 1 - 2.0 * k / 4 * u * 0.5;
        // The mid length is h × step = 0.95 × 8, scaled by (k + z).
        EXPECT_NEAR(first[size_t(6 + k)].y, middle.y * (k + z) * 0.95 * step, 1e-4) << k;
    }
}

TEST_F(VovedeTest, FewerThanTwoAnchorsGiveOneDegenerateFace) {
    for (size_t n : {0u, 1u}) {
        SimpleObject* obj = make(Params{});
        const std::vector<Point3> one = {polar(0, 40)};
        // With zero or one anchor, the callback aborts and build_web falls back to three vertices
        // at the centre and one face.
        EXPECT_EQ(click(obj, std::vector<Point3>(one.begin(), one.begin() + long(n))), CREATE_ABORT);
        Mesh* m = obj->GetMesh(0);
        EXPECT_EQ(m->getNumVerts(), 3);
        EXPECT_EQ(m->getNumFaces(), 1);
    }
}

std::vector<uint8_t> saved(SimpleObject* obj) {
    ChunkWriter w;
    obj->Save(&w);
    return w.bytes();
}

TEST_F(VovedeTest, TheWebChunkRoundTripsAndAVersionOneBlockIsUpgraded) {
    const std::vector<Point3> three = {polar(0, 40), polar(120, 30), polar(-120, 20)};
    SimpleObject* obj = web(Params{}, three);
    const std::vector<uint8_t> bytes = saved(obj);
    // 6 bytes of header (2 of id, 4 of length) + 12 for the centre + 4 for the count + 12 for each
    // of the three anchors = 58.
    ASSERT_EQ(bytes.size(), 6u + 12 + 4 + 3 * 12);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x1001);

    SimpleObject* back = make(Params{}, TRUE);
    // A version-1 block has four parameters and no Random.
    const ParamBlockDescID v1[] = {{TYPE_FLOAT, nullptr, TRUE, 0}, {TYPE_INT, nullptr, FALSE, 1},
                                   {TYPE_FLOAT, nullptr, TRUE, 2}, {TYPE_INT, nullptr, TRUE, 3}};
    IParamBlock* old = CreateParameterBlock(v1, 4, 1);
    old->SetValue(0, 0, 0.8f);
    old->SetValue(1, 0, 1);
    old->SetValue(2, 0, 0.95f);
    old->SetValue(3, 0, 6);
    ASSERT_EQ(back->ReplaceReference(0, old), REF_SUCCEED);
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(back->Load(&r), IO_OK);
    // The post-load callbacks carry out the block upgrade that Load registered.
    for (auto& cb : r.take_callbacks()) cb->proc(&r);
    ASSERT_EQ(back->pblock->GetVersion(), 2u);
    Interval iv = FOREVER;
    float random = 0;
    int segments = 0;
    back->pblock->GetValue(4, 0, random, iv);
    back->pblock->GetValue(3, 0, segments, iv);
    // Random, missing from the old block, takes its default, while the saved Segments of 6 is
    // kept.
    EXPECT_FLOAT_EQ(random, 0.62f);
    EXPECT_EQ(segments, 6);
    // Segments goes back to 4 to match obj, so equal vertices show that the centre and anchors
    // were restored.
    back->pblock->SetValue(3, 0, 4);
    EXPECT_EQ(back->GetMesh(0)->verts, obj->GetMesh(0)->verts);
    EXPECT_EQ(saved(back), bytes);
}

// A file with 40 anchors keeps 32; a chunk cut anywhere is reported and
// keeps the anchors read whole.
TEST_F(VovedeTest, DamagedWebChunksLoadWhatIsWhole) {
    ChunkWriter w;
    w.BeginChunk(0x1001);
    save_value(&w, Point3(0.0f, 0.0f, 0.0f));
    save_value(&w, int32_t(40));
    // The 40 anchors are written 9 degrees apart in descending order; load_web keeps the first 32
    // in file order.
    for (int i = 0; i < 40; ++i) save_value(&w, polar(float(170 - i * 9), 50));
    w.EndChunk();
    SimpleObject* many = make(Params{0.8f, 0, 0.95f, 2}, TRUE);
    ChunkReader r(w.bytes().data(), w.bytes().size());
    EXPECT_EQ(many->Load(&r), IO_OK);
    EXPECT_EQ(many->GetMesh(0)->getNumVerts(), 32 * 5 + 1);

    const std::vector<uint8_t> whole = saved(web(Params{0.8f, 0, 0.95f, 2}, {polar(0, 40), polar(120, 30), polar(-120, 20)}));
    for (size_t n = 6; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole);
        const uint32_t len = uint32_t(n);
        // The length field at bytes 2 to 5 is rewritten so the chunk claims exactly the n bytes
        // that remain.
        std::memcpy(cut.data() + 2, &len, 4);
        cut.resize(n);
        SimpleObject* obj = make(Params{0.8f, 0, 0.95f, 2}, TRUE);
        ChunkReader rc(cut.data(), cut.size());
        EXPECT_EQ(obj->Load(&rc), IO_ERROR) << n;
        // 22 bytes cover the header, centre and count, and each whole anchor adds 12; n = 45 gives
        // (45 − 22) / 12 = 1 anchor.
        const int anchors = n < 22 ? 0 : int(n - 22) / 12;
        // Fewer than two anchors give the degenerate face; otherwise each anchor has 5 vertices,
        // plus the centre.
        EXPECT_EQ(obj->GetMesh(0)->getNumVerts(), anchors < 2 ? 3 : anchors * 5 + 1) << n;
    }
}

TEST_F(VovedeTest, CloneKeepsTheWeb) {
    SimpleObject* obj = web(Params{}, {polar(0, 40), polar(120, 30), polar(-120, 20)});
    RemapDir remap;
    // Equal vertices show that Clone copies the centre and anchors along with the parameters.
    auto* copy = holder.hold(dynamic_cast<SimpleObject*>(obj->Clone(remap)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMesh(0)->verts, obj->GetMesh(0)->verts);
}

}  // namespace
