/*
 * Tests reference ownership among Thing targets. A Thing's slots accept any target unless picky is
 * set, and it records every message it is sent, while g_alive counts live Things so the tests can
 * see when the system deletes one. The tests cover deletion when the last reference goes, refusal
 * of loops and of refused targets, upward change notification, and cloning through a RemapDir.
 */
#include <gtest/gtest.h>

#include "qvsdk/reference.h"

namespace {

int g_alive = 0;

// A target with n reference slots that takes any target.
struct Thing : public ReferenceTarget {
    explicit Thing(int n = 2) : refs(size_t(n), nullptr) { ++g_alive; }
    ~Thing() override { --g_alive; }
    std::vector<ReferenceTarget*> refs;
    std::vector<RefMessage> got;
    bool picky = false;  // refuses every target
    int NumRefs() override { return int(refs.size()); }
    ReferenceTarget* GetReference(int i) override { return refs[size_t(i)]; }
    void SetReference(int i, ReferenceTarget* r) override { refs[size_t(i)] = picky ? nullptr : r; }
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage m) override {
        got.push_back(m);
        return REF_SUCCEED;
    }
};

TEST(References, LastReferenceGoneDeletesTheTargetAndWhatOnlyItHeld) {
    {
        // root lives on the stack; only the heap Things are deleted by the reference system.
        Thing root;
        auto* a = new Thing;
        auto* b = new Thing;
        ASSERT_EQ(root.MakeRefByID(FOREVER, 0, a), REF_SUCCEED);
        ASSERT_EQ(a->MakeRefByID(FOREVER, 0, b), REF_SUCCEED);
        ASSERT_EQ(root.MakeRefByID(FOREVER, 1, b), REF_SUCCEED);
        EXPECT_EQ(g_alive, 3);
        // Removing root's slot 0 leaves a with no makers, so a goes and releases its hold on b,
        // while root's slot 1 keeps b alive.
        root.DeleteReference(0);  // a goes; b is still held by root
        EXPECT_EQ(g_alive, 2);
        root.ReplaceReference(1, nullptr);
        EXPECT_EQ(g_alive, 1);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(References, LoopsAndRefusedKindsFail) {
    Thing root;
    auto* a = new Thing;
    auto* b = new Thing;
    root.MakeRefByID(FOREVER, 0, a);
    a->MakeRefByID(FOREVER, 0, b);
    // a already references b, so a reference from b to a would close a loop.
    EXPECT_EQ(b->MakeRefByID(FOREVER, 0, a), REF_FAIL);
    EXPECT_EQ(a->MakeRefByID(FOREVER, 1, a), REF_FAIL);
    EXPECT_TRUE(a->DependsOn(b));
    b->picky = true;
    auto* c = new Thing;
    // picky stores null, so the reference fails and c gains no dependent; the test must then
    // delete c by hand.
    EXPECT_EQ(b->MakeRefByID(FOREVER, 0, c), REF_FAIL);
    EXPECT_EQ(c->NumDependents(), 0);
    c->DeleteThis();
}

TEST(References, ChangesTravelUpAndDeletionClearsMakers) {
    Thing root;
    auto* a = new Thing;
    auto* b = new Thing;
    root.MakeRefByID(FOREVER, 0, a);
    a->MakeRefByID(FOREVER, 0, b);
    b->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(a->got, std::vector<RefMessage>{REFMSG_CHANGE});
    EXPECT_EQ(root.got, std::vector<RefMessage>{REFMSG_CHANGE});
    root.MakeRefByID(FOREVER, 1, b);
    // Clears the slot in each maker and sends each of them REFMSG_TARGET_DELETED, but leaves b
    // alive.
    b->DeleteAllRefsToMe();
    EXPECT_EQ(a->refs[0], nullptr);
    EXPECT_EQ(root.refs[1], nullptr);
    EXPECT_EQ(a->got.back(), REFMSG_TARGET_DELETED);
    b->DeleteThis();
}

TEST(References, CloneRefClonesASharedTargetOnce) {
    struct Cloneable : Thing {
        ReferenceTarget* Clone(RemapDir&) override { return new Cloneable; }
    };
    auto* shared = new Cloneable;
    RemapDir remap;
    ReferenceTarget* c1 = remap.CloneRef(shared);
    // The RemapDir remembers the clone, so a second request returns the same copy.
    EXPECT_EQ(remap.CloneRef(shared), c1);
    EXPECT_NE(c1, shared);
    c1->DeleteThis();
    shared->DeleteThis();
}

}  // namespace
