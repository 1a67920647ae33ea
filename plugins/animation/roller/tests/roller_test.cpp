#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugin_fixture.h"
#include "qvsdk/control.h"
#include "qvsdk/hold.h"
#include "qvsdk/host/core.h"
#include "qvsdk/node.h"
#include "qvsdk/shape.h"

namespace {

// A path node: a shape at a fixed transform.
class PathNode : public INode {
public:
    explicit PathNode(Object* obj, const char* name = "path") : m_name(name) { ReplaceReference(0, obj); }
    ~PathNode() override { DeleteAllRefsFromMe(); }
    const char* GetName() override { return m_name; }
    Matrix3 GetObjectTM(TimeValue, Interval*) override { return tm; }
    ObjectState EvalWorldState(TimeValue t) override { return m_obj ? m_obj->Eval(t) : ObjectState{}; }
    Object* GetObjectRef() override { return m_obj; }
    // Reference 1 (when extra is set) takes anything, to build loops.
    int NumRefs() override { return extra ? 2 : 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? m_obj : m_extra; }
    void SetReference(int i, ReferenceTarget* r) override {
        if (i == 0) m_obj = dynamic_cast<Object*>(r);
        else m_extra = r;
    }
    bool extra = false;
    void DeleteThis() override {}  // owned by the test
    Matrix3 tm;

private:
    const char* m_name;
    Object* m_obj = nullptr;
    ReferenceTarget* m_extra = nullptr;
};

// The float in the top-level chunk with this id.
float chunk_float(const std::vector<uint8_t>& b, int id) {
    for (size_t at = 0; at + 10 <= b.size(); at += b[at + 2] | b[at + 3] << 8)
        if ((b[at] | b[at + 1] << 8) == id) {
            float f;
            std::memcpy(&f, &b[at + 6], 4);
            return f;
        }
    return NAN;
}

class RollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAnimRange(0, 1600);
        circle = new CircleShape();
        circle->radius = 10.0f;
        line = new LineShape();
        PolyLine l;
        l.pts = {Point3(0.0f, 0.0f, 0.0f), Point3(10.0f, 0.0f, 0.0f), Point3(10.0f, 10.0f, 0.0f)};
        line->shape.lines = {l};
        round = std::make_unique<PathNode>(circle, "round");
        open = std::make_unique<PathNode>(line, "open");
        ctl = holder.hold(plugin_test::make<Control>("roller.dlc", "Roll Along Path"));
        ASSERT_NE(ctl, nullptr);
    }
    void TearDown() override {
        holder.DeleteAllRefsFromMe();
        theHold.Clear();
    }
    void use(PathNode* n) { ASSERT_EQ(ctl->ReplaceReference(1, n), REF_SUCCEED); }
    Control* percent() { return dynamic_cast<Control*>(ctl->GetReference(0)); }
    void set_percent(std::initializer_list<std::pair<TimeValue, float>> keys) {
        Control* c = NewDefaultFloatController();
        AnimateOn();
        for (auto [t, v] : keys) c->SetValue(t, &v);
        AnimateOff();
        ctl->ReplaceReference(0, c);
    }
    Point3 pos(TimeValue t) {
        Point3 p;
        Interval iv = FOREVER;
        ctl->GetValue(t, &p, iv, CTRL_ABSOLUTE);
        return p;
    }
    Matrix3 tm(TimeValue t) {
        Matrix3 m;
        Interval iv = FOREVER;
        ctl->GetValue(t, &m, iv, CTRL_RELATIVE);
        return m;
    }
    // How far the wheel has turned about its own y axis.
    float roll(TimeValue t) {
        Matrix3 m = tm(t);
        m.NoTrans();
        // The frame part has no y turn at percent 0 on a straight start.
        return std::atan2(-m.GetRow(0).z, m.GetRow(0).x);
    }
    void load_chunks(const std::vector<uint8_t>& b) {
        ChunkReader r(b.data(), b.size());
        ASSERT_EQ(ctl->Load(&r), IO_OK);
    }

    plugin_test::Holder holder;
    CircleShape* circle = nullptr;
    LineShape* line = nullptr;
    std::unique_ptr<PathNode> round, open;
    Control* ctl = nullptr;
};

TEST_F(RollerTest, NewControllerRunsAlongThePathOverTheRange) {
    Interval iv = FOREVER;
    float start = -1, mid = -1, end = -1;
    GetFloatValue(percent(), 0, start, iv);
    GetFloatValue(percent(), 800, mid, iv);
    GetFloatValue(percent(), 1600, end, iv);
    EXPECT_EQ(start, 0.0f);
    EXPECT_FLOAT_EQ(mid, 0.5f);
    EXPECT_EQ(end, 1.0f);
    EXPECT_FALSE(Animating());
    EXPECT_EQ(ctl->GetORT(ORT_BEFORE), ORT_CONSTANT);
    EXPECT_EQ(ctl->SubAnimName(0), "Percent");
    EXPECT_EQ(ctl->SubAnimDim(0), stdPercentDim);
    // Without a path nothing moves.
    EXPECT_EQ(pos(800), Point3());
}

TEST_F(RollerTest, ClosedPathAtOneIsTheStart) {
    use(round.get());
    pos(0);  // marks the path closed
    EXPECT_NEAR(pos(1600).x, 10.0f, 1e-4);
    EXPECT_NEAR(pos(1600).y, 0.0f, 1e-4);
    EXPECT_NEAR(pos(400).y, 10.0f, 1e-4);
}

TEST_F(RollerTest, NoRollBeforeOneFrameThenDistanceOverRadius) {
    use(open.get());
    set_percent({{0, 0.0f}, {1600, 0.5f}});  // 10 units along the first segment
    for (TimeValue t : {0, 80, 159}) EXPECT_NEAR(roll(t), 0.0f, 1e-6) << t;
    // At 320 ticks the percent is 0.1: 2 units along (a tenth of two
    // 10-unit segments), 2 radians at radius 1.
    EXPECT_NEAR(roll(320), 2.0f, 1e-4);
}

TEST_F(RollerTest, PercentGoingBackRollsBack) {
    use(open.get());
    set_percent({{0, 0.0f}, {800, 0.25f}, {1600, 0.0f}});
    EXPECT_NEAR(roll(800), 5.0f - 2.0f * float(M_PI), 1e-3);  // 5 units forward
    EXPECT_NEAR(roll(1600), 0.0f, 1e-4);                      // and all the way back
}

// The rolled distance is carried from one evaluation to the next: walking
// forward frame by frame, jumping, going back and changing the percent all
// give the numbers of a controller that walks from tick 0 each time.
TEST_F(RollerTest, CarriedDistanceGivesTheNumbersOfAFullWalk) {
    use(open.get());
    set_percent({{0, 0.0f}, {800, 0.3f}, {1600, 0.1f}, {4000, 0.9f}});
    auto fresh = [&](TimeValue t) {
        RemapDir remap;
        Control* c = holder.hold(dynamic_cast<Control*>(ctl->Clone(remap)));
        Matrix3 m;
        Interval iv = FOREVER;
        c->GetValue(t, &m, iv, CTRL_RELATIVE);
        return m;
    };
    auto same = [](const Matrix3& a, const Matrix3& b) {
        for (int r = 0; r < 4; ++r)
            if (!(a.GetRow(r) == b.GetRow(r))) return false;
        return true;
    };
    for (TimeValue t = 0; t <= 4000; t += 160) ASSERT_TRUE(same(tm(t), fresh(t))) << t;
    for (TimeValue t : {3200, 480, 4000, 4001, 100}) EXPECT_TRUE(same(tm(t), fresh(t))) << t;
    // Back from far along: from the latest mark (every 1024 frames) on.
    for (TimeValue t : {2000 * 160, 1500 * 160, 1024 * 160, 1023 * 160, 2047 * 160})
        EXPECT_TRUE(same(tm(t), fresh(t))) << t;
    set_percent({{0, 0.0f}, {4000, 0.5f}});
    EXPECT_TRUE(same(tm(4000), fresh(4000)));
}

TEST_F(RollerTest, OffsetRadiusWithoutBankRaisesByTheRadius) {
    use(open.get());
    const Point3 before = pos(800);
    // Through the panel: radius 3 and "add offset radius".
    CoreInterface* ip = host_core();
    ctl->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Roller Parameters");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(panel_set_spinner(page, 1011, 3.0f));
    EXPECT_TRUE(panel_click(page, 1012));
    ctl->EndEditParams(ip, 0, nullptr);
    const Point3 after = pos(800);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.z, before.z + 3.0f);
}

TEST_F(RollerTest, BankWindowMovesBackAtTheEndOfAnOpenPath) {
    // Ten unit segments along x, then a left turn at 0.9 into +y.
    PolyLine l;
    for (int i = 0; i <= 9; ++i) l.pts.push_back(Point3(float(i), 0.0f, 0.0f));
    l.pts.push_back(Point3(9.0f, 1.0f, 0.0f));
    line->shape.lines = {l};
    use(open.get());
    // Bank on, and a radius so large the wheel hardly turns.
    std::vector<uint8_t> chunks = {0x03, 0x10, 0x06, 0, 0, 0, 0x06, 0x10, 0x0A, 0, 0, 0, 0, 0, 0, 0};
    const float huge = 1e30f;
    std::memcpy(&chunks[12], &huge, 4);
    load_chunks(chunks);
    // Near the end both windows are moved back to [0.86, 0.98], so both see
    // the turn and bank alike; unmoved, the one at 0.99 would miss it.
    set_percent({{0, 0.95f}, {1600, 0.99f}});
    const Matrix3 a = tm(0), b = tm(1600);
    EXPECT_LT(a.GetRow(2).z, 0.999f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.GetRow(r)[c], b.GetRow(r)[c], 1e-5);
    // Smoothness so wide that no sample fits: no bank at all.
    std::vector<uint8_t> wide = {0x05, 0x10, 0x0A, 0, 0, 0, 0, 0, 0, 0};
    const float s = 0.6f;
    std::memcpy(&wide[6], &s, 4);
    load_chunks(wide);
    EXPECT_NEAR(tm(0).GetRow(2).z, 1.0f, 1e-5);
}

TEST_F(RollerTest, ChunksComeInOrderAndLoadBack) {
    ctl->AddAProp(PROPID_JOINTPARAMS, new JointParams(0x80000000, 1, 100.0f));
    load_chunks({0x03, 0x10, 0x06, 0, 0, 0, 0x07, 0x10, 0x06, 0, 0, 0});  // bank and offset on
    ChunkWriter w;
    ASSERT_EQ(ctl->Save(&w), IO_OK);
    std::vector<int> ids;
    const auto& b = w.bytes();
    for (size_t at = 0; at < b.size(); at += b[at + 2] | b[at + 3] << 8) ids.push_back(b[at] | b[at + 1] << 8);
    EXPECT_EQ(ids, (std::vector<int>{0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007}));

    auto* back = holder.hold(plugin_test::make<Control>("roller.dlc", "Roll Along Path", TRUE));
    ChunkReader r(b.data(), b.size());
    ASSERT_EQ(back->Load(&r), IO_OK);
    ChunkWriter again;
    back->Save(&again);
    EXPECT_EQ(again.bytes(), b);
    EXPECT_NE(back->GetAProp(PROPID_JOINTPARAMS), nullptr);
    EXPECT_EQ(back->GetReference(0), nullptr);  // references come from the host
    // A float cut short ends the load with an error.
    const std::vector<uint8_t> cut = {0x06, 0x10, 0x08, 0, 0, 0, 1, 2};
    ChunkReader r2(cut.data(), cut.size());
    EXPECT_EQ(back->Load(&r2), IO_ERROR);
}

TEST_F(RollerTest, PanelScalesValuesAndGatesBankControls) {
    CoreInterface* ip = host_core();
    ctl->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Roller Parameters");
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(GetDlgItem(page, 1006)->value, 0.5f);  // bank 50 shows 0.5
    EXPECT_FLOAT_EQ(GetDlgItem(page, 1009)->value, 0.5f);  // smoothness 0.02 shows 0.5
    EXPECT_FALSE(GetDlgItem(page, 1006)->enabled);
    EXPECT_FALSE(panel_set_spinner(page, 1006, 1.0f));
    EXPECT_TRUE(panel_click(page, 1003));
    EXPECT_TRUE(GetDlgItem(page, 1004)->enabled);
    EXPECT_TRUE(panel_set_spinner(page, 1006, 1.0f));
    EXPECT_TRUE(panel_set_spinner(page, 1009, 2.0f));
    ChunkWriter w;
    ctl->Save(&w);
    EXPECT_FLOAT_EQ(chunk_float(w.bytes(), 0x1004), 100.0f);
    EXPECT_FLOAT_EQ(chunk_float(w.bytes(), 0x1005), 0.08f);
    ctl->EndEditParams(ip, 0, nullptr);
    EXPECT_TRUE(ip->pages().empty());
    ctl->BeginEditParams(ip, BEGIN_EDIT_HIERARCHY, nullptr);
    EXPECT_TRUE(ip->pages().empty());
}

TEST_F(RollerTest, PickAcceptsShapesRefusesLoopsAndUndoes) {
    CoreInterface* ip = host_core();
    ctl->BeginEditParams(ip, 0, nullptr);
    HWND page = ip->find_page("Roller Parameters");
    EXPECT_TRUE(panel_click(page, 1002));
    ASSERT_NE(ip->GetPickMode(), nullptr);
    // A node whose object is not a shape is filtered out.
    auto* obj = holder.hold(CreateNewTriObject());
    PathNode mesh_node(obj, "mesh");
    EXPECT_FALSE(ip->pick(&mesh_node));
    // A node that depends on the controller would close a loop.
    PathNode looped(circle, "looped");
    looped.extra = true;
    ASSERT_EQ(looped.ReplaceReference(1, ctl), REF_SUCCEED);
    EXPECT_TRUE(ip->pick(&looped));  // offered, but refused
    EXPECT_EQ(ctl->GetReference(1), nullptr);
    looped.DeleteReference(1);
    EXPECT_TRUE(ip->pick(round.get()));
    EXPECT_EQ(ctl->GetReference(1), round.get());
    EXPECT_EQ(GetDlgItem(page, 1001)->text, "round");
    EXPECT_EQ(theHold.UndoNames().back(), "Pick Path");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(ctl->GetReference(1), nullptr);
    EXPECT_EQ(GetDlgItem(page, 1001)->text, "None");
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(GetDlgItem(page, 1001)->text, "round");
    // Deleting the path node clears the reference and the label.
    round->DeleteAllRefsToMe();
    EXPECT_EQ(ctl->GetReference(1), nullptr);
    EXPECT_EQ(GetDlgItem(page, 1001)->text, "None");
    ctl->EndEditParams(ip, 0, nullptr);
}

TEST_F(RollerTest, CloneSharesThePathAndCopiesSettings) {
    use(round.get());
    load_chunks({0x03, 0x10, 0x06, 0, 0, 0});
    RemapDir remap;
    auto* copy = holder.hold(dynamic_cast<Control*>(ctl->Clone(remap)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReference(1), round.get());
    EXPECT_NE(copy->GetReference(0), ctl->GetReference(0));
    ChunkWriter a, b;
    ctl->Save(&a);
    copy->Save(&b);
    EXPECT_EQ(a.bytes(), b.bytes());
    Point3 p1 = pos(400), p2;
    Interval iv = FOREVER;
    copy->GetValue(400, &p2, iv, CTRL_ABSOLUTE);
    EXPECT_EQ(p1, p2);
}

}  // namespace
