/*
 * Drives the lag modifier through the plugin fixture: a fake core interface hands it one node
 * whose x translation is a function of time, and each test evaluates a set of points frame by
 * frame at 160 ticks per frame. The tests check that zero flex follows the node exactly, that
 * points trail by weight while moving and then settle with the set number of half waves, that
 * weights come only from time 0, that coincident points stay finite, that a missing node changes
 * nothing, and the validity, naming and class ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plugin_fixture.h"
#include "qvsdk/host/core.h"
#include "qvsdk/modifier.h"
#include "qvsdk/node.h"
#include "qvsdk/params.h"

namespace {

// Matches the 160 ticks per frame the modifier uses for flex and settle.
constexpr int kFrame = 160;

// A node whose transform is a translation along x given per tick.
class MovingNode : public INode {
public:
    const char* GetName() override { return "mover"; }
    Matrix3 GetObjectTM(TimeValue t, Interval*) override {
        Matrix3 m;
        m.SetTrans(Point3(x(t), 0, 0));
        return m;
    }
    ObjectState EvalWorldState(TimeValue) override { return {}; }
    Object* GetObjectRef() override { return nullptr; }
    void DeleteThis() override {}
    // Defaults to standing at the origin; tests replace it with move_and_stop.
    std::function<float(TimeValue)> x = [](TimeValue) { return 0.0f; };
};

// Answers every modifier's node request with one node.
class OneNodeCore : public CoreInterface {
public:
    // Clears the list first, so a null node gives an empty list and the modifier finds no node.
    void GetModifierNodes(Modifier*, std::vector<INode*>& nodes) override {
        nodes.clear();
        if (node) nodes.push_back(node);
    }
    INode* node = nullptr;
};

class LagTest : public ::testing::Test {
protected:
    // The core is installed before the modifier is made so its node lookup sees this node;
    // reference 0 is its parameter block.
    void SetUp() override {
        core.node = &node;
        install_core_interface(&core);
        mod = holder.hold(plugin_test::make<Modifier>("lag.dlm", "Lag Mod"));
        ASSERT_NE(mod, nullptr);
        pb = dynamic_cast<IParamBlock*>(mod->GetReference(0));
        ASSERT_NE(pb, nullptr);
    }
    void TearDown() override { install_core_interface(nullptr); }

    // Waves is stored as a float through SetValue, while the modifier reads it back as an int.
    void set(float flex, float settle, int waves) {
        pb->SetValue(param_index(0), 0, flex);
        pb->SetValue(param_index(1), 0, settle);
        pb->SetValue(param_index(2), 0, float(waves));
    }
    // The points after the modifier at t.
    std::vector<Point3> eval(TimeValue t, const std::vector<Point3>& pts) {
        TriObject obj;
        obj.mesh.setNumVerts(int(pts.size()));
        for (size_t i = 0; i < pts.size(); ++i) obj.mesh.verts[i] = pts[i];
        ObjectState os{&obj};
        ModContext mc;
        mod->ModifyObject(t, mc, &os, &node);
        return obj.mesh.verts;
    }

    OneNodeCore core;
    MovingNode node;
    plugin_test::Holder holder;
    Modifier* mod = nullptr;
    IParamBlock* pb = nullptr;
};

// Moves 100 units along x over frames 0 to 10, then stays.
float move_and_stop(TimeValue t) { return 10.0f * std::clamp(float(t) / kFrame, 0.0f, 10.0f); }

// With the centre at the origin these get weights 0, 0.25 and 1.
const std::vector<Point3> kLine = {Point3(0.0f, 0.0f, 0.0f), Point3(5.0f, 0.0f, 0.0f), Point3(10.0f, 0.0f, 0.0f)};

// Flex 0 makes every lag time equal t, so each point goes out and back through the same transform,
// and the offsets stored for the settle are zero.
TEST_F(LagTest, ZeroFlexFollowsTheNodeExactly) {
    set(0, 40, 2);
    node.x = move_and_stop;
    for (int f = 0; f <= 60; ++f) {
        const auto out = eval(f * kFrame, kLine);
        for (size_t i = 0; i < kLine.size(); ++i) EXPECT_NEAR(Length(out[i] - kLine[i]), 0.0f, 1e-4f) << f << " " << i;
    }
}

TEST_F(LagTest, TrailsWhileMovingThenSettlesWithTheHalfWaves) {
    set(20, 40, 3);
    node.x = move_and_stop;
    std::vector<float> far_dx;  // the far point's displacement per frame
    for (int f = 0; f <= 70; ++f) {
        const auto out = eval(f * kFrame, kLine);
        EXPECT_NEAR(out[0].x, 0.0f, 1e-4f) << "the centre point never lags, frame " << f;
        if (f >= 1 && f <= 10) {
            // Farther points trail more: weight 1 stays where the node was
            // when the motion was first seen (frame 1).
            if (f > 1) {
                EXPECT_LT(out[2].x - kLine[2].x, out[1].x - kLine[1].x) << f;
            }
            // The weight-1 point stays where the node was when motion was first seen at frame 1 (x
            // = 10), so at frame 10 (x = 100) its displacement is −90.
            EXPECT_NEAR(out[2].x - kLine[2].x, -(move_and_stop(f * kFrame) - 10.0f), 1e-3f) << f;
        }
        far_dx.push_back(out[2].x - kLine[2].x);
    }
    // The settle starts at the last moving frame (10) and lasts 40 frames.
    int crossings = 0;
    for (int f = 11; f < 50; ++f)
        if ((far_dx[size_t(f)] < 0) != (far_dx[size_t(f + 1)] < 0)) ++crossings;
    // Three waves give three half cycles of the cosine, hence three sign changes of the far
    // point's offset.
    EXPECT_EQ(crossings, 3);
    float peak = 0;
    for (int f = 40; f <= 50; ++f) peak = std::max(peak, std::fabs(far_dx[size_t(f)]));
    EXPECT_LT(peak, 30.0f) << "the wave decays";
    // Past the settle span the counter and offsets are cleared, so the far point sits at rest.
    for (int f = 50; f <= 70; ++f) EXPECT_NEAR(far_dx[size_t(f)], 0.0f, 1e-3f) << "settled by frame " << f;
}

// Without a time-0 evaluation the weight table is empty and nothing lags; after one, the motion
// start is 0, so at frame 5 the weight-1 point is held where the node was at time 0: 10 − 50.
TEST_F(LagTest, WeightsComeOnlyFromTheEvaluationAtTimeZero) {
    set(20, 40, 2);
    node.x = move_and_stop;
    // Never evaluated at 0: no weights, so nothing lags.
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(eval(f * kFrame, kLine), kLine) << f;
    // Weighted at 0 for two points: a third point added later passes unchanged.
    eval(0, {Point3(0.0f, 0.0f, 0.0f), Point3(10.0f, 0.0f, 0.0f)});
    const std::vector<Point3> three = {Point3(0.0f, 0.0f, 0.0f), Point3(10.0f, 0.0f, 0.0f), Point3(20.0f, 0.0f, 0.0f)};
    const auto out = eval(5 * kFrame, three);
    EXPECT_NEAR(out[1].x, 10.0f - 50.0f, 1e-3f);
    EXPECT_EQ(out[2], three[2]);
}

// Every point sits on the centre, so the farthest distance is 0, all weights stay 0 and the lag
// time is always t.
TEST_F(LagTest, PointsAllOnTheCentreShowNoLag) {
    set(20, 40, 2);
    node.x = move_and_stop;
    const std::vector<Point3> heap(4, Point3(0.0f, 0.0f, 0.0f));
    for (int f = 0; f <= 60; ++f) {
        const auto out = eval(f * kFrame, heap);
        for (const Point3& p : out) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << f;
            EXPECT_NEAR(Length(p), 0.0f, 1e-4f) << f;
        }
    }
}

// With no node the lag matrices stay empty, so deform changes no point.
TEST_F(LagTest, WithoutANodePointsPassUnchanged) {
    core.node = nullptr;
    node.x = move_and_stop;
    for (int f = 0; f <= 5; ++f) {
        TriObject obj;
        obj.mesh.setNumVerts(3);
        for (size_t i = 0; i < 3; ++i) obj.mesh.verts[i] = kLine[i];
        ObjectState os{&obj};
        ModContext mc;
        mod->ModifyObject(f * kFrame, mc, &os, nullptr);
        EXPECT_EQ(obj.mesh.verts, kLine);
    }
}

TEST_F(LagTest, ValidityIsTheInstantAndFlexIsTheNamedParameter) {
    EXPECT_EQ(mod->LocalValidity(320), Interval(320, 320));
    EXPECT_EQ(mod->GetParameterName(0), "Flex");
    EXPECT_EQ(mod->GetParameterName(1), "");
    EXPECT_EQ(mod->SuperClassID(), OSM_CLASS_ID);
    EXPECT_EQ(mod->ClassID(), Class_ID(0xDE17A34F, 0x8A41E2A9));
}

}  // namespace
