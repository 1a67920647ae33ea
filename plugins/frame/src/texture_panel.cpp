/*
 * Runs the class-wide texture page, bound to whichever texture is being edited: begin creates the
 * page or rebinds it, and proc routes its messages to the handlers. A spinner drag opens a hold at
 * button-down, each change writes inside that hold, and button-up accepts or cancels it. Single
 * edits, colour changes and commands open a hold of their own. After every command the controls
 * are reloaded from the block.
 */
#include "frame/texture_pattern.h"
#include "qvsdk/hold.h"

namespace frame {
namespace {

const char* const kParamChange = "Param Change";

TimeValue now() { return GetCOREInterface()->GetTime(); }

// Runs a change inside a hold: the open one (a drag) or one of its own.
template <class F> void held(F&& change) {
    // A hold of its own is opened only when none is open, so changes during a drag join the drag's
    // single undo step.
    const bool own = !theHold.Holding();
    if (own) theHold.Begin();
    change();
    if (own) theHold.Accept(kParamChange);
}

}  // namespace

void TexturePanel::begin(Interface* ip, PatternTexmap* tex, const Params& params) {
    m_params = &params;
    m_tex = tex;
    if (m_page) {
        // Going from one texture of the class to another.
        load_controls(m_page);
        return;
    }
    // this reaches proc as the WM_INITDIALOG parameter.
    m_page = ip->AddRollupPage(instance(), m_layout.dialog, proc, m_layout.title, LPARAM(this), 0);
}

void TexturePanel::end(Interface* ip) {
    if (m_page) ip->DeleteRollupPage(m_page);
    m_page = nullptr;
    // With m_tex cleared, proc ignores any further messages.
    m_tex = nullptr;
}

void TexturePanel::init(HWND page) {
    // Later messages find the panel through this user data.
    SetWindowLongPtr(page, GWLP_USERDATA, LPARAM(this));
    for (int i = 0; i < m_params->count(); ++i) {
        const ParamDef& r = m_params->row(i);
        if (r.ui != UI_SPINNER) continue;
        // The spinner starts at 0; load_controls then writes the block's value into it.
        if (ISpinnerControl* s = SetupFloatSpinner(page, r.ctrl[1], r.ctrl[0], r.low, r.high, 0.0f, r.step))
            ReleaseISpinner(s);
    }
    load_controls(page);
}

void TexturePanel::load_controls(HWND page) {
    IParamBlock* pb = m_tex->block();
    Interval iv = FOREVER;
    for (int i = 0; i < m_params->count(); ++i) {
        const ParamDef& r = m_params->row(i);
        if (r.ui == UI_SPINNER) {
            float v = 0;
            pb->GetValue(param_index(i), now(), v, iv);
            if (ISpinnerControl* s = GetISpinner(GetDlgItem(page, r.ctrl[1]))) {
                // A one_minus row that stores 0.3 shows 0.7.
                s->SetValue(r.one_minus ? 1.0f - v : v, FALSE);
                ReleaseISpinner(s);
            }
        } else if (r.ui == UI_SWATCH) {
            Color c;
            pb->GetValue(param_index(i), now(), c, iv);
            if (IColorSwatch* s = GetIColorSwatch(GetDlgItem(page, r.ctrl[0]), c, r.label)) ReleaseIColorSwatch(s);
        }
    }
    int flags = 0;
    pb->GetValue(m_tex->layout_flags_id(), now(), flags, iv);
    for (int slot = 0; slot < m_tex->NumSubTexmaps(); ++slot) {
        // Ticked when flags holds the slot's bit. A layout without switch bits gives bit 0, so the
        // box stays unticked.
        if (m_layout.switch_checks) SetCheckBox(page, m_layout.switch_checks[slot], (flags & m_tex->switch_bit(slot)) != 0);
        Texmap* m = m_tex->GetSubTexmap(slot);
        // Shows the map's name, "Map" for an unnamed map, or "None" for an empty slot.
        SetWindowText(GetDlgItem(page, m_layout.map_buttons[slot]),
                      m ? (m->GetName().empty() ? "Map" : m->GetName().c_str()) : "None");
    }
    // Radio k is checked when the pattern type is k + 1, so type 0 leaves every radio unchecked.
    for (int k = 0; k < m_layout.num_types; ++k) SetCheckBox(page, m_layout.type_radios[k], m_tex->pattern_type() == k + 1);
}

void TexturePanel::on_spinner(HWND page, int id) {
    const int i = m_params->row_of_control(id);
    // Ignores controls that do not belong to a spinner row.
    if (i < 0 || m_params->row(i).ui != UI_SPINNER) return;
    const float shown = GetDlgItem(page, id)->value;
    // Undoes the display mapping: shown 0.7 is stored as 0.3.
    const float v = m_params->row(i).one_minus ? 1.0f - shown : shown;
    held([&] { m_tex->block()->SetValue(param_index(i), now(), v); });
    GetCOREInterface()->RedrawViews(now());
}

void TexturePanel::on_color(HWND page, int id) {
    const int i = m_params->row_of_control(id);
    if (i < 0 || m_params->row(i).ui != UI_SWATCH) return;
    const Color c = GetDlgItem(page, id)->color;
    held([&] { m_tex->block()->SetValue(param_index(i), now(), c); });
}

void TexturePanel::on_command(HWND page, int id) {
    IParamBlock* pb = m_tex->block();
    // An id of 0 never swaps, because swap_button 0 means the layout has no swap button.
    if (id == m_layout.swap_button && id != 0) {
        Interval iv = FOREVER;
        Color a, b;
        pb->GetValue(m_layout.color1, now(), a, iv);
        pb->GetValue(m_layout.color2, now(), b, iv);
        held([&] {
            pb->SetValue(m_layout.color1, now(), b);
            pb->SetValue(m_layout.color2, now(), a);
        });
    }
    for (int slot = 0; m_layout.switch_checks && slot < m_tex->NumSubTexmaps(); ++slot) {
        if (m_layout.switch_checks[slot] != id) continue;
        Interval iv = FOREVER;
        int flags = 0;
        pb->GetValue(m_tex->layout_flags_id(), now(), flags, iv);
        const int bit = m_tex->switch_bit(slot);
        // The check box has already toggled, so its state decides whether the bit is set or
        // cleared.
        flags = GetCheckBox(page, id) ? flags | bit : flags & ~bit;
        held([&] { pb->SetValue(m_tex->layout_flags_id(), now(), flags); });
    }
    for (int k = 0; k < m_layout.num_types; ++k)
        if (m_layout.type_radios[k] == id) m_tex->set_pattern_type(k + 1);
    // Reloads the controls after any command, so changes such as swapped colours show on the page.
    load_controls(page);
    GetCOREInterface()->RedrawViews(now());
}

INT_PTR TexturePanel::proc(HWND page, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_INITDIALOG) {
        auto* panel = reinterpret_cast<TexturePanel*>(l);
        panel->init(page);
        return 1;
    }
    auto* panel = reinterpret_cast<TexturePanel*>(GetWindowLongPtr(page, GWLP_USERDATA));
    // Messages that arrive before init or after end are ignored.
    if (!panel || !panel->m_tex || !panel->m_tex->block()) return 0;
    switch (msg) {
    // This hold gathers every change of the drag into one undo step.
    case CC_SPINNER_BUTTONDOWN: theHold.Begin(); return 1;
    case CC_SPINNER_CHANGE: panel->on_spinner(page, LOWORD(w)); return 1;
    case CC_SPINNER_BUTTONUP:
        // A nonzero HIWORD accepts the drag's changes; zero cancels the hold.
        HIWORD(w) ? theHold.Accept(kParamChange) : theHold.Cancel();
        return 1;
    case WM_CUSTEDIT_ENTER: theHold.Accept(kParamChange); return 1;
    case CC_COLOR_CHANGE: panel->on_color(page, LOWORD(w)); return 1;
    case WM_COMMAND: panel->on_command(page, LOWORD(w)); return 1;
    default: return 0;
    }
}

}  // namespace frame
