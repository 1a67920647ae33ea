// Menu bars and popup menus.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forward.h"
#include "platform/geometry.h"

namespace platform {

enum MenuFlag : unsigned {
    MenuChecked = 1,
    MenuGrayed = 2,
    MenuSeparator = 4,
};

struct MenuItem {
    int id = 0;                     // 0 for separators and submenus
    std::string text;               // UTF-8; '&' marks the mnemonic
    unsigned flags = 0;
    std::unique_ptr<Menu> submenu;  // set for submenu items

    bool checked() const { return flags & MenuChecked; }
    bool grayed() const { return flags & MenuGrayed; }
    bool separator() const { return flags & MenuSeparator; }
};

class Menu {
public:
    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void append(int id, std::string text, unsigned flags = 0);
    void append_separator();
    Menu& append_submenu(std::string text); // returns the new submenu

    // By command id, searching submenus. False when no item has the id.
    bool set_checked(int id, bool checked);
    bool set_enabled(int id, bool enabled);
    bool set_item_text(int id, std::string text);
    bool is_checked(int id) const;
    bool is_enabled(int id) const;
    std::optional<std::string> item_text(int id) const;

    const std::vector<MenuItem>& items() const { return m_items; }
    std::vector<MenuItem>& items() { return m_items; }
    Menu* submenu(std::size_t index) const;
    MenuItem* find(int id);
    const MenuItem* find(int id) const;
    // The chain of menus from this one down to the one holding id (empty when absent).
    std::vector<Menu*> path_to(int id);

private:
    std::vector<MenuItem> m_items;
};

// Shows a popup menu at a screen point and tracks it until the user chooses or
// dismisses it. The owner gets InitMenuPopup, MenuSelect while items are
// highlighted, and the chosen Command (posted). Returns the chosen id, 0 if none.
int track_popup_menu(Menu& menu, Window* owner, Point screen);

} // namespace platform
