/*
 * Exercises parameter blocks built by CreateParameterBlock from id descriptions. Each fixture test
 * gets a fresh block at version 7, held through reference 0 of an Owner whose counter sees the
 * block's change notifications. TearDown switches animation off and clears the undo hold, so no
 * test leaks that global state into the next. The tests cover typed access by id and by index,
 * animation keys, save and load, upgrade by post-load callback, truncated input and undo, plus
 * asserts from threads and unit dimensions.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <tuple>

#include "qvsdk/assert.h"
#include "qvsdk/classdesc.h"
#include "qvsdk/hold.h"
#include "qvsdk/params.h"

namespace {

// Ids deliberately out of description order.
const ParamBlockDescID kDesc[] = {
    {TYPE_INT, nullptr, TRUE, 4},
    {TYPE_FLOAT, nullptr, TRUE, 0},
    {TYPE_RGBA, nullptr, TRUE, 1},
    {TYPE_FLOAT, nullptr, FALSE, 2},
};

// Owns the block under test.
struct Owner : public ReferenceMaker {
    // Set through SetReference, so it is null whenever the incoming target is not a parameter
    // block.
    IParamBlock* pb = nullptr;
    int changes = 0;
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return pb; }
    void SetReference(int, ReferenceTarget* r) override { pb = dynamic_cast<IParamBlock*>(r); }
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage m) override {
        // The comparison adds 1 only for REFMSG_CHANGE; every other message leaves the count
        // alone.
        changes += m == REFMSG_CHANGE;
        return REF_SUCCEED;
    }
    // Drops the reference to the block when the owner goes away.
    ~Owner() override { DeleteAllRefsFromMe(); }
};

struct ParamsTest : ::testing::Test {
    Owner owner;
    // Four entries with ids 4, 0, 1 and 2; 7 is the version that the save-load test later reads
    // back.
    void SetUp() override { owner.MakeRefByID(FOREVER, 0, CreateParameterBlock(kDesc, 4, 7)); }
    void TearDown() override { AnimateOff(); theHold.Clear(); }
};

TEST_F(ParamsTest, ValuesAreAddressedByIdWithTypeRules) {
    IParamBlock* pb = owner.pb;
    EXPECT_TRUE(pb->SetValue(4, 0, 3));
    EXPECT_TRUE(pb->SetValue(0, 0, 2.5f));
    EXPECT_TRUE(pb->SetValue(1, 0, Color(0.1f, 0.2f, 0.3f)));
    // kDesc has no entry with id 3.
    EXPECT_FALSE(pb->SetValue(3, 0, 1.0f));               // no such id
    EXPECT_FALSE(pb->SetValue(1, 0, 1.0f));               // colour from a number
    Interval iv = FOREVER;
    int i = 0;
    float f = 0;
    Color c;
    EXPECT_TRUE(pb->GetValue(4, 0, f, iv));  // int reads as float
    EXPECT_EQ(f, 3.0f);
    // 2.5 rounds up to 3.
    EXPECT_TRUE(pb->GetValue(0, 0, i, iv));  // float reads as int (rounded)
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(pb->GetValue(1, 0, c, iv));
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f));
    EXPECT_FALSE(pb->GetValue(1, 0, f, iv));
    // Unanimated values leave the validity interval untouched.
    EXPECT_EQ(iv, FOREVER);
    // Each of the three successful sets above notified the owner at least once.
    EXPECT_GE(owner.changes, 3);
}

TEST_F(ParamsTest, AnimatingMakesKeysAndNarrowsValidity) {
    IParamBlock* pb = owner.pb;
    AnimateOn();
    pb->SetValue(0, 0, 0.0f);
    pb->SetValue(0, 1600, 10.0f);
    // Its description entry has the animatable flag FALSE, so the set stores a constant and makes
    // no key.
    pb->SetValue(2, 1600, 5.0f);  // not animatable: a constant
    AnimateOff();
    EXPECT_EQ(pb->NumKeys(0), 2);
    EXPECT_EQ(pb->NumKeys(2), 0);
    struct Case {
        TimeValue t;
        float v;
        Interval valid;
    };
    // Between the keys at 0 and 1600 the value is linear, so 800 gives 5, valid only at that
    // instant. Before the first key the value holds at 0 until time 0, and after the last key it
    // holds at 10 from 1600 on.
    const Case cases[] = {{-50, 0.0f, Interval(TIME_NegInfinity, 0)},
                          {800, 5.0f, Interval(800, 800)},
                          {3200, 10.0f, Interval(1600, TIME_PosInfinity)}};
    for (const Case& c : cases) {
        Interval iv = FOREVER;
        float v = -1;
        pb->GetValue(0, c.t, v, iv);
        EXPECT_FLOAT_EQ(v, c.v);
        EXPECT_EQ(iv, c.valid);
    }
}

TEST_F(ParamsTest, SaveLoadAndUpgradeByPostLoadCallback) {
    IParamBlock* pb = owner.pb;
    pb->SetValue(0, 0, 4.5f);
    pb->SetValue(4, 0, 9);
    ChunkWriter w;
    pb->Save(&w);

    // A newer description: id 2 became an int, id 5 is new.
    const ParamBlockDescID next[] = {{TYPE_FLOAT, nullptr, TRUE, 0}, {TYPE_INT, nullptr, TRUE, 4}, {TYPE_INT, nullptr, TRUE, 5}};
    // Three entries at version 8; matched by id, 0 and 4 carry their saved values over while 5 is
    // added.
    const ParamVersionDesc cur{next, 3, 8};
    Owner loaded;
    // An empty block of the same class, made through the class directory as a loader would make
    // it.
    Animatable* a = ClassDirectory::instance().find(PARAMETER_BLOCK_CLASS_ID, pb->ClassID())->Create(TRUE);
    auto* fresh = dynamic_cast<IParamBlock*>(a);
    ChunkReader r(w.bytes().data(), w.bytes().size());
    ASSERT_EQ(fresh->Load(&r), IO_OK);
    EXPECT_EQ(fresh->GetVersion(), 7u);
    loaded.MakeRefByID(FOREVER, 0, fresh);
    // With the owner's reference 0 as target, the callback swaps in a new block laid out by cur,
    // which is why loaded.pb no longer equals fresh.
    ParamBlockPLCB(&cur, 1, &cur, &loaded, 0).proc(&r);
    ASSERT_NE(loaded.pb, fresh);
    EXPECT_EQ(loaded.pb->GetVersion(), 8u);
    Interval iv = FOREVER;
    float f = 0;
    int i = 0;
    loaded.pb->GetValue(0, 0, f, iv);
    loaded.pb->GetValue(4, 0, i, iv);
    EXPECT_EQ(f, 4.5f);
    EXPECT_EQ(i, 9);
    EXPECT_TRUE(loaded.pb->HasParam(5));
}

TEST_F(ParamsTest, EveryTruncatedBlockFailsCleanly) {
    owner.pb->SetValue(0, 0, 1.0f);
    AnimateOn();
    owner.pb->SetValue(0, 160, 2.0f);
    AnimateOff();
    ChunkWriter w;
    owner.pb->Save(&w);
    const auto& bytes = w.bytes();
    // Cuts between whole chunks only lose the later parameters.
    std::set<size_t> boundaries;
    // Each chunk keeps its length little-endian in bytes 2 and 3, so jumping by it visits every
    // chunk start, offset 0 included.
    for (size_t at = 0; at < bytes.size(); at += bytes[at + 2] | bytes[at + 3] << 8) boundaries.insert(at);
    // Every strict prefix is tried: one that ends at a chunk start, the empty prefix included,
    // must load, and any other must fail.
    for (size_t n = 0; n + 1 < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        Animatable* a = ClassDirectory::instance().find(PARAMETER_BLOCK_CLASS_ID, owner.pb->ClassID())->Create(TRUE);
        ChunkReader r(cut.data(), cut.size());
        const IOResult res = static_cast<ReferenceTarget*>(a)->Load(&r);
        // Each attempt's block is freed whether or not it loaded.
        a->DeleteThis();
        EXPECT_EQ(res, boundaries.count(n) ? IO_OK : IO_ERROR) << n;
    }
    // The same block loads whole.
    Animatable* a = ClassDirectory::instance().find(PARAMETER_BLOCK_CLASS_ID, owner.pb->ClassID())->Create(TRUE);
    ChunkReader r(bytes.data(), bytes.size());
    EXPECT_EQ(static_cast<ReferenceTarget*>(a)->Load(&r), IO_OK);
    a->DeleteThis();
}

TEST_F(ParamsTest, HeldChangesUndoAndRedo) {
    owner.pb->SetValue(0, 0, 1.0f);
    theHold.Begin();
    owner.pb->SetValue(0, 0, 2.0f);
    // Accept closes the held change as one named undo entry.
    theHold.Accept("Param Change");
    Interval iv = FOREVER;
    float f = 0;
    ASSERT_TRUE(theHold.Undo());
    owner.pb->GetValue(0, 0, f, iv);
    EXPECT_EQ(f, 1.0f);
    ASSERT_TRUE(theHold.Redo());
    owner.pb->GetValue(0, 0, f, iv);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(theHold.UndoNames(), std::vector<std::string>{"Param Change"});
    theHold.Begin();
    owner.pb->SetValue(0, 0, 3.0f);
    // Cancel discards the held change and puts 2.0 back.
    theHold.Cancel();
    owner.pb->GetValue(0, 0, f, iv);
    EXPECT_EQ(f, 2.0f);
}

// Two entries with one id: the id finds the first, the index either; both
// survive save, load and an upgrade in their order, and undo keeps them apart.
TEST_F(ParamsTest, RepeatedIdsAreAddressedByIndex) {
    const ParamBlockDescID twice[] = {{TYPE_FLOAT, nullptr, TRUE, 3}, {TYPE_INT, nullptr, TRUE, 9},
                                      {TYPE_FLOAT, nullptr, TRUE, 3}};
    Owner o;
    o.MakeRefByID(FOREVER, 0, CreateParameterBlock(twice, 3, 1));
    IParamBlock* pb = o.pb;
    EXPECT_TRUE(pb->SetValue(3, 0, 1.5f));
    // param_index addresses by position, so it reaches the second id-3 entry, which id 3 alone
    // cannot.
    EXPECT_TRUE(pb->SetValue(param_index(2), 0, 7.0f));
    EXPECT_TRUE(pb->SetValue(param_index(1), 0, 4));
    // Index 3 lies past the three entries.
    EXPECT_FALSE(pb->SetValue(param_index(3), 0, 1.0f));
    EXPECT_EQ(pb->IDtoIndex(3), 0);
    EXPECT_EQ(pb->IDtoIndex(9), 1);
    EXPECT_EQ(pb->IDtoIndex(5), -1);
    theHold.Begin();
    pb->SetValue(param_index(2), 0, 8.0f);
    theHold.Accept("Param Change");
    // The undo restores 7 at index 2, the value the later checks expect.
    ASSERT_TRUE(theHold.Undo());

    ChunkWriter w;
    pb->Save(&w);
    auto* loaded = dynamic_cast<IParamBlock*>(ClassDirectory::instance().find(PARAMETER_BLOCK_CLASS_ID, pb->ClassID())->Create(TRUE));
    ChunkReader r(w.bytes().data(), w.bytes().size());
    ASSERT_EQ(loaded->Load(&r), IO_OK);
    Owner up;
    up.MakeRefByID(FOREVER, 0, loaded);
    // The newer layout moves the int first; the two id-3 entries keep their order.
    const ParamBlockDescID next[] = {{TYPE_INT, nullptr, TRUE, 9}, {TYPE_FLOAT, nullptr, TRUE, 3},
                                     {TYPE_FLOAT, nullptr, TRUE, 3}};
    const ParamVersionDesc cur{next, 3, 2};
    // Same callback pattern as in the upgrade test; the result replaces up.pb.
    ParamBlockPLCB(&cur, 1, &cur, &up, 0).proc(&r);
    // Indices of the two id-3 entries in the old layout and in the upgraded one.
    for (auto [block, first, second] : {std::tuple{pb, 0, 2}, std::tuple{up.pb, 1, 2}}) {
        Interval iv = FOREVER;
        float a = 0, b = 0;
        int n = 0;
        EXPECT_TRUE(block->GetValue(param_index(first), 0, a, iv));
        EXPECT_TRUE(block->GetValue(param_index(second), 0, b, iv));
        EXPECT_TRUE(block->GetValue(9, 0, n, iv));
        EXPECT_EQ(a, 1.5f);
        EXPECT_EQ(b, 7.0f);
        EXPECT_EQ(n, 4);
    }
}

// Worker threads report at once; nothing is lost.
TEST(Assert1, IsSafeFromWorkerThreads) {
    // Reports and printing are global, so they are reset before the run and restored after it.
    clear_assert_reports();
    set_assert_printing(false);
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([w] {
            for (int i = 0; i < 500; ++i) assert1(w * 1000 + i, "worker");
        });
    for (auto& t : workers) t.join();
    // 8 workers times 500 calls each.
    EXPECT_EQ(assert_reports().size(), 8u * 500u);
    clear_assert_reports();
    set_assert_printing(true);
}

TEST(Dimensions, ConvertAndUnconvert) {
    // Convert maps an internal value to its displayed value and UnConvert maps it back; the world
    // dimension leaves values unchanged.
    EXPECT_FLOAT_EQ(stdPercentDim->Convert(0.25f), 25.0f);
    EXPECT_FLOAT_EQ(stdColor255Dim->UnConvert(255.0f), 1.0f);
    EXPECT_FLOAT_EQ(stdTimeDim->Convert(320.0f), 2.0f);
    EXPECT_FLOAT_EQ(stdWorldDim->Convert(3.0f), 3.0f);
}

}  // namespace
