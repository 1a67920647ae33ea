/*
 * Runs the modeless measuring dialog: open builds the window, fills the unit list from the unit
 * table and measures at once when a polyhedron is selected. One command handler routes the
 * buttons; each action first saves target and unit from the controls with update_data(true), stops
 * when the target is invalid, then measures or scales the selection and writes area, volume and
 * target back with update_data(false). measure converts world measures into the chosen unit, and
 * set_to_target converts the target back into square or cubic metres before asking scale_factor
 * for a uniform factor. Problems appear in warning boxes owned by the dialog while it is open.
 */
#include "dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dialog_layout.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "selection.h"
#include "texts.h"
#include "units.h"

namespace polytally {

namespace {

std::string format_field(float v) {
    char buf[32];
    // E.g. 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%.6g", double(v)); // six digits, as a float holds
    return buf;
}

// The whole text (blanks around allowed) must be one finite number.
bool parse_field(const std::string& text, float& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // strtod consumed nothing, as for an empty box or "abc".
    if (end == s)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Trailing text such as "2x" fails here; "1e39" parses as a double but becomes infinite as a
    // float and is refused.
    if (*end || !std::isfinite(float(v)))
        return false;
    out = float(v);
    return true;
}

} // namespace

bool MeasureDialog::open() {
    // A second open keeps the existing window instead of making another.
    if (is_open())
        return true;
    // The handler captures this, so the MeasureDialog must outlive its window.
    m_dialog = platform::create_dialog(nullptr, measure_dialog_template(),
                                       [this](platform::Dialog&, platform::Message& m) -> std::intptr_t {
        if (m.kind != platform::MessageKind::Command)
            return 0;
        switch (m.id) {
        case IdFetch: fetch(); return 1;
        case IdSetArea: set_to_target(Target::Area); return 1;
        case IdSetVolume: set_to_target(Target::Volume); return 1;
        // Only a selection change re-measures; other notifications from the combo are swallowed.
        case IdUnits:
            if (m.code == platform::cmd::SelChange)
                unit_changed();
            return 1;
        // The window is destroyed before m_on_closed runs, so the callback sees is_open() false.
        case IdClose:
            close();
            if (m_on_closed)
                m_on_closed();
            return 1;
        default: return 0;
        }
    });
    if (!m_dialog)
        return false;
    auto* list = m_dialog->item_as<platform::ComboBox>(IdUnits);
    for (const Unit& u : units())
        list->add_item(std::string(u.name));
    // fetch saves from the controls first, so they must hold the fields' values; an empty target
    // box would be refused as not a number.
    update_data(false);
    if (measure_selection())
        fetch();
    return true;
}

void MeasureDialog::close() {
    if (is_open())
        platform::destroy_window(m_dialog);
    // Cleared even when the window was already gone, so is_open stays false afterwards.
    m_dialog = nullptr;
}

bool MeasureDialog::is_open() const { return m_dialog && platform::is_window(m_dialog); }

bool MeasureDialog::update_data(bool save) {
    if (!is_open())
        return false;
    auto* list = m_dialog->item_as<platform::ComboBox>(IdUnits);
    if (!save) {
        m_dialog->set_item_text(IdArea, format_field(area));
        m_dialog->set_item_text(IdVolume, format_field(volume));
        m_dialog->set_item_text(IdTarget, format_field(target));
        // A unit not in the list, typed by hand, is shown as the combo's text instead of a
        // selection.
        if (int i = list->find(unit); i >= 0)
            list->set_selection(i);
        else
            list->set_text(unit);
        return true;
    }
    // Parsed into a local so a refused target leaves target and unit unchanged.
    float typed = 0;
    if (!parse_field(m_dialog->item_text(IdTarget), typed)) {
        message(text::kNotANumber);
        return false;
    }
    if (!(typed > 0)) {
        message(text::kTargetNotPositive);
        return false;
    }
    target = typed;
    unit = list->text();
    return true;
}

void MeasureDialog::fetch() {
    if (!update_data(true))
        return;
    measure();
    update_data(false);
}

void MeasureDialog::unit_changed() {
    // When the saved target is refused the unit stays old; the newly chosen unit is read anyway so
    // the display follows the list.
    if (!update_data(true) && is_open())
        unit = m_dialog->item_as<platform::ComboBox>(IdUnits)->text();
    measure();
    update_data(false);
}

void MeasureDialog::set_to_target(Target kind) {
    if (!update_data(true))
        return;
    // A typed unit has no factor, so the target's size is unknown: refuse.
    const Unit* u = find_unit(unit);
    if (!u) {
        message(text::kTypedUnit);
        return;
    }
    // E.g. target 10 with CentiMtrs for area: 10 * 0.0001 = 0.001 square metres.
    double wanted = double(target) * (kind == Target::Area ? u->area_target : u->volume_target);
    // Measured afresh instead of reusing the area and volume fields, which are floats in display
    // units.
    auto sel = measure_selection();
    if (!sel) {
        measure(); // shows the refusal and clears the fields
        return;
    }
    const Measures& m = sel->measures;
    ScaleFactor f = scale_factor(kind, wanted, kind == Target::Area ? m.area : m.volume);
    if (!f.refusal.empty()) {
        message(std::string(f.refusal).c_str());
        return;
    }
    // Flag 1 multiplies the node's scale without moving its translation.
    tsxGNodeScaleUniform(sel->node, float(f.factor), 1);
    tsxGNodeDraw(sel->node);
    // E.g. a measured 4 square metres with a 1 square metre target gives factor 0.5, and the new
    // area of 1 is shown.
    measure();
    update_data(false);
}

// Only the no-selection path writes the controls itself; the other paths leave update_data(false)
// to the caller.
void MeasureDialog::measure() {
    auto sel = measure_selection();
    if (!sel) {
        area = volume = 0;
        message(text::kSelectPolyhedron);
        update_data(false);
        return;
    }
    const Unit* u = find_unit(unit);
    // With a typed unit the warning is shown and the raw world values are kept.
    if (!u) {
        message(text::kTypedUnit);
        area = float(sel->measures.area);
        volume = float(sel->measures.volume);
        return;
    }
    area = float(sel->measures.area * u->area_display);
    volume = float(sel->measures.volume * u->volume_display);
}

// The box is owned by the dialog while it is open, otherwise it has no owner.
void MeasureDialog::message(const char* text) const {
    platform::message_box(is_open() ? m_dialog : nullptr, text, text::kCaption, platform::Buttons::Ok,
                          platform::Icon::Warning);
}

} // namespace polytally
