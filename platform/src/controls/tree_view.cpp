// Tree view: items, expansion, selection, hit testing and label editing.
#include "platform/tree_view.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/keys.h"
#include "platform/painter.h"
#include "../window_system.h"
#include "scroll_bar.h"

namespace platform {

// Nodes are owned by m_nodes, kept sorted by id; parent and children are plain pointers into those
// nodes and are valid only while the nodes are in m_nodes.
struct TreeView::Node {
    TreeItem id = 0;
    std::string text;
    int image = 0;
    int selected_image = 0;
    std::intptr_t param = 0;
    // Null for a top-level item, which lives in m_roots instead.
    Node* parent = nullptr;
    // Children in insertion order; this list owns nothing.
    std::vector<Node*> children;
    // New items start collapsed, so their children stay out of the visible rows until expand is
    // called or a child is selected.
    bool expanded = false;
};

namespace {
// Each tree level indents by 19 pixels; even a top-level row starts its icon one indent in,
// leaving room for its button.
constexpr int kIndent = 19;
constexpr int kWheelRows = 3; // rows per notch of the wheel
// The row fits the taller of an image and a text line, plus 2 pixels.
int row_height(Size image) { return std::max(image.height, Font::ui().line_height()) + 2; }
} // namespace

TreeView::TreeView(const WindowDesc& desc) : Window(desc), m_bar(std::make_unique<VScrollBar>()) {}
TreeView::~TreeView() = default;

void TreeView::set_images(const Bitmap& strip, Size image_size, Color transparent) {
    m_images = std::make_unique<Bitmap>();
    m_images->copy_from(strip);
    m_image_size = image_size;
    m_transparent = transparent;
    sync_bar();
    invalidate();
}

// Binary search by id, which holds only because ids are appended in ascending order; id 0 and ids
// already removed give nullptr.
TreeView::Node* TreeView::node(TreeItem item) const {
    if (item == 0)
        return nullptr;
    auto it = std::lower_bound(m_nodes.begin(), m_nodes.end(), item,
                               [](const std::unique_ptr<Node>& n, TreeItem id) { return n->id < id; });
    return it != m_nodes.end() && (*it)->id == item ? it->get() : nullptr;
}

// Any unknown parent other than kTreeRoot makes insert return 0 and add nothing; otherwise the
// item is appended as the last child.
TreeItem TreeView::insert(TreeItem parent, std::string text, int image, int selected_image, std::intptr_t param) {
    Node* p = node(parent);
    if (parent != kTreeRoot && !p)
        return 0;
    auto n = std::make_unique<Node>();
    // Ids come from an increasing counter and are never reused, so a removed item's id does not
    // come back.
    n->id = m_next++;
    n->text = std::move(text);
    n->image = image;
    n->selected_image = selected_image;
    n->param = param;
    n->parent = p;
    (p ? p->children : m_roots).push_back(n.get());
    TreeItem id = n->id;
    m_nodes.push_back(std::move(n)); // ids grow, so the vector stays sorted
    invalidate();
    return id;
}

// Removes the subtree depth-first; the child list is copied first because each recursive call
// erases itself from n->children.
void TreeView::erase_node(Node* n) {
    for (Node* c : std::vector<Node*>(n->children))
        erase_node(c);
    // An edit open on a removed item is cancelled before the node goes away.
    if (m_editing == n->id)
        end_label_edit(true);
    auto& list = n->parent ? n->parent->children : m_roots;
    list.erase(std::remove(list.begin(), list.end(), n), list.end());
    // The selection is cleared silently; no SelChanged is sent for a removed item.
    if (m_selection == n->id)
        m_selection = 0;
    TreeItem id = n->id;
    // Erasing the unique_ptr frees n, so nothing may use n after this line.
    m_nodes.erase(std::find_if(m_nodes.begin(), m_nodes.end(), [id](auto& p) { return p->id == id; }));
}

bool TreeView::remove(TreeItem item) {
    Node* n = node(item);
    if (!n)
        return false;
    erase_node(n);
    sync_bar(); // the rows below move up; the top row stays unless past the end
    invalidate();
    return true;
}

void TreeView::clear() {
    for (Node* n : std::vector<Node*>(m_roots))
        erase_node(n);
    // With no rows left, the scroll position returns to the top.
    m_scroll = 0;
    sync_bar();
    invalidate();
}

bool TreeView::exists(TreeItem item) const { return node(item) != nullptr; }
// For unknown ids these accessors give empty text, image -1, selected image -1 and param 0.
std::string TreeView::text(TreeItem item) const { Node* n = node(item); return n ? n->text : std::string{}; }
int TreeView::image(TreeItem item) const { Node* n = node(item); return n ? n->image : -1; }
int TreeView::selected_image(TreeItem item) const { Node* n = node(item); return n ? n->selected_image : -1; }
std::intptr_t TreeView::param(TreeItem item) const { Node* n = node(item); return n ? n->param : 0; }
std::size_t TreeView::count() const { return m_nodes.size(); }

bool TreeView::set_text(TreeItem item, std::string text) {
    Node* n = node(item);
    if (!n)
        return false;
    n->text = std::move(text);
    invalidate();
    return true;
}

TreeItem TreeView::parent_of(TreeItem item) const {
    Node* n = node(item);
    // A top-level item or an unknown id gives 0.
    return n && n->parent ? n->parent->id : 0;
}

std::vector<TreeItem> TreeView::children_of(TreeItem item) const {
    Node* n = node(item);
    // kTreeRoot lists the top-level items; an unknown id gives an empty list.
    const auto& list = item == kTreeRoot ? m_roots : (n ? n->children : std::vector<Node*>{});
    std::vector<TreeItem> out;
    for (Node* c : list)
        out.push_back(c->id);
    return out;
}

bool TreeView::expand(TreeItem item, bool expanded) {
    Node* n = node(item);
    if (!n)
        return false;
    // ItemExpanded goes out only on a real change, and after the state is set, so the parent reads
    // the new state.
    if (n->expanded != expanded) {
        n->expanded = expanded;
        Notification note;
        note.code = NotifyCode::ItemExpanded;
        note.item = item;
        notify_parent(note);
        // The parent may destroy the tree while handling the notification, so members are not
        // touched once the window is gone.
        if (!is_window(this))
            return true;
        sync_bar();
        invalidate();
    }
    return true;
}

bool TreeView::is_expanded(TreeItem item) const {
    Node* n = node(item);
    return n && n->expanded;
}

bool TreeView::select(TreeItem item) {
    // 0 clears the selection; an unknown item fails with no change.
    if (item != 0 && !node(item))
        return false;
    if (item == m_selection)
        return true;
    // A selected item is shown: its parents open.
    for (Node* p = node(item) ? node(item)->parent : nullptr; p; p = p->parent)
        p->expanded = true;
    Notification note;
    note.code = NotifyCode::SelChanged;
    note.old_item = m_selection;
    note.item = item;
    // The new selection is stored before the parent is told, so a parent that queries the tree
    // during SelChanged sees it.
    m_selection = item;
    scroll_into_view(item);
    invalidate();
    notify_parent(note);
    return true;
}

// Scrolls so that the item's row is inside the client area.
void TreeView::scroll_into_view(TreeItem item) {
    // An item not in the visible rows leaves the scroll unchanged; with 10 full rows, m_scroll 0
    // and the item on row 14, m_scroll becomes 14 - 10 + 1 = 5, making it the last full row.
    std::vector<std::pair<Node*, int>> rows;
    visible_rows(rows);
    int per_page = full_rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first->id == item) {
            if (int(i) < m_scroll)
                m_scroll = int(i);
            else if (int(i) >= m_scroll + per_page)
                m_scroll = int(i) - per_page + 1;
        }
    sync_bar();
}

// Rows wholly inside the client area: a page.
int TreeView::full_rows() const { return std::max(1, client_size().height / row_height(m_image_size)); }

// Width left for the rows; the scroll bar takes its share only when there are more rows than fit
// in a page.
int TreeView::items_width(std::size_t rows) const {
    int w = client_size().width;
    return int(rows) > full_rows() ? std::max(0, w - VScrollBar::kWidth) : w;
}

// Brings the bar up to date with the rows and the size, and keeps the
// position in range (the last page is full, never blank rows at the end).
void TreeView::sync_bar() {
    std::vector<std::pair<Node*, int>> rows;
    visible_rows(rows);
    m_bar->set(client_rect(), int(rows.size()), full_rows(), m_scroll);
    // The bar clamps the position, and the clamped value is read back so m_scroll never points
    // past the last full page.
    m_scroll = m_bar->pos();
}

// A repaint and the end of an edit happen only when the clamped position actually changed.
void TreeView::scroll_to(int row) {
    int old = m_scroll;
    m_scroll = row;
    sync_bar();
    if (m_scroll == old)
        return;
    invalidate();
    // The editor would be left over the wrong row: the label is taken as typed.
    if (m_editing)
        end_label_edit(false);
}

// Arrows, track, thumb and wheel; a press on the bar takes the label as typed.
bool TreeView::bar_message(Message& m) {
    // Returns true when the bar consumed the message, in which case on_message does nothing more
    // with it.
    return m_bar->handle(*this, m,
                         ScrollHooks{.sync = [this] { sync_bar(); },
                                     .scroll_to = [this](int row) { scroll_to(row); },
                                     .pressing = [this] { if (m_editing) end_label_edit(false); },
                                     .wheel_rows = kWheelRows});
}

TreeItem TreeView::first_visible() const {
    std::vector<std::pair<Node*, int>> rows;
    visible_rows(rows);
    // 0 when the scroll position is at or past the end of the rows.
    return m_scroll < int(rows.size()) ? rows[m_scroll].first->id : 0;
}

void TreeView::visible_rows(std::vector<std::pair<Node*, int>>& rows) const {
    // Depth-first in display order, descending only into expanded items; each pair is a node and
    // its depth, with top-level items at 0. The list is rebuilt on every call.
    auto walk = [&](auto& self, const std::vector<Node*>& list, int level) -> void {
        for (Node* n : list) {
            rows.emplace_back(n, level);
            if (n->expanded)
                self(self, n->children, level + 1);
        }
    };
    walk(walk, m_roots, 0);
}

Rect TreeView::item_rect(TreeItem item) const {
    std::vector<std::pair<Node*, int>> rows;
    visible_rows(rows);
    int h = row_height(m_image_size);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first->id == item) {
            // The label starts after (level + 1) indents, the image and a 3-pixel gap.
            int x = (rows[i].second + 1) * kIndent + m_image_size.width + 3;
            // Rows above the scroll position get a negative y; items inside collapsed parents give
            // an empty rect.
            int y = int(i) * h - m_scroll * h;
            return Rect::from_xywh(x, y, Font::ui().text_width(rows[i].first->text) + 4, h);
        }
    return {};
}

TreeHitResult TreeView::hit_test(Point p) const {
    Size cs = client_size();
    // Points outside the client area, over the scroll bar or below the last row all give the
    // default, empty result.
    if (p.x < 0 || p.y < 0 || p.x >= cs.width || p.y >= cs.height)
        return {};
    std::vector<std::pair<Node*, int>> rows;
    visible_rows(rows);
    if (p.x >= items_width(rows.size()))
        return {};
    int h = row_height(m_image_size);
    int row = p.y / h + m_scroll;
    if (row >= int(rows.size()))
        return {};
    Node* n = rows[row].first;
    // For a level-1 row with 16-pixel images, x0 = 38: x < 19 is indent, 19..37 the button (indent
    // if childless), 38..56 the icon, then the label from 57 for the text width plus 4, and
    // anything further right is OnRight.
    int x0 = (rows[row].second + 1) * kIndent;
    int label = x0 + m_image_size.width + 3;
    TreeHitResult r{n->id, TreeHit::OnRight};
    if (p.x < x0 - kIndent)
        r.where = TreeHit::OnIndent;
    else if (p.x < x0)
        r.where = n->children.empty() ? TreeHit::OnIndent : TreeHit::OnButton;
    else if (p.x < label)
        r.where = TreeHit::OnIcon;
    else if (p.x < label + Font::ui().text_width(n->text) + 4)
        r.where = TreeHit::OnLabel;
    return r;
}

bool TreeView::edit_label(TreeItem item) {
    Node* n = node(item);
    if (!n || m_editing)
        return false;
    // Selecting first opens the item's parents and scrolls it into view, so item_rect below finds
    // the row.
    select(item);
    // The box runs from the label to the end of the row, so a name of any
    // length stays in view while it is typed.
    Rect r = item_rect(item);
    std::vector<std::pair<Node*, int>> rows;
    visible_rows(rows);
    r.right = std::max(r.left + 1, items_width(rows.size()));
    ControlDesc d{ControlKind::Edit, 0, n->text, r, StyleBorder};
    m_editor = static_cast<Edit*>(create_control(this, d));
    m_editing = item;
    Notification note;
    note.code = NotifyCode::BeginLabelEdit;
    note.item = item;
    note.text = n->text;
    // A nonzero answer to BeginLabelEdit vetoes the edit; the editor is destroyed and the state
    // cleared as if it had never opened.
    if (notify_parent(note) != 0 || !is_window(this)) {
        if (is_window(m_editor))
            destroy_window(m_editor);
        m_editor = nullptr;
        m_editing = 0;
        return false;
    }
    // Return accepts and Escape cancels; returning false leaves every other key to the editor.
    m_editor->on_key = [this](int key) {
        if (key == vk::Return || key == vk::Escape) {
            end_label_edit(key == vk::Escape);
            return true;
        }
        return false;
    };
    m_editor->select_all();
    set_focus(m_editor);
    return true;
}

bool TreeView::end_label_edit(bool cancel) {
    if (!m_editing)
        return false;
    TreeItem item = m_editing;
    Edit* editor = m_editor;
    // The state is cleared before anything is destroyed or notified, so a nested call, for example
    // from the focus change below or from the parent, returns false at once.
    m_editing = 0;
    m_editor = nullptr;
    Notification note;
    note.code = NotifyCode::EndLabelEdit;
    note.item = item;
    note.cancelled = cancel;
    // The typed text is read before the editor is destroyed; a cancel sends empty text.
    note.text = cancel || !editor ? std::string{} : editor->text();
    if (editor && is_window(editor)) {
        // Focus comes back to the tree when the editor held it, so it does not go to a destroyed
        // window.
        if (focus() == editor)
            set_focus(this);
        destroy_window(editor);
    }
    // The new text is applied only when the parent returns nonzero and the edit was not cancelled.
    bool accepted = notify_parent(note) != 0 && !cancel;
    if (accepted && is_window(this))
        set_text(item, note.text);
    invalidate();
    return accepted;
}

void TreeView::mouse_down(Message& m, bool right) {
    // Any click ends an open edit, keeping the typed text.
    if (m_editing)
        end_label_edit(false);
    set_focus(this);
    TreeHitResult hit = hit_test(m.point());
    // A left click on the button only toggles the item; right clicks neither toggle nor select,
    // they just take the focus.
    if (hit.where == TreeHit::OnButton && !right) {
        expand(hit.item, !is_expanded(hit.item));
        return;
    }
    if (hit.item && hit.where != TreeHit::OnIndent && !right)
        select(hit.item);
}

std::intptr_t TreeView::on_message(Message& m) {
    // The scroll bar sees every message first.
    if (bar_message(m))
        return 0;
    switch (m.kind) {
    case MessageKind::LeftDown:
        mouse_down(m, false);
        return 0;
    case MessageKind::LeftDoubleClick: {
        TreeHitResult hit = hit_test(m.point());
        Notification note;
        note.code = NotifyCode::DoubleClick;
        note.point = m.point();
        // A nonzero answer from the parent suppresses the toggle that otherwise happens when the
        // double click is on an item.
        if (notify_parent(note) == 0 && hit.on_item())
            expand(hit.item, !is_expanded(hit.item));
        return 0;
    }
    case MessageKind::RightDown:
        mouse_down(m, true);
        return 0;
    case MessageKind::RightUp: {
        Notification note;
        note.code = NotifyCode::RightClick;
        note.point = m.point();
        notify_parent(note);
        return 0;
    }
    case MessageKind::KeyDown: {
        Notification note;
        note.code = NotifyCode::KeyDown;
        note.key = m.id;
        notify_parent(note);
        // The parent may destroy the tree while handling KeyDown.
        if (!is_window(this))
            return 0;
        std::vector<std::pair<Node*, int>> rows;
        visible_rows(rows);
        auto it = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.first->id == m_selection; });
        // With no selection, i is -1, so Down picks row 0 (i + 1) and Up picks max(-2, 0) = 0.
        int i = it == rows.end() ? -1 : int(it - rows.begin());
        // Paging moves one row less than a page so one row stays in view; on an empty tree last is
        // -1 and no row is chosen.
        const int last = int(rows.size()) - 1, page = std::max(1, full_rows() - 1);
        int to = -1;
        switch (m.id) {
        case vk::Down: to = std::min(i + 1, last); break;
        case vk::Up: to = std::max(i - 1, 0); break;
        case vk::PageDown: to = std::min(i + page, last); break;
        case vk::PageUp: to = std::max(i - page, 0); break;
        case vk::Home: to = 0; break;
        case vk::End: to = last; break;
        default: break;
        }
        // A key that moves nothing, such as Down on the last row, falls through; only Right/Add
        // and Left/Subtract then open or close the selected item.
        if (to >= 0 && to <= last && to != i)
            select(rows[size_t(to)].first->id);
        else if ((m.id == vk::Right || m.id == vk::Add) && m_selection)
            expand(m_selection, true);
        else if ((m.id == vk::Left || m.id == vk::Subtract) && m_selection)
            expand(m_selection, false);
        return 0;
    }
    case MessageKind::SetFocus:
    case MessageKind::KillFocus: {
        invalidate();
        Notification note;
        note.code = m.kind == MessageKind::SetFocus ? NotifyCode::SetFocus : NotifyCode::KillFocus;
        notify_parent(note);
        return 0;
    }
    default:
        return Window::on_message(m);
    }
}

void TreeView::set_lines(bool shown) {
    m_lines = shown;
    invalidate();
}

// The dotted lines of one row: to the item, down to its next sibling, and
// those of its ancestors that have siblings below.
void TreeView::draw_lines(Painter& p, const Node* n, bool first_row, int x0, int y, int h) const {
    Pen dotted{sys_colors::shadow, PenStyle::Dotted};
    int cy = y + h / 2;
    // The horizontal stub runs from the connector column, half an indent left of x0, to the icon.
    p.draw_line({x0 - kIndent / 2, cy}, {x0, cy}, dotted);
    // An item that is not the last of its siblings carries its vertical line down to the bottom of
    // the row.
    bool has_next = n->parent ? n->parent->children.back() != n : m_roots.back() != n;
    // The very first row starts its vertical line at its centre, so nothing dangles above the
    // tree.
    p.draw_line({x0 - kIndent / 2, (first_row ? cy : y)}, {x0 - kIndent / 2, has_next ? y + h : cy}, dotted);
    for (Node* a = n->parent; a; a = a->parent) {
        bool more = a->parent ? a->parent->children.back() != a : m_roots.back() != a;
        if (more) {
            int depth = 0;
            for (Node* b = a->parent; b; b = b->parent)
                ++depth;
            // The depth is a's own level, so lx is a's connector column, continued through this
            // row because a has siblings below.
            int lx = (depth + 1) * kIndent - kIndent / 2;
            p.draw_line({lx, y}, {lx, y + h}, dotted);
        }
    }
}

void TreeView::paint(Bitmap& s) {
    // Rows or the client size may have changed since the last sync, so the bar and m_scroll are
    // corrected before drawing.
    sync_bar();
    Painter p(s);
    p.fill_rect(s.rect(), sys_colors::window);
    m_bar->paint(p, is_enabled());
    p.set_clip(m_bar->content(s.rect()));
    std::vector<std::pair<Node*, int>> rows;
    visible_rows(rows);
    int h = row_height(m_image_size);
    const Font& f = Font::ui();
    // Drawing starts at the first scrolled row and stops once a row begins below the bitmap.
    for (size_t i = m_scroll; i < rows.size(); ++i) {
        int y = int(i - m_scroll) * h;
        if (y > s.height())
            break;
        auto [n, level] = rows[i];
        int x0 = (level + 1) * kIndent;
        int cy = y + h / 2;
        if (m_lines)
            draw_lines(p, n, i == 0, x0, y, h);
        if (!n->children.empty()) {
            // A 9x9 box centred on the connector column holds a minus sign; a vertical stroke
            // turns it into a plus while the item is collapsed.
            Rect box = Rect::from_xywh(x0 - kIndent / 2 - 4, cy - 4, 9, 9);
            p.fill_rect(box, sys_colors::window);
            p.draw_rect(box, Pen{sys_colors::shadow});
            p.draw_line({box.left + 2, cy}, {box.right - 2, cy}, Pen{sys_colors::window_text});
            if (!n->expanded)
                p.draw_line({x0 - kIndent / 2, cy - 2}, {x0 - kIndent / 2, cy + 3}, Pen{sys_colors::window_text});
        }
        bool selected = n->id == m_selection;
        int img = selected ? n->selected_image : n->image;
        if (m_images && img >= 0) {
            int ix = x0 + 1, iy = y + (h - m_image_size.height) / 2;
            // Pixels are copied one by one, skipping those that match m_transparent as compared
            // through opaque(), so the background shows through.
            for (int yy = 0; yy < m_image_size.height; ++yy)
                for (int xx = 0; xx < m_image_size.width; ++xx) {
                    Color c = m_images->color_at(img * m_image_size.width + xx, yy);
                    if (c.opaque() != m_transparent.opaque())
                        p.set_pixel({ix + xx, iy + yy}, c.opaque());
                }
        }
        Rect label = Rect::from_xywh(x0 + m_image_size.width + 3, y, f.text_width(n->text) + 4, h);
        Color fg = sys_colors::window_text;
        if (selected) {
            bool focused = focus() == this;
            // The selected label uses the selection colour when the tree has focus and the face
            // colour otherwise.
            p.fill_rect(label, focused ? sys_colors::selection : sys_colors::face);
            if (focused)
                fg = sys_colors::selection_text;
        }
        p.draw_text_in(label.translated(2, 0), n->text, f, fg);
    }
}

} // namespace platform
