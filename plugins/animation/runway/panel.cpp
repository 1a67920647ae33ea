// The "Parameters" panel of runway and its About page.
#include "qvsdk/interface.h"
#include "runway.h"

namespace runway {
namespace {

// Ids run on from 1001 in this order: Break is 1001, symmetric 1004, the amount spinner 1006 and
// the segments spinner 1008. The tests click these numbers directly.
enum : int {
    IDC_BREAK = 1001, IDC_LIFT, IDC_UNTANGLE, IDC_SYMMETRIC,
    IDC_AMOUNT_EDIT, IDC_AMOUNT_SPIN, IDC_SEGMENTS_EDIT, IDC_SEGMENTS_SPIN,
};

const DialogItem kItems[] = {
    {0, DLG_GROUP, "Creation"},
    {IDC_BREAK, DLG_RADIO, "Break"},
    {IDC_LIFT, DLG_RADIO, "Lift"},
    {IDC_UNTANGLE, DLG_RADIO, "Non-selfintersecting"},
    {IDC_SYMMETRIC, DLG_CHECKBOX, "symmetric"},
    {0, DLG_STATIC, "Amount:"},
    {IDC_AMOUNT_EDIT, DLG_EDIT, ""},
    {IDC_AMOUNT_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Segments:"},
    {IDC_SEGMENTS_EDIT, DLG_EDIT, ""},
    {IDC_SEGMENTS_SPIN, DLG_SPINNER, ""},
};
const DialogTemplate kPanel{"IDD_RUNWAY", kItems, int(std::size(kItems))};
const DialogItem kAboutItems[] = {{0, DLG_STATIC, "runway V2.0"}, {0, DLG_STATIC, "Nov, 4th 1997"}};
const DialogTemplate kAbout{"IDD_RUNWAY_ABOUT", kAboutItems, int(std::size(kAboutItems))};

struct ModeButton {
    int id, mode;
};
// show_mode and on_command both walk this table, so the three radios act as one group: only the
// button whose mode equals the value is checked, and none is when the value matches no entry, such
// as a loaded 3.
constexpr ModeButton kModes[] = {{IDC_BREAK, MODE_BREAK}, {IDC_LIFT, MODE_LIFT}, {IDC_UNTANGLE, MODE_UNTANGLE}};

HWND g_page = nullptr;
HWND g_about = nullptr;

void show_mode(HWND page, int mode) {
    for (const ModeButton& b : kModes) SetCheckBox(page, b.id, b.mode == mode);
}

// Stores r in the page's user data; proc reads it back for every later message and ignores
// messages while it is null.
void init(HWND page, Runway* r) {
    SetWindowLongPtr(page, GWLP_USERDATA, LPARAM(r));
    show_mode(page, r->mode);
    SetCheckBox(page, IDC_SYMMETRIC, r->symmetric != 0);
    // Amount may be negative; the spinner steps by 1 and is released right after setup.
    if (auto* s = SetupFloatSpinner(page, IDC_AMOUNT_SPIN, IDC_AMOUNT_EDIT, -1e30f, 1e30f, r->amount, 1.0f))
        ReleaseISpinner(s);
    // Segments is shown with range 1 to 100, but the spinner and its edit box are disabled, so
    // this page cannot change it.
    if (auto* s = SetupIntSpinner(page, IDC_SEGMENTS_SPIN, IDC_SEGMENTS_EDIT, 1, 100, r->segments)) {
        s->Disable();
        ReleaseISpinner(s);
    }
    EnableWindow(GetDlgItem(page, IDC_SEGMENTS_EDIT), FALSE);
}

void on_command(HWND page, Runway* r, int id) {
    for (const ModeButton& b : kModes)
        if (id == b.id) {
            r->mode = b.mode;
            show_mode(page, b.mode);
        }
    if (id == IDC_SYMMETRIC) r->symmetric = GetCheckBox(page, IDC_SYMMETRIC) ? 1 : 0;
}

// Any spinner change or command counts as handled, even from a control that changes nothing.
// Dependents are notified and the views redrawn at the current time, so ModifyObject runs again
// with the new settings.
INT_PTR proc(HWND page, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_INITDIALOG) {
        init(page, reinterpret_cast<Runway*>(l));
        return 1;
    }
    auto* r = reinterpret_cast<Runway*>(GetWindowLongPtr(page, GWLP_USERDATA));
    if (!r) return 0;
    switch (msg) {
    case CC_SPINNER_CHANGE:
        if (LOWORD(w) == IDC_AMOUNT_SPIN) r->amount = GetDlgItem(page, IDC_AMOUNT_SPIN)->value;
        if (LOWORD(w) == IDC_SEGMENTS_SPIN) r->segments = int(GetDlgItem(page, IDC_SEGMENTS_SPIN)->value);
        break;
    case WM_COMMAND: on_command(page, r, LOWORD(w)); break;
    default: return 0;
    }
    r->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    Interface* ip = GetCOREInterface();
    ip->RedrawViews(ip->GetTime());
    return 1;
}

}  // namespace

void Runway::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    Modifier::BeginEditParams(ip, flags, prev);
    m_editing = true;
    // this reaches proc as the WM_INITDIALOG lParam. g_page and g_about are file-wide, so one
    // runway is edited at a time.
    g_page = ip->AddRollupPage(frame::instance(), &kPanel, proc, "Parameters", LPARAM(this), 0);
    g_about = ip->AddRollupPage(frame::instance(), &kAbout, frame::about_proc, "About", 0, 0);
}

void Runway::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    Modifier::EndEditParams(ip, flags, next);
    m_editing = false;
    if (g_page) ip->DeleteRollupPage(g_page);
    if (g_about) ip->DeleteRollupPage(g_about);
    g_page = g_about = nullptr;
}

}  // namespace runway
