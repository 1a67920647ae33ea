/*
 * Finds a plug-in's open dialog by caption and reads or drives its controls. Fields are matched by
 * child order: a static label counts as the caption of the edit box or combo box right after it.
 * Each simulated click, typing or choice is followed by pump_messages, so the dialog's handlers
 * have run before the call returns. The pairs from dialog_fields and the lookups in type_into and
 * choose_in_list use the same adjacency rule.
 */
#include "dialog_access.h"

#include "platform/controls.h"
#include "platform/queue.h"

namespace tshost {

namespace {

bool is_label(platform::Window* w) { return dynamic_cast<platform::Static*>(w) != nullptr; }
bool is_field(platform::Window* w) {
    return dynamic_cast<platform::Edit*>(w) || dynamic_cast<platform::ComboBox*>(w);
}

// The control that follows the label with that text.
platform::Window* field_after(platform::Dialog* d, const std::string& label) {
    const auto& kids = d->children();
    for (std::size_t i = 0; i + 1 < kids.size(); ++i)
        if (is_label(kids[i]) && kids[i]->text() == label && is_field(kids[i + 1]))
            return kids[i + 1];
    return nullptr;
}

} // namespace

platform::Dialog* find_dialog(const std::string& caption) {
    for (platform::Window* w : platform::top_level_windows())
        if (auto* d = dynamic_cast<platform::Dialog*>(w); d && d->text() == caption && !d->is_destroying())
            return d;
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> dialog_fields(platform::Dialog* d) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!d)
        return out;
    const auto& kids = d->children();
    for (std::size_t i = 0; i + 1 < kids.size(); ++i)
        if (is_label(kids[i]) && is_field(kids[i + 1]))
            out.emplace_back(kids[i]->text(), kids[i + 1]->text());
    return out;
}

bool press_button(platform::Dialog* d, const std::string& label) {
    if (!d)
        return false;
    for (platform::Window* w : d->children())
        if (auto* b = dynamic_cast<platform::Button*>(w); b && b->text() == label && b->is_enabled()) {
            b->user_click();
            pump_messages();
            return true;
        }
    return false;
}

bool type_into(platform::Dialog* d, const std::string& label, const std::string& text) {
    auto* e = d ? dynamic_cast<platform::Edit*>(field_after(d, label)) : nullptr;
    if (!e || e->read_only())
        return false;
    // Selecting everything first makes the typed text replace the old value rather than get
    // inserted into it.
    e->select_all();
    e->user_type(text);
    pump_messages();
    return true;
}

bool choose_in_list(platform::Dialog* d, const std::string& label, const std::string& item) {
    auto* list = d ? dynamic_cast<platform::ComboBox*>(field_after(d, label)) : nullptr;
    if (!list)
        return false;
    if (int i = list->find(item); i >= 0) {
        list->user_select(i);
    } else if (list->editable()) {
        list->set_text("");
        list->user_type(item);
    } else {
        return false;
    }
    pump_messages();
    return true;
}

void pump_messages() {
    platform::Message m;
    while (platform::peek(m, platform::PeekMode::Remove)) {
        // The quit is taken off the queue here, so it is posted again with its code and pumping
        // stops. The main loop then still receives it and ends with that code.
        if (m.kind == platform::MessageKind::Quit) {
            platform::post_quit(m.id);
            return;
        }
        platform::translate(m);
        platform::dispatch(m);
    }
}

} // namespace tshost
