// Menu tracking shared by the menu bar and track_popup_menu.
#include "menu_tracker.h"

#include "platform/bitmap.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/queue.h"
#include "menu_layout.h"

namespace platform {

namespace {

// One popup window per open level. hot is the highlighted item index, or -1 for none.
class MenuPopup : public Window {
public:
    MenuPopup(const WindowDesc& d, Menu* menu) : Window(d), menu(menu) {}
    Menu* menu;
    int hot = -1;
    // Returns -1 when the point misses every item, including the 3-pixel border.
    int item_at(Point screen) const {
        Point p = screen_to_client(screen);
        auto rects = popup_item_rects(*menu, rect().width());
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p))
                return int(i);
        return -1;
    }
    Rect item_screen_rect(int i) const {
        Rect r = popup_item_rects(*menu, rect().width())[i];
        return r.translated(rect().left, rect().top);
    }

protected:
    void paint(Bitmap& s) override { paint_popup(s, *menu, hot); }
};

// While run is active this grab receives all mouse and key input. m_levels is the stack of open
// popups, from the root menu to the deepest submenu.
class MenuTracker : public InputGrab {
public:
    MenuTracker(Window* owner, Window* bar_top) : m_owner(owner), m_bar(bar_top) {}
    ~MenuTracker() override { close_from(0); }

    // Opens `menu` at `at`. Without room on the right, a submenu ends at
    // `left_end` (its parent's left edge) instead; other menus move back in.
    void open(Menu* menu, Point at, int left_end = -1) {
        // InitMenuPopup goes out before the size is measured, so item changes made by the owner's
        // handler are laid out. If the handler destroyed the owner, nothing opens.
        announce_popup(m_owner, menu);
        if (!is_window(m_owner))
            return;
        Size s = popup_size(*menu);
        Size screen = ws().backend().screen_size();
        if (at.x + s.width > screen.width)
            at.x = std::max(0, left_end >= 0 ? left_end - s.width : screen.width - s.width);
        if (at.y + s.height > screen.height)
            at.y = std::max(0, at.y - s.height);
        WindowDesc d;
        d.rect = Rect::from_xywh(at.x, at.y, s.width, s.height);
        d.style = StylePopup | StyleTopmost;
        d.parent = m_owner;
        d.erase_background = false;
        auto* w = ws().adopt(d, new MenuPopup(d, menu));
        w->show(ShowState::Normal);
        m_levels.push_back(w);
    }

    // A nested message loop that runs until a choice, a cancel, or the loss of every popup or of
    // the owner. It returns the chosen id, or 0.
    int run() {
        ws().set_grab(this);
        while (!m_done && !m_levels.empty() && is_window(m_owner)) {
            Message m;
            if (peek(m, PeekMode::Remove)) {
                if (m.kind == MessageKind::Quit) {
                    // Quit is posted again so the outer loop also sees it and ends.
                    post_quit(m.id);
                    break;
                }
                translate(m);
                dispatch(m);
                continue;
            }
            if (m_done)
                break; // input taken by the menu itself ended it
            // EnterIdle is sent each time the queue runs dry. The loop then blocks until input
            // arrives, and stops if the wait fails.
            m_owner->send(Message{.kind = MessageKind::EnterIdle, .code = int(IdleKind::Menu)});
            if (!has_pending() && !ws().wait_for_input(-1))
                break;
        }
        // The grab is released before the popups close, and MenuSelectClosed is sent last.
        ws().set_grab(nullptr);
        close_from(0);
        if (is_window(m_owner))
            m_owner->send(Message{.kind = MessageKind::MenuSelect, .code = MenuSelectClosed});
        return m_result;
    }

    // Popups go with their owner; forget any that did.
    bool prune() {
        // Drops popups that are no longer windows. Tracking ends once none remain or the owner is
        // gone.
        std::erase_if(m_levels, [](MenuPopup* p) { return !is_window(p); });
        if (m_levels.empty() || !is_window(m_owner))
            m_done = true;
        return !m_done;
    }

    bool mouse(Point screen, MouseAction action) override {
        if (!prune())
            return true;
        // The deepest level is tested first, so a submenu overlapping its parent takes the hit.
        for (int l = int(m_levels.size()) - 1; l >= 0; --l) {
            MenuPopup* p = m_levels[l];
            if (!p->screen_rect().contains(screen))
                continue;
            int i = p->item_at(screen);
            // Moving the mouse only highlights. Pressing also opens the item's submenu at once,
            // and releasing either button chooses.
            if (action == MouseAction::Move || action == MouseAction::LeftDown)
                set_hot(l, i, action == MouseAction::LeftDown);
            else if (action == MouseAction::LeftUp || action == MouseAction::RightUp)
                choose(l, i);
            return true;
        }
        int bar_index = -1;
        if (m_bar && menu_bar_hit(m_bar, screen, bar_index)) {
            // Hovering a different bar item switches to its menu. Pressing the already open item
            // closes tracking.
            if (bar_index >= 0 && bar_index != m_bar_index && action != MouseAction::LeftUp)
                switch_bar(bar_index);
            else if (action == MouseAction::LeftDown && bar_index == m_bar_index)
                m_done = true;
            return true;
        }
        // A press outside every popup and the bar cancels tracking, so run returns 0.
        if (action == MouseAction::LeftDown || action == MouseAction::RightDown)
            m_done = true;
        return true;
    }

    bool key(int vk, bool down) override {
        if (!down || !prune())
            return true;
        int l = int(m_levels.size()) - 1;
        MenuPopup* p = m_levels[l];
        int n = int(p->menu->items().size());
        switch (vk) {
        case vk::Escape:
            if (l == 0)
                m_done = true;
            else
                close_from(l);
            break;
        case vk::Up:
        case vk::Down:
            // The double modulo keeps negative sums in range and the step wraps, skipping
            // separators. Example: with n=4, hot=3 and Down, j=(4%4+4)%4=0. If every item is a
            // separator, hot stays unchanged.
            for (int k = 1, i = p->hot; k <= n; ++k) {
                int j = ((vk == vk::Down ? i + k : i - k) % n + n) % n;
                if (!p->menu->items()[j].separator()) {
                    set_hot(l, j, false);
                    break;
                }
            }
            break;
        case vk::Right:
            // Right opens the hot item's submenu. Otherwise, in bar tracking, it moves to the next
            // bar menu, wrapping from the last to the first.
            if (p->hot >= 0 && p->menu->items()[p->hot].submenu)
                set_hot(l, p->hot, true);
            else if (m_bar)
                switch_bar((m_bar_index + 1) % int(m_bar->menu()->items().size()));
            break;
        case vk::Left:
            // Left closes the deepest submenu. At the root level of bar tracking it moves to the
            // previous bar menu, wrapping.
            if (l > 0)
                close_from(l);
            else if (m_bar) {
                int count = int(m_bar->menu()->items().size());
                switch_bar((m_bar_index + count - 1) % count);
            }
            break;
        case vk::Return:
        case vk::Space:
            choose(l, p->hot);
            break;
        default:
            break;
        }
        return true;
    }

    void set_bar(int index) { m_bar_index = index; }
    // The popup opens under the bar item, in screen coordinates: the window origin, plus frame and
    // caption, plus the item rect, plus one pixel below.
    void switch_bar(int index) {
        close_from(0);
        m_bar_index = index;
        set_menu_bar_hot(m_bar, index);
        Menu* sub = m_bar->menu()->submenu(index);
        Rect r = menu_bar_item_rects(*m_bar->menu())[index];
        if (sub)
            open(sub, {m_bar->rect().left + m_bar->frame_width() + r.left,
                       m_bar->rect().top + m_bar->frame_width() + m_bar->caption_height() + r.bottom + 1});
    }

private:
    // Separators can't be highlighted. Deeper levels close when the highlight moves or clears.
    // MenuSelect reports the id, or 0 for submenu items and for no highlight.
    void set_hot(int level, int index, bool open_sub) {
        MenuPopup* p = m_levels[level];
        if (index >= 0 && p->menu->items()[index].separator())
            index = -1;
        if (level + 1 < int(m_levels.size()) && (index != p->hot || index < 0))
            close_from(level + 1);
        if (p->hot != index) {
            p->hot = index;
            p->invalidate();
            const MenuItem* item = index >= 0 ? &p->menu->items()[index] : nullptr;
            announce_select(m_owner, item && !item->submenu ? item->id : 0);
        }
        // A submenu opens when asked, or on hover when this is the deepest level. If a deeper
        // level is already open for the same item, it is kept.
        if (index >= 0 && p->menu->items()[index].submenu && (open_sub || level + 1 == int(m_levels.size()))) {
            if (level + 1 < int(m_levels.size()))
                return;
            Rect r = p->item_screen_rect(index);
            // Placed 2 pixels right of the item and 3 up, so its first item, 3 pixels inside the
            // popup, lines up with the parent item. Its left-side fallback ends just inside the
            // parent.
            open(p->menu->items()[index].submenu.get(), {r.right + 2, r.top - 3}, p->rect().left + 2);
        }
    }

    // Presses on nothing, on separators and on greyed items are ignored. A submenu item opens its
    // submenu instead of ending tracking.
    void choose(int level, int index) {
        if (index < 0)
            return;
        const MenuItem& item = m_levels[level]->menu->items()[index];
        if (item.separator() || item.grayed())
            return;
        if (item.submenu) {
            set_hot(level, index, true);
            return;
        }
        m_result = item.id;
        m_done = true;
    }

    void close_from(int level) {
        // Dead popups are dropped first so destroy_window is only called on live windows. Closing
        // from level 0 also clears the bar highlight.
        std::erase_if(m_levels, [](MenuPopup* p) { return !is_window(p); });
        while (int(m_levels.size()) > level) {
            destroy_window(m_levels.back());
            m_levels.pop_back();
        }
        if (level == 0 && m_bar && is_window(m_bar))
            set_menu_bar_hot(m_bar, -1);
    }

    Window* m_owner;
    Window* m_bar;
    int m_bar_index = -1;
    std::vector<MenuPopup*> m_levels;
    bool m_done = false;
    int m_result = 0;
};

// Example: items Open, a separator and Exit give "Open|-|Exit", with text kept as stored,
// mnemonics and tab parts included.
std::string describe(const Menu& menu) {
    std::string s;
    for (const MenuItem& item : menu.items()) {
        if (!s.empty())
            s += '|';
        s += item.separator() ? "-" : item.text;
    }
    return s;
}

// The script picks the answer from the menu's description. An id of 0, an unknown id or a greyed
// item yields 0. A valid choice replays InitMenuPopup for each submenu on its path and MenuSelect,
// then MenuSelectClosed, as interactive tracking does.
int headless_popup(Menu& menu, Window* owner) {
    auto& script = headless::Script::get();
    announce_popup(owner, &menu);
    int id = script.take_popup(describe(menu));
    const MenuItem* item = id ? menu.find(id) : nullptr;
    if (item && item->grayed())
        item = nullptr;
    if (item && is_window(owner)) {
        for (Menu* m : menu.path_to(id))
            if (m != &menu)
                announce_popup(owner, m);
        announce_select(owner, id);
    }
    if (is_window(owner))
        owner->send(Message{.kind = MessageKind::MenuSelect, .code = MenuSelectClosed});
    return item ? id : 0;
}

} // namespace

void announce_popup(Window* owner, Menu* menu) {
    if (is_window(owner))
        owner->send(Message{.kind = MessageKind::InitMenuPopup, .menu = menu});
}

void announce_select(Window* owner, int id) {
    if (is_window(owner))
        owner->send(Message{.kind = MessageKind::MenuSelect, .id = id});
}

// Converts the point into bar coordinates. The result is true anywhere inside the bar, even
// between items, where index stays -1.
bool menu_bar_hit(Window* top, Point screen, int& index) {
    index = -1;
    if (!top || !top->menu() || top->is_child())
        return false;
    int f = top->frame_width();
    Point p{screen.x - top->rect().left - f, screen.y - top->rect().top - f - top->caption_height()};
    if (p.x < 0 || p.x >= top->rect().width() - 2 * f || p.y < 0 || p.y >= menu_bar_height_px())
        return false;
    auto rects = menu_bar_item_rects(*top->menu());
    for (size_t i = 0; i < rects.size(); ++i)
        if (p.x >= rects[i].left && p.x < rects[i].right)
            index = int(i);
    return true;
}

// A bar item without a submenu acts at once: unless greyed, its command is posted and no tracking
// happens.
void track_menu_bar(Window* top, int index) {
    if (!top->menu() || index < 0 || index >= int(top->menu()->items().size()))
        return;
    const MenuItem& item = top->menu()->items()[index];
    if (!item.submenu) {
        if (!item.grayed())
            post(top, MessageKind::Command, item.id);
        return;
    }
    // Here the owner and the bar window are the same top-level.
    MenuTracker tracker(top, top);
    tracker.switch_bar(index);
    int id = tracker.run();
    if (id && is_window(top))
        post(top, MessageKind::Command, id);
}

int track_system_menu(Menu& menu, Window* owner, Point screen) {
    if (backend() == BackendKind::Headless)
        return headless_popup(menu, owner);
    MenuTracker tracker(owner, nullptr);
    tracker.open(&menu, screen);
    return tracker.run();
}

// Unlike track_system_menu, a nonzero choice is also posted to the owner as Command.
int track_popup_menu(Menu& menu, Window* owner, Point screen) {
    int id = track_system_menu(menu, owner, screen);
    if (id && is_window(owner))
        post(owner, MessageKind::Command, id);
    return id;
}

} // namespace platform
