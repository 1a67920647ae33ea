// Recorded pages and their controls.
#include "qvsdk/panels.h"

#include <algorithm>
#include <cmath>
#include <new>

// Linear search of the page's children; id 0 never matches, so controls without an id cannot be
// looked up.
HWND GetDlgItem(HWND page, int id) {
    if (!page) return nullptr;
    for (auto& c : page->children)
        if (c->id == id && id != 0) return c.get();
    return nullptr;
}

INT_PTR SendMessage(HWND page, UINT msg, WPARAM w, LPARAM l) {
    // Messages go straight to the page procedure; a missing page or procedure yields 0.
    return page && page->proc ? page->proc(page, msg, w, l) : 0;
}

void SetWindowLongPtr(HWND w, int, LPARAM v) {
    if (w) w->user = v;
}

LPARAM GetWindowLongPtr(HWND w, int) { return w ? w->user : 0; }

void SetWindowText(HWND w, const char* text) {
    if (w) w->text = text ? text : "";
}

void EnableWindow(HWND w, BOOL on) {
    if (w) w->enabled = on != 0;
}

void SetCheckBox(HWND page, int id, BOOL on) {
    if (HWND c = GetDlgItem(page, id)) c->checked = on != 0;
}

BOOL GetCheckBox(HWND page, int id) {
    HWND c = GetDlgItem(page, id);
    return c && c->checked;
}

// The limits are stored as given; the current value is clamped only when limitCurrent is set, so a
// value of 12 with limits 0 to 10 becomes 10.
void ISpinnerControl::SetLimits(float lo, float hi, BOOL limitCurrent) {
    m_w->low = lo;
    m_w->high = hi;
    if (limitCurrent) m_w->value = std::clamp(m_w->value, lo, hi);
}

// The step is one hundredth of the value's power of ten: 250 gives 10^(2-2) = 1 and 0.5 gives
// 0.01. Magnitudes from 1e30 up, infinity included, take the fixed 1e28.
float auto_spinner_step(float value, bool is_int) {
    if (is_int) return 1.0f;
    const float mag = std::fabs(value);
    if (!(mag >= 1.0f)) return 0.01f;  // small values, zero and NaN
    if (mag >= 1e30f) return 1e28f;
    return std::pow(10.0f, std::floor(std::log10(mag)) - 2.0f);
}

void ISpinnerControl::SetValue(float v, BOOL) {
    // Integer spinners round the value, and with auto step the scale is recomputed from the stored
    // value.
    m_w->value = m_w->is_int ? std::round(v) : v;
    if (m_w->auto_step) m_w->scale = auto_spinner_step(m_w->value, m_w->is_int);
}

void IColorSwatch::SetColor(const Color& c, BOOL) { m_w->color = c; }

// Each wrapper is heap-allocated and must go back through its matching Release function; a null
// control or failed allocation gives nullptr.
ISpinnerControl* GetISpinner(HWND ctrl) { return ctrl ? new (std::nothrow) ISpinnerControl(ctrl) : nullptr; }
void ReleaseISpinner(ISpinnerControl* s) { delete s; }
ICustButton* GetICustButton(HWND ctrl) { return ctrl ? new (std::nothrow) ICustButton(ctrl) : nullptr; }
void ReleaseICustButton(ICustButton* b) { delete b; }
// The colour and title are written onto the control before wrapping, so they stay even if the
// allocation then fails.
IColorSwatch* GetIColorSwatch(HWND ctrl, const Color& col, const char* name) {
    if (!ctrl) return nullptr;
    ctrl->color = col;
    if (name) ctrl->title = name;
    return new (std::nothrow) IColorSwatch(ctrl);
}
void ReleaseIColorSwatch(IColorSwatch* s) { delete s; }

namespace {
ISpinnerControl* setup_spinner(HWND page, int spinId, float lo, float hi, float val, float scale, bool is_int) {
    ISpinnerControl* s = GetISpinner(GetDlgItem(page, spinId));
    if (!s) return nullptr;
    // is_int is set before SetValue so that integer spinners get a rounded value.
    GetDlgItem(page, spinId)->is_int = is_int;
    s->SetLimits(lo, hi, FALSE);
    s->SetScale(scale);
    s->SetValue(val, FALSE);
    return s;
}
}  // namespace

ISpinnerControl* SetupFloatSpinner(HWND page, int spinId, int, float lo, float hi, float val, float scale) {
    return setup_spinner(page, spinId, lo, hi, val, scale, false);
}

ISpinnerControl* SetupIntSpinner(HWND page, int spinId, int, int lo, int hi, int val) {
    return setup_spinner(page, spinId, float(lo), float(hi), float(val), 1.0f, true);
}

bool panel_set_spinner(HWND page, int spinId, float shown) {
    HWND s = GetDlgItem(page, spinId);
    // Disabled and non-spinner controls refuse; the value is clamped to the control's limits
    // before the messages go out.
    if (!s || s->kind != DLG_SPINNER || !s->enabled) return false;
    ISpinnerControl spin(s);
    spin.SetValue(std::clamp(shown, s->low, s->high), FALSE);
    // A drag: button down, the change, button up with the "accepted" flag.
    SendMessage(page, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(spinId, 0), LPARAM(s));
    SendMessage(page, CC_SPINNER_CHANGE, MAKEWPARAM(spinId, 0), LPARAM(s));
    SendMessage(page, CC_SPINNER_BUTTONUP, MAKEWPARAM(spinId, 1), LPARAM(s));
    return true;
}

bool panel_click(HWND page, int id) {
    HWND c = GetDlgItem(page, id);
    if (!c || !c->enabled) return false;
    // The checkbox flips before the click message, so handlers read the new state.
    if (c->kind == DLG_CHECKBOX) c->checked = !c->checked;
    if (c->kind == DLG_RADIO) {
        // All radio buttons of a page form one group.
        for (auto& o : page->children)
            if (o->kind == DLG_RADIO) o->checked = o.get() == c;
    }
    // The click is sent for every enabled control kind, not only checkboxes and radio buttons.
    SendMessage(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(c));
    return true;
}

bool panel_select(HWND page, int id, int item) {
    HWND c = GetDlgItem(page, id);
    // A disabled or non-dropdown control or an out-of-range item returns false without notifying;
    // the chosen index is stored as a float in value.
    if (!c || c->kind != DLG_DROPDOWN || !c->enabled || item < 0 || size_t(item) >= c->items.size()) return false;
    c->value = float(item);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(c));
    return true;
}

bool panel_set_color(HWND page, int id, const Color& col) {
    HWND c = GetDlgItem(page, id);
    // Unlike spinners, clicks and dropdowns, a colour swatch takes the change whether or not it is
    // enabled.
    if (!c || c->kind != DLG_COLORSWATCH) return false;
    c->color = col;
    SendMessage(page, CC_COLOR_CHANGE, MAKEWPARAM(id, 0), LPARAM(c));
    return true;
}
