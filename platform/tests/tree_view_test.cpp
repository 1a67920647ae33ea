// Tree view: items, hit testing, selection and label editing.
#include "fixture.h"

namespace platform::test {
namespace {

// Fixture with one top-level window whose handler sends Notify messages to on_notify, and a
// 200x180 tree view with control id 30 inside it.
class TreeViewTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top = make_top([this](Window& w, Message& m) -> std::intptr_t {
            if (m.kind == MessageKind::Notify)
                return on_notify(*m.notify);
            return w.default_handler(m);
        });
        tree = dynamic_cast<TreeView*>(
            create_control(top, {ControlKind::TreeView, 30, "", Rect::from_xywh(0, 0, 200, 180)}));
    }
    // Records every notification in arrival order and gives the owner's answer to it. For
    // BeginLabelEdit it returns 1, refusing the edit, for items whose param is kGhost. Otherwise
    // it caps the editor at 24 characters. For EndLabelEdit it returns nonzero, which accepts the
    // new label, only when the edit was not cancelled and the text is not empty.
    std::intptr_t on_notify(Notification& n) {
        notes.push_back(n);
        if (n.code == NotifyCode::BeginLabelEdit) {
            if (tree->param(n.item) == kGhost)
                return 1; // ghost entries refuse
            tree->edit_control()->set_limit(24);
        }
        if (n.code == NotifyCode::EndLabelEdit)
            return !n.cancelled && !n.text.empty();
        return 0;
    }
    // The notification codes in the order they arrived.
    std::vector<NotifyCode> codes() const {
        std::vector<NotifyCode> out;
        for (auto& n : notes)
            out.push_back(n.code);
        return out;
    }
    // Param value that marks an item whose label edit is refused.
    static constexpr std::intptr_t kGhost = 99;
    Window* top = nullptr;
    TreeView* tree = nullptr;
    std::vector<Notification> notes;
};

TEST_F(TreeViewTest, ItemsKeepTextImagesParamAndOrder) {
    // insert takes the parent, text, two image indices and an optional param.
    TreeItem a = tree->insert(kTreeRoot, "Gelsphere0001", 0, 0, 11);
    TreeItem g = tree->insert(kTreeRoot, "Grupo0001", 4, 4, 12);
    TreeItem ghost = tree->insert(g, "Gelsphere0001", 2, 2, kGhost);
    TreeItem mesh = tree->insert(kTreeRoot, "Malla", 5, 5);
    tree->insert(mesh, "Caras: 12", 6, 6);
    EXPECT_EQ(tree->children_of(kTreeRoot), (std::vector<TreeItem>{a, g, mesh}));
    EXPECT_EQ(tree->parent_of(ghost), g);
    EXPECT_EQ(tree->param(g), 12);
    EXPECT_EQ(tree->image(ghost), 2);
    EXPECT_TRUE(tree->remove(mesh));
    // Five items minus mesh and its one child leaves three.
    EXPECT_EQ(tree->count(), 3u); // with its child
    EXPECT_FALSE(tree->remove(mesh));
    EXPECT_FALSE(tree->exists(mesh));
    // A removed item cannot be a parent, so insert returns item 0.
    EXPECT_EQ(tree->insert(mesh, "huérfano", 0, 0), 0u);
}

TEST_F(TreeViewTest, HitTestTellsIconLabelAndOther) {
    TreeItem a = tree->insert(kTreeRoot, "Gelsphere0001", 0, 0);
    // Setting a 14x12 image size gives each row an icon area to the left of the label.
    tree->set_images(Bitmap{}, {14, 12}, colors::white);
    Rect label = tree->item_rect(a);
    ASSERT_FALSE(label.empty());
    struct Case { Point p; TreeHit where; };
    // One point inside the label, one 8 pixels left of it on the icon, one right of the label, one
    // at x 2 in the indent, and one 40 pixels below the row, which hits no item.
    const Case cases[] = {
        {{label.left + 2, label.top + 3}, TreeHit::OnLabel},
        {{label.left - 8, label.top + 3}, TreeHit::OnIcon},
        {{label.right + 10, label.top + 3}, TreeHit::OnRight},
        {{2, label.top + 3}, TreeHit::OnIndent},
        {{label.left, label.bottom + 40}, TreeHit::Nowhere},
    };
    for (const auto& c : cases) {
        TreeHitResult r = tree->hit_test(c.p);
        EXPECT_EQ(r.where, c.where) << c.p.x << "," << c.p.y;
        EXPECT_EQ(r.item, c.where == TreeHit::Nowhere ? 0u : a);
    }
}

TEST_F(TreeViewTest, ClickSelectsAndNotifiesRightClickCarriesThePoint) {
    TreeItem a = tree->insert(kTreeRoot, "uno", 0, 0);
    TreeItem b = tree->insert(kTreeRoot, "dos", 0, 0);
    Rect rb = tree->item_rect(b);
    // The left click selects b, and the right click comes last, so it is the newest notification.
    script().click(tree, {rb.left + 2, rb.top + 2});
    script().click(tree, {rb.left + 2, rb.top + 2}, headless::MouseButton::Right);
    script().pump();
    EXPECT_EQ(tree->selection(), b);
    auto it = std::find_if(notes.begin(), notes.end(), [](auto& n) { return n.code == NotifyCode::SelChanged; });
    ASSERT_NE(it, notes.end());
    EXPECT_EQ(it->item, b);
    EXPECT_EQ(notes.back().code, NotifyCode::RightClick);
    // The RightClick notification carries the point of the click, which hit-tests back to b.
    EXPECT_EQ(tree->hit_test(notes.back().point).item, b);
    script().press_key(vk::Up);
    // Up moves the selection to a. Delete does not remove anything; it reaches the owner as a
    // KeyDown notification.
    script().press_key(vk::Delete);
    script().pump();
    EXPECT_EQ(tree->selection(), a);
    EXPECT_EQ(notes.back().code, NotifyCode::KeyDown);
    EXPECT_EQ(notes.back().key, vk::Delete);
}

TEST_F(TreeViewTest, LabelEditingIsLimitedAndAcceptedByTheOwner) {
    TreeItem a = tree->insert(kTreeRoot, "Gelsphere0001", 0, 0);
    ASSERT_TRUE(tree->edit_label(a));
    ASSERT_NE(tree->edit_control(), nullptr);
    EXPECT_EQ(focus(), tree->edit_control());
    // The 36 typed characters are cut at the 24-character limit set in on_notify.
    script().type_text("Un nombre demasiado largo para caber"); // replaces the selected label
    script().pump();
    EXPECT_EQ(tree->edit_control()->text(), "Un nombre demasiado larg"); // 24 characters
    // Return ends the edit, and on_notify accepts the non-empty, uncancelled text, so the item
    // takes it.
    script().press_key(vk::Return);
    script().pump();
    EXPECT_EQ(tree->text(a), "Un nombre demasiado larg");
    EXPECT_EQ(tree->editing(), 0u);
    EXPECT_EQ(notes.back().code, NotifyCode::EndLabelEdit);
    EXPECT_EQ(notes.back().text, "Un nombre demasiado larg");
}

TEST_F(TreeViewTest, TheEditBoxTakesTheRestOfTheRow) {
    TreeItem a = tree->insert(kTreeRoot, "Grupo0001", 4, 4);
    TreeItem b = tree->insert(a, "G", 2, 2);
    // Expanding puts the child b on its own indented row, so its label starts further right than
    // a's.
    tree->expand(a);
    for (TreeItem item : {a, b}) {
        ASSERT_TRUE(tree->edit_label(item));
        const Rect box = tree->edit_control()->rect(), label = tree->item_rect(item);
        EXPECT_EQ(box.left, label.left);
        EXPECT_EQ(box.top, label.top);
        // Whatever the indent, the edit box reaches the right edge of the client area.
        EXPECT_EQ(box.right, tree->client_size().width);
        tree->end_label_edit(true);
    }
}

TEST_F(TreeViewTest, EditingEndsWithoutChangeWhenCancelledEmptyOrRefused) {
    TreeItem a = tree->insert(kTreeRoot, "Gelsphere0001", 0, 0);
    TreeItem ghost = tree->insert(a, "Gelsphere0001", 2, 2, kGhost);
    // on_notify returns 1 for the kGhost param, so no editor is created.
    EXPECT_FALSE(tree->edit_label(ghost)); // refused at the beginning
    EXPECT_EQ(tree->edit_control(), nullptr);

    ASSERT_TRUE(tree->edit_label(a));
    script().type_text("Otro");
    // Escape ends the edit with the cancelled flag set, and the label keeps its old text.
    script().press_key(vk::Escape);
    script().pump();
    EXPECT_EQ(tree->text(a), "Gelsphere0001");
    EXPECT_TRUE(notes.back().cancelled);

    ASSERT_TRUE(tree->edit_label(a));
    script().press_key(vk::Back); // empties the selected text
    // The text is empty, so on_notify returns 0, the label is kept and the editor is removed.
    script().press_key(vk::Return);
    script().pump();
    EXPECT_EQ(tree->text(a), "Gelsphere0001");
    // Only the tree view is left as a child of the top-level window.
    EXPECT_EQ(top_level_windows()[0]->children().size(), 1u); // the editor is gone
}

TEST_F(TreeViewTest, RemovingTheEditedItemEndsTheEdit) {
    TreeItem a = tree->insert(kTreeRoot, "uno", 0, 0);
    ASSERT_TRUE(tree->edit_label(a));
    // Removing the item under edit also ends the edit and deletes the editor.
    tree->remove(a);
    EXPECT_EQ(tree->editing(), 0u);
    EXPECT_EQ(tree->edit_control(), nullptr);
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

TEST_F(TreeViewTest, SelectingAnItemBelowTheLastRowScrollsItIntoView) {
    std::vector<TreeItem> items;
    // Forty rows are more than the 180-pixel client area can show.
    for (int i = 0; i < 40; ++i)
        items.push_back(tree->insert(kTreeRoot, "Gelsphere" + std::to_string(i), 0, 0));
    EXPECT_TRUE(tree->item_rect(items[39]).top >= tree->client_size().height);
    // select scrolls the item into view, so it fits inside the client area and hit testing at its
    // new place finds it.
    tree->select(items[39]);
    Rect r = tree->item_rect(items[39]);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, tree->client_size().height);
    EXPECT_EQ(tree->hit_test({r.left + 2, r.top + 2}).item, items[39]);
    tree->select(items[0]);
    // Selecting the first item scrolls back, so its row starts at the top again.
    EXPECT_EQ(tree->item_rect(items[0]).top, 0);
}

} // namespace
} // namespace platform::test
