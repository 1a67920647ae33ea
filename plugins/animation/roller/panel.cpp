// The "Roller Parameters" panel and the path pick mode.
#include "qvsdk/hold.h"
#include "roller.h"

namespace roller {
namespace {

// Ids run from 1001 in the order written; kItems uses them and the handlers below switch on them.
enum : int {
    IDC_PATHNAME = 1001, IDC_PICK, IDC_BANK, IDC_BANKAMT_LABEL, IDC_BANKAMT_EDIT, IDC_BANKAMT_SPIN,
    IDC_SMOOTH_LABEL, IDC_SMOOTH_EDIT, IDC_SMOOTH_SPIN, IDC_RADIUS_EDIT, IDC_RADIUS_SPIN, IDC_OFFSET,
};

// Items with id 0 are labels no handler addresses.
const DialogItem kItems[] = {
    {0, DLG_STATIC, "Current Path Object:"},
    {IDC_PATHNAME, DLG_STATIC, "None"},
    {IDC_PICK, DLG_BUTTON, "Pick Path"},
    {IDC_BANK, DLG_CHECKBOX, "Bank"},
    {IDC_BANKAMT_LABEL, DLG_STATIC, "Bank Amount:"},
    {IDC_BANKAMT_EDIT, DLG_EDIT, ""},
    {IDC_BANKAMT_SPIN, DLG_SPINNER, ""},
    {IDC_SMOOTH_LABEL, DLG_STATIC, "Smoothness:"},
    {IDC_SMOOTH_EDIT, DLG_EDIT, ""},
    {IDC_SMOOTH_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Radius:"},
    {IDC_RADIUS_EDIT, DLG_EDIT, ""},
    {IDC_RADIUS_SPIN, DLG_SPINNER, ""},
    {IDC_OFFSET, DLG_CHECKBOX, "add offset radius"},
};
const DialogTemplate kPanel{"IDD_ROLLER", kItems, int(std::size(kItems))};
const DialogItem kAboutItems[] = {{0, DLG_STATIC, "roller V2.0"}, {0, DLG_STATIC, "Roll along Path Controller."}};
const DialogTemplate kAbout{"IDD_ROLLER_ABOUT", kAboutItems, int(std::size(kAboutItems))};

// Shown and stored values: bank amount shows stored * 0.01, smoothness
// stored * 25 (stored = shown * 0.04), radius as stored.
constexpr float kBankShow = 0.01f, kSmoothShow = 25.0f, kSmoothStore = 0.04f;

// State of the one open panel: its page, the About page and the roller it edits;
// panel_path_changed refreshes the label only for that roller.
HWND g_page = nullptr;
HWND g_about = nullptr;
Roller* g_editing = nullptr;

// Shows the path node's name, or "None" when the roller has no path.
void show_path_name(HWND page, Roller* r) {
    SetWindowText(GetDlgItem(page, IDC_PATHNAME), r->path() ? r->path()->GetName() : "None");
}

// Bank amount and smoothness are live only while Bank is checked.
void enable_bank_controls(HWND page, bool on) {
    for (int id : {IDC_BANKAMT_LABEL, IDC_BANKAMT_SPIN, IDC_BANKAMT_EDIT, IDC_SMOOTH_LABEL, IDC_SMOOTH_SPIN, IDC_SMOOTH_EDIT})
        EnableWindow(GetDlgItem(page, id), on);
}

// Stores the roller in the window's user data so proc finds it on later messages; spinners show
// converted values, so stored bank 50 shows 0.5 and stored smoothness 0.04 shows 1.0.
void init(HWND page, Roller* r) {
    SetWindowLongPtr(page, GWLP_USERDATA, LPARAM(r));
    show_path_name(page, r);
    if (ICustButton* b = GetICustButton(GetDlgItem(page, IDC_PICK))) {
        b->SetHighlightColor(0xC0FFC0);
        ReleaseICustButton(b);
    }
    SetCheckBox(page, IDC_BANK, (r->flags() & FLAG_BANK) != 0);
    SetCheckBox(page, IDC_OFFSET, (r->flags() & FLAG_OFFSET) != 0);
    if (auto* s = SetupFloatSpinner(page, IDC_BANKAMT_SPIN, IDC_BANKAMT_EDIT, -10.0f, 10.0f, r->bank_amount() * kBankShow, 0.01f))
        ReleaseISpinner(s);
    if (auto* s = SetupFloatSpinner(page, IDC_SMOOTH_SPIN, IDC_SMOOTH_EDIT, 0.01f, 10.0f, r->smoothness() * kSmoothShow, 0.01f))
        ReleaseISpinner(s);
    if (auto* s = SetupFloatSpinner(page, IDC_RADIUS_SPIN, IDC_RADIUS_EDIT, 0.0f, 100000.0f, r->radius(), 1.0f))
        ReleaseISpinner(s);
    enable_bank_controls(page, (r->flags() & FLAG_BANK) != 0);
}

class PickPath : public PickModeCallback, public PickNodeCallback {
public:
    // Accepts only nodes whose world state at time 0 is a shape object.
    BOOL Filter(INode* node) override {
        Object* obj = node ? node->EvalWorldState(0).obj : nullptr;
        return obj && obj->SuperClassID() == SHAPE_CLASS_ID;
    }
    BOOL Pick(INode* node) override;
    PickNodeCallback* GetFilter() override { return this; }
    // Set by on_command just before the pick mode starts.
    Roller* roller = nullptr;
};

// Undo of a pick: puts the previous path back and refreshes the label.
class PickRestore : public RestoreObj {
public:
    PickRestore(Roller* r, INode* before, INode* after) : m_r(r), m_before(before), m_after(after) {}
    void Restore(int) override { set(m_before); }
    void Redo() override { set(m_after); }
    std::string Description() override { return "Pick Path"; }

private:
    // Swaps the path back, lets changed() empty the caches and notify dependents, then refreshes
    // the label.
    void set(INode* n) {
        m_r->ReplaceReference(REF_PATH, n);
        m_r->changed();
        panel_path_changed(m_r);
    }
    Roller* m_r;
    INode* m_before;
    INode* m_after;
};

// The hold is begun before the cycle check so a refusal can cancel it; the restore record is put
// before the reference changes, so undo returns to the old path.
BOOL PickPath::Pick(INode* node) {
    if (!roller || !node) return FALSE;
    theHold.Begin();
    // A node that already depends on this roller would close a reference cycle if taken as its
    // path.
    if (node->DependsOn(roller)) {
        theHold.Cancel();
        return FALSE;
    }
    theHold.Put(new PickRestore(roller, roller->path(), node));
    roller->ReplaceReference(REF_PATH, node);
    roller->changed();
    theHold.Accept("Pick Path");
    panel_path_changed(roller);
    return TRUE;
}

// One pick mode shared by every panel; EndEditParams leaves it if it is still active.
PickPath g_pick;

// Turns shown values back into stored ones: bank shown 0.5 stores 50, smoothness shown 1.0 stores
// 0.04, radius is stored as shown.
void on_spinner(HWND page, Roller* r, int id) {
    const float shown = GetDlgItem(page, id)->value;
    if (id == IDC_BANKAMT_SPIN) r->set_bank_amount(shown / kBankShow);
    if (id == IDC_SMOOTH_SPIN) r->set_smoothness(shown * kSmoothStore);
    if (id == IDC_RADIUS_SPIN) r->set_radius(shown);
}

void on_command(HWND page, Roller* r, int id, Interface* ip) {
    if (id == IDC_PICK) {
        g_pick.roller = r;
        ip->SetPickMode(&g_pick);
        return;
    }
    if (id == IDC_BANK) {
        r->set_flag(FLAG_BANK, GetCheckBox(page, IDC_BANK));
        enable_bank_controls(page, GetCheckBox(page, IDC_BANK));
    }
    if (id == IDC_OFFSET) r->set_flag(FLAG_OFFSET, GetCheckBox(page, IDC_OFFSET));
}

// WM_INITDIALOG brings the roller in l from AddRollupPage; later messages read it from user data,
// and until then they return 0.
INT_PTR proc(HWND page, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_INITDIALOG) {
        init(page, reinterpret_cast<Roller*>(l));
        return 1;
    }
    auto* r = reinterpret_cast<Roller*>(GetWindowLongPtr(page, GWLP_USERDATA));
    if (!r) return 0;
    Interface* ip = GetCOREInterface();
    switch (msg) {
    case CC_SPINNER_CHANGE: on_spinner(page, r, LOWORD(w)); break;
    case WM_COMMAND: on_command(page, r, LOWORD(w), ip); break;
    default: return 0;
    }
    // Each handled spinner or command message redraws the views at the current time.
    ip->RedrawViews(ip->GetTime());
    return 1;
}

}  // namespace

void panel_path_changed(Roller* r) {
    if (g_page && g_editing == r) show_path_name(g_page, r);
}

// Hierarchy edits get no panels, so g_page and g_editing stay unset for them.
void Roller::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    Control::BeginEditParams(ip, flags, prev);
    if (flags & BEGIN_EDIT_HIERARCHY) return;
    g_editing = this;
    g_page = ip->AddRollupPage(frame::instance(), &kPanel, proc, "Roller Parameters", LPARAM(this), 0);
    g_about = ip->AddRollupPage(frame::instance(), &kAbout, frame::about_proc, "About", 0, 0);
}

// Leaving an active path pick first keeps g_pick from acting on a roller whose panel is gone.
void Roller::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    Control::EndEditParams(ip, flags, next);
    if (ip->GetPickMode() == &g_pick) ip->ClearPickMode();
    if (g_page) ip->DeleteRollupPage(g_page);
    if (g_about) ip->DeleteRollupPage(g_about);
    g_page = g_about = nullptr;
    g_editing = nullptr;
}

}  // namespace roller
