/*
 * Builds and drives the window's command panel. rebuild destroys every control, then lays out the
 * class create buttons, the Wire/Smooth radio pair and one group box per open roll-up page,
 * binding each interactive control to its page item in m_bound. refresh copies page values into
 * the bound controls, and handle routes Command messages to on_shade, on_create or the page's
 * panel_click/panel_select. Spinner arrow strips handle their own mouse messages, and every path
 * that changes a page calls refresh and then on_change.
 */
#include "window/command_panel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <platform/controls.h>
#include <platform/painter.h>

#include "qvsdk/classdesc.h"

namespace qvhost {
namespace {

constexpr int kWidth = 300, kRow = 24, kMargin = 8;
// Class buttons take ids kFirstClassId, kFirstClassId + 1 and so on, in directory order; handle
// maps an id back to m_classes by subtracting kFirstClassId.
constexpr int kWireId = 90, kSmoothId = 91, kFirstClassId = 50;

// Integer controls show no decimals and the rest show three, e.g. 1.25 shows as "1" or "1.250".
std::string value_text(const ::Window& c) {
    char b[32];
    std::snprintf(b, sizeof b, c.is_int ? "%.0f" : "%.3f", double(c.value));
    return b;
}

// An arrow strip beside a spinner's edit box: a click steps the value, a
// drag up or down turns it by one step per pixel.
struct SpinState {
    HWND page;
    int id;
    // Pointer y and spinner value at the press; a drag is measured from these, not from the
    // previous move.
    int start_y = 0;
    float start = 0;
    // Set by any move while captured, so the release that ends a drag is not also taken as a
    // click.
    bool dragged = false;
};

// Draws the strip's grey face, a divider at half height, and small three-row triangles near the
// top and bottom edges pointing up and down.
void paint_strip(platform::Window& w) {
    platform::Painter p(w.surface());
    const int wd = w.client_size().width, ht = w.client_size().height;
    p.fill_rect(platform::Rect::from_xywh(0, 0, wd, ht), platform::Color::rgb(200, 200, 200));
    p.draw_rect(platform::Rect::from_xywh(0, 0, wd, ht), platform::Pen{platform::colors::black});
    p.draw_line({0, ht / 2}, {wd, ht / 2}, platform::Pen{platform::colors::black});
    for (int i = 0; i < 3; ++i) {
        p.draw_line({wd / 2 - i, 3 + i}, {wd / 2 + i + 1, 3 + i}, platform::Pen{platform::colors::black});
        p.draw_line({wd / 2 - i, ht - 4 - i}, {wd / 2 + i + 1, ht - 4 - i}, platform::Pen{platform::colors::black});
    }
}

}  // namespace

// Messages sent to the panel window reach handle through the captured this pointer.
CommandPanel::CommandPanel(Host& host, platform::Window* frame, platform::Rect rect) : m_host(host), m_frame(frame) {
    platform::WindowDesc d;
    d.rect = rect;
    d.style = platform::StyleChild;
    d.parent = frame;
    d.background = platform::Color::rgb(212, 208, 200);
    d.handler = [this](platform::Window& w, platform::Message& m) { return handle(w, m); };
    m_panel = platform::create_window(d);
}

namespace {
bool is_radio(const platform::Window* w) {
    const auto* b = dynamic_cast<const platform::Button*>(w);
    return b && b->kind() == platform::ControlKind::RadioButton;
}
}  // namespace

platform::Window* CommandPanel::add(platform::ControlKind kind, int id, const std::string& text, platform::Rect r) {
    // Each run of radio buttons is its own group, so the shading choice and a
    // page's choices do not clear each other.
    const bool starts_group = kind == platform::ControlKind::RadioButton &&
                              (m_controls.empty() || !is_radio(m_controls.back()));
    platform::Window* w = platform::create_control(
        m_panel, platform::ControlDesc{kind, id, text, r, starts_group ? unsigned(platform::StyleGroup) : 0u});
    // Only controls that were created are tracked, so a failed creation returns null and is never
    // destroyed or written to the layout.
    if (w) m_controls.push_back(w);
    return w;
}

// Create buttons go two to a row, in columns at kMargin and kMargin + 142, followed by the shading
// radio pair; y is left below the last row.
void CommandPanel::add_class_buttons(int& y) {
    add(platform::ControlKind::Static, 0, "Create", platform::Rect::from_xywh(kMargin, y, kWidth - 2 * kMargin, 18));
    y += 20;
    m_classes.clear();
    int x = kMargin;
    for (const ClassEntry& e : ClassDirectory::instance().entries()) {
        // Only public classes whose superclass is GEOMOBJECT_CLASS_ID get a button.
        if (!e.desc->IsPublic() || e.desc->SuperClassID() != GEOMOBJECT_CLASS_ID) continue;
        add(platform::ControlKind::Button, kFirstClassId + int(m_classes.size()), e.desc->ClassName(),
            platform::Rect::from_xywh(x, y, 136, 22));
        m_classes.push_back(e.desc->ClassName());
        x = x == kMargin ? kMargin + 142 : kMargin;
        if (x == kMargin) y += 26;
    }
    if (x != kMargin) y += 26;
    add(platform::ControlKind::RadioButton, kWireId, "Wire", platform::Rect::from_xywh(kMargin, y, 80, 20));
    auto* smooth = add(platform::ControlKind::RadioButton, kSmoothId, "Smooth", platform::Rect::from_xywh(kMargin + 90, y, 80, 20));
    // Smooth starts checked, matching ShadeMode's default in Viewport.
    if (auto* b = dynamic_cast<platform::Button*>(smooth)) b->set_checked(true);
    y += 30;
}

// The edit box gets a fresh panel id and is bound so that refresh shows the value. The arrow strip
// is a separate child window whose handler changes the value, and it keeps its drag state in a
// SpinState held by shared_ptr inside the lambda.
void CommandPanel::add_spinner(HWND page, const ::Window& c, int y) {
    platform::Window* edit = add(platform::ControlKind::Edit, m_next_id++, value_text(c),
                                 platform::Rect::from_xywh(kMargin + 110, y, 110, 20));
    m_bound.push_back({edit, page, c.id});
    auto state = std::make_shared<SpinState>(SpinState{page, c.id});
    platform::WindowDesc d;
    d.rect = platform::Rect::from_xywh(kMargin + 222, y, 14, 20);
    d.style = platform::StyleChild;
    d.parent = m_panel;
    d.id = c.id;
    d.handler = [this, state](platform::Window& w, platform::Message& m) -> std::intptr_t {
        const bool mouse = m.kind == platform::MessageKind::LeftDown || m.kind == platform::MessageKind::MouseMove ||
                           m.kind == platform::MessageKind::LeftUp;
        // The page item is looked up on every mouse message rather than kept, because the page may
        // close while the strip still exists; a closed page gives null.
        const ::Window* model = mouse && live(state->page) ? GetDlgItem(state->page, state->id) : nullptr;
        switch (m.kind) {
        case platform::MessageKind::Paint: paint_strip(w); return 0;
        case platform::MessageKind::LeftDown:
            // Capture keeps moves and the release arriving when the pointer leaves the strip; the
            // press then resets the snapshot and the dragged flag.
            platform::set_capture(&w);
            *state = SpinState{state->page, state->id, m.y, model ? model->value : 0.0f, false};
            return 0;
        case platform::MessageKind::MouseMove:
            if (platform::capture() != &w || !model || m.y == state->start_y) return 0;
            state->dragged = true;
            // Moving up raises the value: start + (start_y - y) * scale, e.g. start 10, scale 0.5
            // and 4 pixels up give 12.
            panel_set_spinner(state->page, state->id, state->start + float(state->start_y - m.y) * model->scale);
            break;
        case platform::MessageKind::LeftUp:
            if (platform::capture() == &w) platform::release_capture();
            if (state->dragged || !model) return 0;
            // A click without a drag steps by one scale: the upper half adds and the lower half
            // subtracts.
            panel_set_spinner(state->page, state->id, model->value + (m.y < w.client_size().height / 2 ? 1 : -1) * model->scale);
            break;
        default: return w.default_handler(m);
        }
        // Only a drag move or a click reaches here; every other case has already returned.
        refresh();
        if (on_change) on_change();
        return 0;
    };
    if (platform::Window* strip = platform::create_window(d)) m_controls.push_back(strip);
}

void CommandPanel::add_dropdown(HWND page, const ::Window& c, const platform::Rect& row) {
    // The item is bound only when the control really is a combo box.
    platform::Window* w = add(platform::ControlKind::ComboBox, m_next_id++, "", row);
    auto* list = dynamic_cast<platform::ComboBox*>(w);
    if (!list) return;
    for (const std::string& item : c.items) list->add_item(item);
    m_bound.push_back({w, page, c.id});
}

// The group box's height is known only after its children are laid out, so it is created 8 high
// and resized at the end.
void CommandPanel::add_page(HWND page, int& y) {
    add(platform::ControlKind::GroupBox, 0, page->title, platform::Rect::from_xywh(4, y, kWidth - 8, 8));
    platform::Window* group = m_controls.back();
    const int top = y;
    y += 20;
    for (size_t i = 0; i < page->children.size(); ++i) {
        const auto& c = page->children[i];
        const platform::Rect row = platform::Rect::from_xywh(kMargin, y, kWidth - 2 * kMargin, 20);
        switch (c->kind) {
        // A label takes the left 104 pixels; the row only advances below when no field follows, so
        // a label and its spinner share one row.
        case DLG_STATIC: add(platform::ControlKind::Static, 0, c->text, platform::Rect::from_xywh(kMargin, y + 2, 104, 18)); break;
        case DLG_SPINNER: add_spinner(page, *c, y), y += kRow; break;
        case DLG_EDIT: break;  // shown by its spinner
        case DLG_GROUP: add(platform::ControlKind::Static, 0, c->text, row), y += kRow; break;
        case DLG_DROPDOWN: add_dropdown(page, *c, row), y += kRow; break;
        case DLG_CHECKBOX:
        case DLG_RADIO:
        case DLG_BUTTON:
        case DLG_COLORSWATCH: {
            const auto kind = c->kind == DLG_CHECKBOX ? platform::ControlKind::CheckBox
                            : c->kind == DLG_RADIO    ? platform::ControlKind::RadioButton
                                                      : platform::ControlKind::Button;
            platform::Window* w = add(kind, m_next_id++, c->kind == DLG_COLORSWATCH ? "Color" : c->text, row);
            m_bound.push_back({w, page, c->id});
            y += kRow;
            break;
        }
        }
        // A label not followed by its edit box and spinner keeps its own row.
        const bool field_next = i + 1 < page->children.size() &&
                                (page->children[i + 1]->kind == DLG_EDIT || page->children[i + 1]->kind == DLG_SPINNER);
        if (c->kind == DLG_STATIC && !field_next) y += kRow;
    }
    y += 8;
    // The box spans from top to 8 pixels below the last row; 6 more pixels separate it from the
    // next page.
    if (group) group->move(platform::Rect::from_xywh(4, top, kWidth - 8, y - top));
    y += 6;
}

void CommandPanel::rebuild() {
    // Controls are destroyed in reverse order of creation.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) platform::destroy_window(*it);
    m_controls.clear();
    m_bound.clear();
    int y = kMargin;
    add_class_buttons(y);
    // One block per open page, in the core's page order.
    for (const auto& p : m_host.core().pages()) add_page(p.get(), y);
    refresh();
    m_panel->invalidate();
    // The layout file is rewritten after every rebuild whenever QVHOST_LAYOUT is set.
    write_layout();
}

// Linear search by pointer identity over the core's open pages.
bool CommandPanel::live(HWND page) const {
    for (const auto& p : m_host.core().pages())
        if (p.get() == page) return true;
    return false;
}

void CommandPanel::refresh() {
    for (const Bound& b : m_bound) {
        // Controls whose page closed or whose item is missing keep their last state.
        const ::Window* c = live(b.page) ? GetDlgItem(b.page, b.id) : nullptr;
        if (!c) continue;
        // Spinners show the value as text, dropdowns select the item at the value's integer part,
        // and buttons show the checked flag; every live control follows the item's enabled flag.
        if (c->kind == DLG_SPINNER) b.control->set_text(value_text(*c));
        else if (auto* list = dynamic_cast<platform::ComboBox*>(b.control)) list->set_selection(int(c->value));
        else if (auto* btn = dynamic_cast<platform::Button*>(b.control)) btn->set_checked(c->checked);
        b.control->set_enabled(c->enabled);
    }
}

std::intptr_t CommandPanel::handle(platform::Window& w, platform::Message& m) {
    // Only Command messages are handled here; everything else goes to the default handler.
    if (m.kind != platform::MessageKind::Command) return w.default_handler(m);
    if (m.id == kWireId || m.id == kSmoothId) {
        if (on_shade) on_shade(m.id == kWireId);
        return 0;
    }
    // Ids in [kFirstClassId, kFirstClassId + class count) are create buttons.
    if (m.id >= kFirstClassId && m.id < kFirstClassId + int(m_classes.size())) {
        if (on_create) on_create(m_classes[size_t(m.id - kFirstClassId)]);
        return 0;
    }
    // A spinner's edit box is bound but ignored here, since its value changes through the arrow
    // strip; the first live match ends the search, and an id without one is ignored.
    for (const Bound& b : m_bound)
        if (b.control->id() == m.id && live(b.page) && GetDlgItem(b.page, b.id) && GetDlgItem(b.page, b.id)->kind != DLG_SPINNER) {
            if (auto* list = dynamic_cast<platform::ComboBox*>(b.control)) panel_select(b.page, b.id, list->selection());
            else panel_click(b.page, b.id);
            refresh();
            if (on_change) on_change();
            return 0;
        }
    return 0;
}

// Where each control is, for tests that drive the window with a mouse:
// "ID X Y W H TEXT" in the frame's window coordinates, one control a line.
void CommandPanel::write_layout() const {
    const char* path = std::getenv("QVHOST_LAYOUT");
    if (!path || !*path) return;
    std::ofstream out(path, std::ios::trunc);
    const platform::Point origin = m_frame->client_origin();
    for (const platform::Window* c : m_controls) {
        const platform::Rect r = c->rect();
        // Each position is the control's panel-relative rect shifted by the panel's position and
        // the frame's client origin.
        out << c->id() << " " << origin.x + m_panel->rect().left + r.left << " " << origin.y + m_panel->rect().top + r.top
            << " " << r.right - r.left << " " << r.bottom - r.top << " " << c->text() << "\n";
    }
}

}  // namespace qvhost
