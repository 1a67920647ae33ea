// Menu model: items, check marks, greyed items, submenus.
#include "platform/menu.h"

namespace platform {

// Items are appended as given, with no check for duplicate ids. find and path_to return the first
// match in depth-first order, so with duplicate ids the earlier item wins, including one nested
// deeper in an earlier submenu.
void Menu::append(int id, std::string text, unsigned flags) {
    MenuItem item;
    item.id = id;
    item.text = std::move(text);
    item.flags = flags;
    m_items.push_back(std::move(item));
}

// A separator gets id 0, empty text and the MenuSeparator flag. find and path_to skip items whose
// separator() is true, so a separator's id never matches.
void Menu::append_separator() { append(0, {}, MenuSeparator); }

// The child Menu lives behind a unique_ptr, so the returned reference points at that object rather
// than at the item's slot in m_items.
Menu& Menu::append_submenu(std::string text) {
    append(0, std::move(text));
    m_items.back().submenu = std::make_unique<Menu>();
    return *m_items.back().submenu;
}

Menu* Menu::submenu(std::size_t index) const {
    return index < m_items.size() ? m_items[index].submenu.get() : nullptr;
}

// The search is depth-first. An item that owns a submenu is never matched itself; only the items
// under it are.
MenuItem* Menu::find(int id) {
    for (MenuItem& item : m_items) {
        if (item.submenu) {
            if (MenuItem* found = item.submenu->find(id))
                return found;
        } else if (item.id == id && !item.separator()) {
            return &item;
        }
    }
    return nullptr;
}

const MenuItem* Menu::find(int id) const { return const_cast<Menu*>(this)->find(id); }

// Returns the chain from this menu down to the menu that directly holds the item. For an item
// inside a submenu of the root, that is {root, submenu}. An empty vector means no match, and the
// matching rules are the same as find's.
std::vector<Menu*> Menu::path_to(int id) {
    for (MenuItem& item : m_items) {
        if (item.submenu) {
            auto sub = item.submenu->path_to(id);
            if (!sub.empty()) {
                sub.insert(sub.begin(), this);
                return sub;
            }
        } else if (item.id == id && !item.separator()) {
            return {this};
        }
    }
    return {};
}

namespace {
bool set_flag(MenuItem* item, unsigned flag, bool on) {
    if (!item)
        return false;
    item->flags = on ? (item->flags | flag) : (item->flags & ~flag);
    return true;
}
} // namespace

bool Menu::set_checked(int id, bool checked) { return set_flag(find(id), MenuChecked, checked); }
// Enabled is stored inverted: disabling sets MenuGrayed and enabling clears it.
bool Menu::set_enabled(int id, bool enabled) { return set_flag(find(id), MenuGrayed, !enabled); }

bool Menu::set_item_text(int id, std::string text) {
    MenuItem* item = find(id);
    if (!item)
        return false;
    item->text = std::move(text);
    return true;
}

// An unknown id reads as not checked and, below, as not enabled.
bool Menu::is_checked(int id) const {
    const MenuItem* item = find(id);
    return item && item->checked();
}

bool Menu::is_enabled(int id) const {
    const MenuItem* item = find(id);
    return item && !item->grayed();
}

std::optional<std::string> Menu::item_text(int id) const {
    const MenuItem* item = find(id);
    if (!item)
        return std::nullopt;
    return item->text;
}

} // namespace platform
