/*
 * Exercises the fuzzgrain plugin loaded through the test fixture. Each evaluation test rebuilds
 * the expected value from noise4 with the same scaling, octave and cosine steps and compares it at
 * four fixed points. The remaining tests drive the panel, chunk save and load, and the library
 * exports. SetUp takes the texture's reference 1 as its parameter block and the block under
 * reference 9 as the perturbation block. Most tests call no_perturbation first so points reach the
 * noise unmoved. v reads the value through EvalMono with the default black and white colours, and
 * sample and curve rebuild it.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>

#include "plugin_fixture.h"
#include "qvsdk/hold.h"
#include "qvsdk/host/core.h"
#include "qvsdk/noise.h"
#include "qvsdk/texture.h"

namespace {

// Shade context that answers only P, always with the same fixed point.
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
    // Constant grey map whose normal perturbation carries its grey level in x, so a blend of two
    // Flats can be checked by that component.
    explicit Flat(float v) : m_v(v) {}
    AColor EvalColor(ShadeContext&) override { return AColor(m_v, m_v, m_v, 1.0f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(m_v, 0.0f, 0.0f); }

private:
    float m_v;
};

// Indices into the texture block, in the order of the rows of the fuzzgrain parameter table.
enum { SIZE = 0, COLOR1, COLOR2, PHASE, LEVELS, LOW, HIGH, DENSITY, FLAGS };

class FuzzGrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        tex = holder.hold(plugin_test::make<Texmap>("fuzzgrain.dlt", "fuzzgrain V1.01"));
        ASSERT_NE(tex, nullptr);
        // Reference 1 holds the texture block; reference 9 holds the perturbation object, whose
        // reference 0 is its own block.
        pb = dynamic_cast<IParamBlock*>(tex->GetReference(1));
        perturb = dynamic_cast<IParamBlock*>(tex->GetReference(9)->GetReference(0));
        ASSERT_NE(pb, nullptr);
        ASSERT_NE(perturb, nullptr);
    }
    void no_perturbation() {
        // Zeroes values 0 and 6 of the perturbation block; the tests that call this expect the
        // plain lookup p / Size.
        perturb->SetValue(0, 0, 0.0f);
        perturb->SetValue(6, 0, 0.0f);
    }
    // v through mono with colours black and white: exactly the noise value.
    float v(const Point3& p) {
        Point sc(p);
        return tex->EvalMono(sc) / (0.33333334f * 3.0f);
    }
    void set_turbulance() {
        // 1029 is IDC_TURBULANCE (1001 plus 28 in the resources enum); the click needs the page
        // open, so it is opened and closed around it.
        CoreInterface* ip = host_core();
        tex->BeginEditParams(ip, 0, nullptr);
        EXPECT_TRUE(panel_click(ip->find_page("fuzzgrain Parameters"), 1029));
        tex->EndEditParams(ip, 0, nullptr);
    }
    // One noise octave shifted by density and halved: with the default density 1, noise -1, 0 and
    // 1 give 0, 0.5 and 1.
    static float sample(const Point3& q, float density = 1.0f) { return (noise4(q, 0.0f) + density) * 0.5f; }
    // Cosine ease over [0, 1]: 0 gives 0, 0.5 gives 0.5 and 1 gives 1.
    static float curve(float n) { return 1.0f - (std::cos(n * 3.1415927f) + 1.0f) * 0.5f; }

    plugin_test::Holder holder;
    Texmap* tex = nullptr;
    IParamBlock* pb = nullptr;
    IParamBlock* perturb = nullptr;
    const Point3 pts[4] = {Point3(3.0f, 7.0f, 1.0f), Point3(-40.0f, 12.5f, 90.0f), Point3(111.0f, -3.0f, 0.5f),
                           Point3(0.25f, 0.5f, 260.0f)};
};

TEST_F(FuzzGrainTest, DefaultsAreTheCosineOfOneSample) {
    no_perturbation();
    // The default Size is 50, so each point is divided by 50 before sampling.
    for (const Point3& p : pts) EXPECT_NEAR(v(p), curve(sample(p / 50.0f)), 1e-5);
}

TEST_F(FuzzGrainTest, DefaultPerturbationMovesEachComponentInTurn) {
    const Point3 offsets[2][3] = {{Point3(0.0f, 0.0f, 0.0f), Point3(-6.2f, 7.7f, 11.1f), Point3(24.3f, -53.6f, 6.8f)},
                                  {Point3(52.8f, 19.6f, -4.3f), Point3(46.0f, -58.1f, 8.2f), Point3(-12.9f, -23.8f, 12.4f)}};
    // Two rounds over x, y and z: each component moves by twice a clamped noise sample taken at
    // half the coordinates. q is updated in place, so later samples see earlier moves; a noise of
    // 0 gives n = 0.5 and a shift of 1.
    for (const Point3& p : pts) {
        Point3 q = p / 50.0f;
        for (auto& group : offsets)
            for (int c = 0; c < 3; ++c) {
                const float n = (noise4((q + group[c]) * 0.5f, 0.0f) + 1.0f) * 0.5f;
                q[c] += std::clamp(n, 0.0f, 1.0f) * 2.0f;
            }
        EXPECT_NEAR(v(p), curve(sample(q)), 1e-5);
    }
}

TEST_F(FuzzGrainTest, ThresholdsShapeTheValue) {
    no_perturbation();
    struct Case {
        float low, high;
    };
    // Equal thresholds, and crossed ones (taken as equal at the low one), are a hard step.
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.5f, 0.2f}}) {
        pb->SetValue(LOW, 0, c.low);
        pb->SetValue(HIGH, 0, c.high);
        for (const Point3& p : pts) {
            const float s = sample(p / 50.0f);
            // A ramp width of 0.0001 makes the expected value an almost hard step at 0.5, hence
            // the looser 1e-4 tolerance.
            const float t = std::clamp((s - 0.5f) / 0.0001f, 0.0f, 1.0f);
            EXPECT_NEAR(v(p), curve(t), 1e-4) << s;
        }
    }
    pb->SetValue(LOW, 0, 0.4f);
    pb->SetValue(HIGH, 0, 0.6f);
    // Thresholds 0.4 and 0.6 ramp linearly over 0.2: a sample of 0.5 maps to 0.5 and curves to
    // 0.5.
    for (const Point3& p : pts)
        EXPECT_NEAR(v(p), curve(std::clamp((sample(p / 50.0f) - 0.4f) / 0.2f, 0.0f, 1.0f)), 1e-5);
}

TEST_F(FuzzGrainTest, OctaveSumsForBothNoiseTypes) {
    no_perturbation();
    for (const Point3& p : pts) {
        const Point3 q = p / 50.0f;
        // Levels 2.5: two full octaves and half a third.
        pb->SetValue(LEVELS, 0, 2.5f);
        // Each octave's frequency is 2.085 times the last and its weight the reciprocal of its
        // frequency. The third octave counts half for the fractional 0.5 of Levels, and n scales
        // the sum by the normalising factor built from A.
        const float f1 = 2.085f, f2 = f1 * f1;
        float sum = sample(q) + sample(q * f1) / f1;
        sum += sample(q * f2) * 0.5f / f2;
        const float A = f2 * 0.46082947f;
        const float n = (0.5f * 2 * A / (4 * A - 1) + 0.5f * A / (2 * A - 1)) * sum;
        EXPECT_NEAR(v(p), curve(std::clamp(n, 0.0f, 1.0f)), 1e-4);
    }
    // Turbulance with Levels 1: one folded octave.
    pb->SetValue(LEVELS, 0, 1.0f);
    // Turbulance folds one octave around 0.5, so samples 0.25 and 0.75 both give 0.5.
    set_turbulance();
    for (const Point3& p : pts) EXPECT_NEAR(v(p), curve(std::fabs(2.0f * sample(p / 50.0f) - 1.0f)), 1e-5);
}

TEST_F(FuzzGrainTest, SwitchesDecideWhetherAMapCounts) {
    no_perturbation();
    auto* grey = holder.hold(new Flat(0.25f));
    tex->SetSubTexmap(1, grey);  // "Color 2" slot, switch 0x20 off
    const Point3 p = pts[0];
    // plain is the value while the Color 2 map is still switched off.
    const float plain = v(p);
    // With bit 0x20 the grey replaces the white low colour, so the result runs from black to 0.25
    // grey: plain times 0.25, with alpha still 1.
    pb->SetValue(FLAGS, 0, 0x20);
    Point sc(p);
    EXPECT_NEAR(tex->EvalMono(sc), plain * 0.25f, 1e-5);
    const AColor c = tex->EvalColor(sc);
    EXPECT_NEAR(c.r, plain * 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Density map: d = 1 + 2.5 * ((m - 0.5) + 0.01 * (Density - 50)).
    pb->SetValue(FLAGS, 0, 0x01);
    // FLAGS 0x01 turns the Color 2 map off again and the density map on. Density is at its default
    // 50, so d = 1 + 2.5 × (0.25 - 0.5) = 0.375.
    tex->SetSubTexmap(2, grey);
    const float d = 1.0f + 2.5f * (0.25f - 0.5f);
    EXPECT_NEAR(tex->EvalMono(sc), curve(std::clamp(sample(p / 50.0f, d), 0.0f, 1.0f)), 1e-5);
}

TEST_F(FuzzGrainTest, NormalPerturbationIsTheGradientWithoutMaps) {
    no_perturbation();
    const Point3 p = pts[1];
    Point sc(p);
    const Point3 g = tex->EvalNormalPerturb(sc);
    const float v0 = v(p);
    const float dx = v(p + Point3(0.05f, 0.0f, 0.0f));  // 0.001 in texture space
    // A forward difference over 0.001 scaled by 999.99994; the wide 1e-2 tolerance allows for
    // float error in that difference.
    EXPECT_NEAR(g.x, (dx - v0) * 999.99994f, 1e-2);
    // Both colour slots switched on: a blend of their perturbations.
    tex->SetSubTexmap(0, holder.hold(new Flat(0.2f)));
    tex->SetSubTexmap(1, holder.hold(new Flat(0.6f)));
    // 0x30 is bits 0x10 and 0x20, switching both colour slots on. Their perturbations blend by the
    // value: 0.2 + v0 × (0.6 - 0.2).
    pb->SetValue(FLAGS, 0, 0x30);
    EXPECT_NEAR(tex->EvalNormalPerturb(sc).x, 0.2f + v0 * 0.4f, 1e-5);
}

TEST_F(FuzzGrainTest, PanelShowsClampsAsOneMinusTheThresholds) {
    CoreInterface* ip = host_core();
    tex->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("fuzzgrain Parameters");
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(GetDlgItem(page, 1008)->value, 1.0f);  // High Clamp = 1 - Low Threshold 0
    EXPECT_FLOAT_EQ(GetDlgItem(page, 1010)->value, 0.0f);  // Low Clamp = 1 - High Threshold 1
    // 1008 is the High Clamp spinner; 0.75 on the panel stores 1 - 0.75 = 0.25 as Low Threshold,
    // and the change is recorded on theHold as an undo entry.
    EXPECT_TRUE(panel_set_spinner(page, 1008, 0.75f));
    Interval iv = FOREVER;
    float low = 0;
    pb->GetValue(LOW, 0, low, iv);
    EXPECT_FLOAT_EQ(low, 0.25f);
    EXPECT_EQ(theHold.UndoNames().back(), "Param Change");
    EXPECT_TRUE(panel_click(page, 1022));  // "High Color" switch
    int flags = 0;
    pb->GetValue(FLAGS, 0, flags, iv);
    EXPECT_EQ(flags, 0x10);
    // Beginning the edit also opens the perturbation, coordinates and output pages, and ending it
    // closes every page.
    EXPECT_NE(ip->find_page("Perturbation Parameters"), nullptr);
    EXPECT_NE(ip->find_page("Coordinates"), nullptr);
    EXPECT_NE(ip->find_page("Output"), nullptr);
    tex->EndEditParams(ip, 0, nullptr);
    EXPECT_TRUE(ip->pages().empty());
    // Clears the undo records so they do not carry into later tests.
    theHold.Clear();
}

TEST_F(FuzzGrainTest, ChunksKeepTheNoiseTypeAndReadTheOldMarker) {
    set_turbulance();
    ChunkWriter w;
    // Chunks are a 2-byte little-endian id followed by a 4-byte length that counts the 6-byte
    // header, as the old marker shows.
    ASSERT_EQ(tex->Save(&w), IO_OK);
    const auto& b = w.bytes();
    ASSERT_GE(b.size(), 12u);
    EXPECT_EQ(b[0] | b[1] << 8, 0x4000);
    // The low two bytes of the first chunk's length give the offset of the second chunk. Its first
    // data byte, at offset 6, is the noise type, which is 2 after set_turbulance.
    const size_t second = size_t(b[2] | b[3] << 8);
    EXPECT_EQ(b[second] | b[second + 1] << 8, 0x1010);
    EXPECT_EQ(b[second + 6], 2);

    auto* fresh = holder.hold(plugin_test::make<Texmap>("fuzzgrain.dlt", "fuzzgrain V1.01", TRUE));
    ChunkReader r(b.data(), b.size());
    EXPECT_EQ(fresh->Load(&r), IO_OK);
    // The old marker chunk 0x1000 (no data) means "Turbulance".
    const std::vector<uint8_t> old = {0x00, 0x10, 0x06, 0, 0, 0};
    auto* legacy = holder.hold(plugin_test::make<Texmap>("fuzzgrain.dlt", "fuzzgrain V1.01", TRUE));
    ChunkReader r2(old.data(), old.size());
    EXPECT_EQ(legacy->Load(&r2), IO_OK);
    // A type chunk cut short is an error.
    const std::vector<uint8_t> cut = {0x10, 0x10, 0x08, 0, 0, 0, 2, 0};
    auto* broken = holder.hold(plugin_test::make<Texmap>("fuzzgrain.dlt", "fuzzgrain V1.01", TRUE));
    ChunkReader r3(cut.data(), cut.size());
    EXPECT_EQ(broken->Load(&r3), IO_ERROR);
    // Both the reloaded copy and the one read from the old marker save type 2 again at the same
    // offset.
    for (Texmap* t : {fresh, legacy}) {
        ChunkWriter again;
        t->Save(&again);
        EXPECT_EQ(again.bytes()[second + 6], 2);
    }
}

TEST_F(FuzzGrainTest, ExportsAndClasses) {
    // The library exports a factory for the perturbation companion beside its class list.
    void* h = plugin_test::load("fuzzgrain.dlt");
    auto make_perturb = reinterpret_cast<ReferenceTarget* (*)()>(dlsym(h, "NewDefaultPerturb"));
    ASSERT_NE(make_perturb, nullptr);
    ReferenceTarget* p = make_perturb();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SuperClassID(), 0x100u);
    EXPECT_EQ(p->ClassID(), Class_ID(0x564841C5, 0x73B30BA9));
    p->DeleteThis();
    auto desc = reinterpret_cast<ClassDesc* (*)(int)>(dlsym(h, "LibClassDesc"));
    // Only indices 0 and 1 name classes; 2 and -1 give null.
    EXPECT_EQ(desc(2), nullptr);
    EXPECT_EQ(desc(-1), nullptr);
    // Class 0 is not public, and class 1 is listed in the 3D texture category.
    EXPECT_EQ(desc(0)->IsPublic(), 0);
    EXPECT_STREQ(desc(1)->Category(), TEXMAP_CAT_3D);
    EXPECT_STREQ(reinterpret_cast<const char* (*)()>(dlsym(h, "LibDescription"))(), "skinflux Texture");
}

}  // namespace
