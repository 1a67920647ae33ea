// Queue order, peek semantics, paint priority, quit, translate.
#include "fixture.h"

namespace platform::test {
namespace {

class QueueTest : public LayerTest {};

// invalidate queues a Paint, yet it comes out only after the User and Command messages posted
// later. NoRemove peeks keep showing the same head message.
TEST_F(QueueTest, PostedMessagesComeInOrderAndPaintOnlyWhenNothingElseWaits) {
    Recorder rec;
    Window* w = make_top(rec.handler());
    w->invalidate();
    post(w, MessageKind::User, 1);
    post(w, MessageKind::Command, 2);
    Message m;
    ASSERT_TRUE(peek(m, PeekMode::NoRemove));
    EXPECT_EQ(m.kind, MessageKind::User);
    ASSERT_TRUE(peek(m, PeekMode::NoRemove)); // still there
    EXPECT_EQ(m.kind, MessageKind::User);
    ASSERT_TRUE(peek(m, PeekMode::Remove));
    EXPECT_EQ(m.id, 1);
    // get takes the next message just as a Remove peek does, here the Command with id 2.
    ASSERT_TRUE(get(m));
    EXPECT_EQ(m.kind, MessageKind::Command);
    EXPECT_EQ(m.id, 2);
    ASSERT_TRUE(peek(m, PeekMode::Remove));
    EXPECT_EQ(m.kind, MessageKind::Paint);
    dispatch(m);
    EXPECT_FALSE(peek(m, PeekMode::Remove)); // validated by the dispatch
}

TEST_F(QueueTest, QuitEndsTheLoopWithItsCodeAfterEarlierMessages) {
    Recorder rec;
    Window* w = make_top(rec.handler());
    post(w, MessageKind::User, 7);
    post_quit(3);
    post(w, MessageKind::User, 8);
    // The loop dispatches message 7, stops at the quit and returns its code 3, so message 8 is
    // never delivered.
    EXPECT_EQ(run_message_loop(), 3);
    ASSERT_EQ(rec.of(MessageKind::User).size(), 1u);
    EXPECT_EQ(rec.of(MessageKind::User)[0].id, 7);
}

TEST_F(QueueTest, TranslateTurnsATypingKeyIntoChar) {
    Recorder rec;
    Window* w = make_top(rec.handler());
    set_focus(w);
    // The letter key is scripted with the character it types, and translation turns that into a
    // Char message carrying its code point.
    script().key_down(vk::letter('a'), U'á');
    script().key_down(vk::Shift);
    script().pump();
    auto chars = rec.of(MessageKind::Char);
    ASSERT_EQ(chars.size(), 1u); // Shift types nothing
    EXPECT_EQ(chars[0].id, int(U'á'));
    // Both key presses still arrive as KeyDown, even though only one of them produced a Char.
    EXPECT_EQ(rec.of(MessageKind::KeyDown).size(), 2u);
}

TEST_F(QueueTest, MessagesForADestroyedWindowAreDropped) {
    Recorder rec;
    Window* keep = make_top(rec.handler());
    Window* gone = make_top();
    post(gone, MessageKind::User, 1);
    post(keep, MessageKind::User, 2);
    // Both messages are already queued; only the one for the destroyed window must vanish.
    destroy_window(gone);
    EXPECT_FALSE(is_window(gone));
    script().pump();
    ASSERT_EQ(rec.of(MessageKind::User).size(), 1u);
    EXPECT_EQ(rec.of(MessageKind::User)[0].id, 2);
}

TEST_F(QueueTest, DestroyReachesChildrenAfterTheParent) {
    std::vector<std::string> order;
    auto tag = [&](std::string name) {
        return [&order, name](Window& w, Message& m) -> std::intptr_t {
            if (m.kind == MessageKind::Destroy)
                order.push_back(name);
            return w.default_handler(m);
        };
    };
    Window* top = make_top(tag("top"));
    WindowDesc d;
    d.style = StyleChild;
    d.parent = top;
    d.rect = Rect::from_xywh(0, 0, 10, 10);
    d.handler = tag("child");
    create_window(d);
    destroy_window(top);
    // The Destroy handler of the parent runs before that of its child.
    EXPECT_EQ(order, (std::vector<std::string>{"top", "child"}));
}

TEST_F(QueueTest, BlockingGetWithNothingScriptedFailsLoudlyInsteadOfHanging) {
    make_top();
    Message m;
    script().pump();
    // With nothing to wait for, get returns false and sets id to -1 rather than blocking. The
    // fixture records exactly one failure.
    EXPECT_FALSE(get(m));
    EXPECT_EQ(m.id, -1);
    ASSERT_EQ(failures.size(), 1u);
}

TEST_F(QueueTest, IdleActionsRunWhenTheLoopWouldWait) {
    Recorder rec;
    Window* w = make_top(rec.handler());
    // Idle actions run in order, each time the queue runs empty: the first posts User 5, the next
    // posts quit 9.
    script().when_idle([w] { post(w, MessageKind::User, 5); });
    script().when_idle([] { post_quit(9); });
    EXPECT_EQ(run_message_loop(), 9);
    EXPECT_EQ(rec.of(MessageKind::User).size(), 1u);
    EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace platform::test
