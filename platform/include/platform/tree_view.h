// Tree view: items with text, image, selected image and a parameter; label editing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace platform {

inline constexpr TreeItem kTreeRoot = 0;

class VScrollBar;
class Painter;

enum class TreeHit { Nowhere, OnIcon, OnLabel, OnIndent, OnButton, OnRight };

struct TreeHitResult {
    TreeItem item = 0;
    TreeHit where = TreeHit::Nowhere;
    bool on_item() const { return where == TreeHit::OnIcon || where == TreeHit::OnLabel; }
};

class TreeView : public Window {
public:
    // Image list: a strip of images of one size; pixels of the transparent colour are not drawn.
    void set_images(const Bitmap& strip, Size image_size, Color transparent);

    // Appends an item at the end of parent's children (kTreeRoot for the top level).
    TreeItem insert(TreeItem parent, std::string text, int image, int selected_image,
                    std::intptr_t param = 0);
    bool remove(TreeItem item); // with its children; false for an unknown item
    void clear();
    bool exists(TreeItem item) const;

    std::string text(TreeItem item) const;
    bool set_text(TreeItem item, std::string text);
    int image(TreeItem item) const;
    int selected_image(TreeItem item) const;
    std::intptr_t param(TreeItem item) const;
    TreeItem parent_of(TreeItem item) const;
    std::vector<TreeItem> children_of(TreeItem item) const; // kTreeRoot: top level
    std::size_t count() const;

    bool expand(TreeItem item, bool expanded = true);
    bool is_expanded(TreeItem item) const;
    bool select(TreeItem item); // notifies SelChanged
    TreeItem selection() const { return m_selection; }
    TreeItem first_visible() const; // the item in the top row; 0 when empty
    // The dotted lines joining items (on by default); a flat list goes without.
    void set_lines(bool shown);

    TreeHitResult hit_test(Point client) const;
    Rect item_rect(TreeItem item) const; // the label's rectangle; empty when not visible

    // Label editing. begin sends BeginLabelEdit (the parent may refuse, and may
    // limit the text through edit_control()); end sends EndLabelEdit and, when
    // accepted, sets the label. Returns false when refused or not editing.
    bool edit_label(TreeItem item);
    Edit* edit_control() const { return m_editor; }
    TreeItem editing() const { return m_editing; }
    bool end_label_edit(bool cancel);

protected:
    friend Window* create_control(Window*, const ControlDesc&);
    explicit TreeView(const WindowDesc& desc);
    ~TreeView() override;
    std::intptr_t on_message(Message& message) override;
    void paint(Bitmap& surface) override;
    bool accepts_focus() const override { return true; }

private:
    struct Node;
    Node* node(TreeItem item) const;
    void visible_rows(std::vector<std::pair<Node*, int>>& rows) const;
    void erase_node(Node* n);
    void draw_lines(Painter& p, const Node* n, bool first_row, int x0, int y, int h) const;
    void scroll_into_view(TreeItem item);
    // Scrolling: a vertical bar at the right edge when the rows do not fit.
    int full_rows() const;
    int items_width(std::size_t rows) const; // client width left of the bar
    void sync_bar();
    void scroll_to(int row);
    bool bar_message(Message& m); // true when the bar took it
    void mouse_down(Message& m, bool right);
    std::vector<std::unique_ptr<Node>> m_nodes; // owner of every node
    std::vector<Node*> m_roots;
    TreeItem m_next = 1;
    TreeItem m_selection = 0;
    bool m_lines = true;
    TreeItem m_editing = 0;
    Edit* m_editor = nullptr;
    std::unique_ptr<Bitmap> m_images;
    Size m_image_size{16, 16};
    Color m_transparent = colors::white;
    int m_scroll = 0; // first row shown
    std::unique_ptr<VScrollBar> m_bar;
};

} // namespace platform
