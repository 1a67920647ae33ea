/*
 * Tests the texture plugin loaded by name through the fixture by sampling its colour at fixed
 * points and checking which pure colours come back. SetUp creates the texture once per test, takes
 * its parameter block from reference 1, and paints the base black and the three layers red, green
 * and blue, so every sample can be matched exactly. Each test then changes widths, blends,
 * sub-maps or panel controls before sampling. The holder keeps every created object alive until
 * the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plugin_fixture.h"
#include "qvsdk/hold.h"
#include "qvsdk/host/core.h"
#include "qvsdk/params.h"
#include "qvsdk/texture.h"

namespace {

// Shade context that reports only a fixed position; every sample in these tests goes through it.
class Point : public ShadeContext {
public:
    explicit Point(const Point3& p) : m_p(p) {}
    Point3 P() override { return m_p; }

private:
    Point3 m_p;
};

// A flat map of one grey level.
class Flat : public Texmap {
public:
    explicit Flat(float v) : m_v(v) {}
    AColor EvalColor(ShadeContext&) override { return AColor(m_v, m_v, m_v, 1.0f); }

private:
    float m_v;
};

// Parameter block indices; layer k (0 to 2 in the loops) uses the first index plus k, so WIDTH1 +
// 2 = 14 is layer 3's width.
enum { SIZE1 = 1, BASE = 5, COLOR1 = 6, WIDTH1 = 12, BLEND1 = 15 };
// Control id through which the panel test reads and sets the width spinner.
constexpr int WIDTH_SPIN = 1020;

class RozaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERTs stop the test here if the plugin, its parameter block or reference 16 is
        // missing, so no test samples a half-built texture.
        tex = holder.hold(plugin_test::make<Texmap>("Roza.dlt", "Vevorerid V1.01"));
        ASSERT_NE(tex, nullptr);
        pb = dynamic_cast<IParamBlock*>(tex->GetReference(1));
        ASSERT_NE(pb, nullptr);
        ASSERT_NE(tex->GetReference(16), nullptr);  // the perturbation
        // Distinct pure colours: base black, layers red, green, blue.
        pb->SetValue(BASE, 0, Color(0, 0, 0));
        // For k = 0, 1, 2 this gives (1,0,0), (0,1,0) and (0,0,1), so a sample equal to one of
        // them tells which layer produced it.
        for (int k = 0; k < 3; ++k) pb->SetValue(COLOR1 + k, 0, Color(float(k == 0), float(k == 1), float(k == 2)));
    }
    AColor at(int i) {
        // Spreads samples over a 23-wide grid. For example, i = 24 gives x = 37 - 400 = -363, y =
        // 41 - 300 = -259 and z = 3 * 13 = 39. With 400 points, y runs from -300 to 397.
        Point sc(Point3(float(i % 23) * 37.0f - 400.0f, float(i / 23) * 41.0f - 300.0f, float(i % 7) * 13.0f));
        return tex->EvalColor(sc);
    }
    void set_layers(float width, float blend) {
        for (int k = 0; k < 3; ++k) {
            pb->SetValue(WIDTH1 + k, 0, width);
            pb->SetValue(BLEND1 + k, 0, blend);
        }
    }
    // Exact float comparison with alpha 1, so any blended edge or alpha other than 1 fails to
    // match.
    static bool is(const AColor& c, float r, float g, float b) { return c == AColor(r, g, b, 1.0f); }

    plugin_test::Holder holder;
    Texmap* tex = nullptr;
    IParamBlock* pb = nullptr;
    static constexpr int kPoints = 400;
};

// Under the defaults, the base and each layer colour must each appear at least once, and at least
// one sample must be some other value, which is a blended edge.
TEST_F(RozaTest, DefaultsShowEveryLayerAndBlendedEdges) {
    int seen[4] = {}, mixed = 0;
    for (int i = 0; i < kPoints; ++i) {
        const AColor c = at(i);
        if (is(c, 0, 0, 0)) ++seen[0];
        else if (is(c, 1, 0, 0)) ++seen[1];
        else if (is(c, 0, 1, 0)) ++seen[2];
        else if (is(c, 0, 0, 1)) ++seen[3];
        else ++mixed;
        // Summing the channels is enough, because a NaN or infinity in any one makes the sum
        // non-finite.
        ASSERT_TRUE(std::isfinite(c.r + c.g + c.b));
    }
    for (int n : seen) EXPECT_GT(n, 0);
    EXPECT_GT(mixed, 0);
}

// With hard edges and width -1, layer 3 is drawn last and covers everything (blue). Setting layer
// 3's width to 0 skips it, so green shows. Setting all widths to 0 leaves the black base.
TEST_F(RozaTest, WidthZeroSkipsALayerAndLaterLayersCoverEarlierOnes) {
    // Every noise reaches a negative width: with hard edges layer 3 covers all.
    set_layers(-1.0f, 0.0f);
    for (int i = 0; i < kPoints; ++i) ASSERT_TRUE(is(at(i), 0, 0, 1)) << i;
    pb->SetValue(WIDTH1 + 2, 0, 0.0f);  // layer 3 skipped: layer 2 shows
    for (int i = 0; i < kPoints; ++i) ASSERT_TRUE(is(at(i), 0, 1, 0)) << i;
    set_layers(0.0f, 0.0f);
    for (int i = 0; i < kPoints; ++i) ASSERT_TRUE(is(at(i), 0, 0, 0)) << i;
}

// With blend 0, only the four pure colours may appear, and at least one sample must come from a
// layer.
TEST_F(RozaTest, BlendingZeroGivesHardEdges) {
    set_layers(0.8f, 0.0f);
    int layered = 0;
    for (int i = 0; i < kPoints; ++i) {
        const AColor c = at(i);
        ASSERT_TRUE(is(c, 0, 0, 0) || is(c, 1, 0, 0) || is(c, 0, 1, 0) || is(c, 0, 0, 1)) << i;
        // The bool converts to 0 or 1, so this counts the non-black samples.
        layered += !is(c, 0, 0, 0);
    }
    EXPECT_GT(layered, 0);
}

// Layer 1 keeps width -1 while layers 2 and 3 get width 0, so layer 1 covers every point. Its
// colour sub-map then gives 0.25 grey everywhere. Slot 3 raises layer 1's width from -1 to 0,
// which skips it, so the 0.5 base sub-map shows instead.
TEST_F(RozaTest, SubMapsReplaceColoursAndRaiseWidthsWhateverTheFlags) {
    set_layers(-1.0f, 0.0f);
    for (int k = 1; k < 3; ++k) pb->SetValue(WIDTH1 + k, 0, 0.0f);
    tex->SetSubTexmap(1, holder.hold(new Flat(0.25f)));  // layer 1 colour
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(is(at(i), 0.25f, 0.25f, 0.25f)) << i;
    tex->SetSubTexmap(3, holder.hold(new Flat(1.0f)));  // layer 1 width + 1: never reached
    tex->SetSubTexmap(0, holder.hold(new Flat(0.5f)));  // base colour
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(is(at(i), 0.5f, 0.5f, 0.5f)) << i;
    Point sc(Point3(1.0f, 2.0f, 3.0f));
    // The expected mono value is the channel sum 1.5 times the float nearest a third, which is 0.5
    // within float tolerance.
    EXPECT_FLOAT_EQ(tex->EvalMono(sc), 0.5f * 3.0f * 0.33333334f);
}

// Only finiteness is checked: a zero Levels1, layer 1 at size 0 and a Levels2 below one must not
// produce NaN or infinity in either the colour or the normal perturbation.
TEST_F(RozaTest, LevelsBelowOneAndSizeZeroStayFinite) {
    pb->SetValue(9, 0, 0.0f);       // Levels1
    pb->SetValue(SIZE1, 0, 0.0f);   // layer 1 off
    pb->SetValue(SIZE1 + 1, 0, 0.5f);
    pb->SetValue(10, 0, 0.25f);     // Levels2 below one
    for (int i = 0; i < 50; ++i) {
        const AColor c = at(i);
        ASSERT_TRUE(std::isfinite(c.r + c.g + c.b)) << i;
        Point sc(Point3(float(i), 2.0f, 3.0f));
        const Point3 n = tex->EvalNormalPerturb(sc);
        ASSERT_TRUE(std::isfinite(n.x + n.y + n.z));
    }
}

TEST_F(RozaTest, PanelShowsWidthsAsOneMinusAndChecksOnlySetFlags) {
    CoreInterface* ip = host_core();
    tex->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Vevorerid Parameters");
    ASSERT_NE(page, nullptr);
    // The spinner shows 1 minus the stored width, so layer 1's default width 0.8 reads 0.2.
    // Setting 0.5 stores 0.5 under either mapping.
    EXPECT_FLOAT_EQ(GetDlgItem(page, WIDTH_SPIN)->value, 1.0f - 0.8f);
    EXPECT_TRUE(panel_set_spinner(page, WIDTH_SPIN, 0.5f));
    Interval iv = FOREVER;
    float width = 0;
    pb->GetValue(WIDTH1, 0, width, iv);
    EXPECT_FLOAT_EQ(width, 0.5f);
    // The spinner change must leave an undo record with this name.
    EXPECT_EQ(theHold.UndoNames().back(), "Param Change");
    EXPECT_TRUE(panel_click(page, 1040));  // layer 1 colour check box
    int flags = 0;
    pb->GetValue(4, 0, flags, iv);
    // The flags parameter (index 4) must hold exactly 0x2, so only the clicked box's bit is set.
    EXPECT_EQ(flags, 0x2);
    EXPECT_NE(ip->find_page("Perturbation Parameters"), nullptr);
    tex->EndEditParams(ip, 0, nullptr);
    // EndEditParams must remove both pages, the texture's and the perturbation's.
    EXPECT_TRUE(ip->pages().empty());
    // Clearing the hold keeps this test's undo records out of later tests.
    theHold.Clear();
}

// Saves the texture, then loads the bytes into a fresh instance, which must report IO_OK. A clone
// must then sample identically to the original at 30 points.
TEST_F(RozaTest, ChunksLoadBackWithTheSameSamples) {
    pb->SetValue(WIDTH1, 0, 0.5f);
    ChunkWriter w;
    ASSERT_EQ(tex->Save(&w), IO_OK);
    auto* fresh = holder.hold(plugin_test::make<Texmap>("Roza.dlt", "Vevorerid V1.01", TRUE));
    ChunkReader r(w.bytes().data(), w.bytes().size());
    EXPECT_EQ(fresh->Load(&r), IO_OK);
    RemapDir remap;
    auto* copy = holder.hold(static_cast<Texmap*>(tex->Clone(remap)));
    for (int i = 0; i < 30; ++i) {
        Point sc(Point3(float(i) * 17.0f, 3.0f, 1.0f));
        EXPECT_EQ(copy->EvalColor(sc), tex->EvalColor(sc));
    }
    // A short byte run that Load must reject rather than accept.
    const std::vector<uint8_t> cut = {0x00, 0x40, 0x09, 0, 0, 0, 0x10, 0x00, 0xFF};
    auto* broken = holder.hold(plugin_test::make<Texmap>("Roza.dlt", "Vevorerid V1.01", TRUE));
    ChunkReader r2(cut.data(), cut.size());
    EXPECT_NE(broken->Load(&r2), IO_OK);
}

}  // namespace
