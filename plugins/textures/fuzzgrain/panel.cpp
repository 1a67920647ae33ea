// The fuzzgrain and perturbation panels. Spinner drags and colour changes
// are undo steps named "Param Change".
#include <cmath>

#include "fuzzgrain.h"
#include "qvsdk/hold.h"
#include "resources.h"

namespace fuzzgrain {
namespace {

struct SpinBinding {
    int spin, edit;
    DWORD id;
    bool inverted;  // the panel shows 1 - value
    float lo, hi, step;
};

const SpinBinding kSpins[] = {
    {IDC_SIZE_SPIN, IDC_SIZE_EDIT, PB_SIZE, false, 0.001f, 10000.0f, 0.1f},
    {IDC_PHASE_SPIN, IDC_PHASE_EDIT, PB_PHASE, false, -1000.0f, 1000.0f, 0.1f},
    {IDC_LEVELS_SPIN, IDC_LEVELS_EDIT, PB_LEVELS, false, 1.0f, 10.0f, 0.1f},
    {IDC_HICLAMP_SPIN, IDC_HICLAMP_EDIT, PB_LOW_THRESH, true, 0.0f, 1.0f, 0.005f},
    {IDC_LOWCLAMP_SPIN, IDC_LOWCLAMP_EDIT, PB_HIGH_THRESH, true, 0.0f, 1.0f, 0.005f},
    {IDC_DENSITY_SPIN, IDC_DENSITY_EDIT, PB_DENSITY, false, 0.0f, 100.0f, 0.1f},
};

const char* const kParamChange = "Param Change";

// One static page and one perturbation map serve every instance, so only one panel of each is open
// at a time.
HWND g_page = nullptr;
IParamMap* g_perturb_map = nullptr;

// Reads back the texture pointer that init stored in the page's user data.
FuzzGrain* texture_of(HWND page) { return reinterpret_cast<FuzzGrain*>(GetWindowLongPtr(page, GWLP_USERDATA)); }

TimeValue now() { return GetCOREInterface()->GetTime(); }

// Copies block values into the controls without notifying. For each of the six slots, the checkbox
// follows that slot's flag bit, and the map button shows the map's name, "Map" when the name is
// empty, or "None" when there is no map.
void load_controls(HWND page, FuzzGrain* tex) {
    IParamBlock* pb = tex->block();
    if (!pb) return;
    Interval iv = FOREVER;
    for (const SpinBinding& b : kSpins) {
        float v = 0;
        pb->GetValue(b.id, now(), v, iv);
        if (ISpinnerControl* s = GetISpinner(GetDlgItem(page, b.spin))) {
            s->SetValue(b.inverted ? 1.0f - v : v, FALSE);
            ReleaseISpinner(s);
        }
    }
    for (int i = 0; i < 2; ++i) {
        Color c;
        pb->GetValue(i == 0 ? PB_COLOR1 : PB_COLOR2, now(), c, iv);
        // The swatch is set up with the block colour and released at once.
        if (IColorSwatch* s = GetIColorSwatch(GetDlgItem(page, IDC_COLOR1 + i), c, i == 0 ? "High Color" : "Low Color"))
            ReleaseIColorSwatch(s);
    }
    int flags = 0;
    pb->GetValue(PB_FLAGS, now(), flags, iv);
    for (int slot = 0; slot < 6; ++slot) {
        SetCheckBox(page, IDC_ON0 + slot, (flags & kSlotBits[slot]) != 0);
        Texmap* m = tex->GetSubTexmap(slot);
        SetWindowText(GetDlgItem(page, IDC_MAP0 + slot), m ? (m->GetName().empty() ? "Map" : m->GetName().c_str()) : "None");
    }
    SetCheckBox(page, IDC_NOISE, tex->noise_type() != NOISE_TURBULANCE);
    SetCheckBox(page, IDC_TURBULANCE, tex->noise_type() == NOISE_TURBULANCE);
}

void init(HWND page, FuzzGrain* tex) {
    // The pointer is stored before load_controls, so texture_of works for every later message.
    SetWindowLongPtr(page, GWLP_USERDATA, LPARAM(tex));
    for (const SpinBinding& b : kSpins)
        if (ISpinnerControl* s = SetupFloatSpinner(page, b.spin, b.edit, b.lo, b.hi, 0.0f, b.step)) ReleaseISpinner(s);
    load_controls(page, tex);
}

// Runs a change inside a hold: the open one (a drag) or one of its own.
template <class F> void held(F&& change) {
    // If a hold is already open, as during a spinner drag begun at button-down, the change joins
    // it and the drag's end closes it. Otherwise the change gets its own hold, accepted under
    // "Param Change".
    const bool own = !theHold.Holding();
    if (own) theHold.Begin();
    change();
    if (own) theHold.Accept(kParamChange);
}

// Inverted rows are flipped back before writing at the current time. Views are redrawn even when
// no binding matches the id.
void on_spinner(HWND page, FuzzGrain* tex, int id) {
    for (const SpinBinding& b : kSpins) {
        if (b.spin != id) continue;
        const float shown = GetDlgItem(page, id)->value;
        held([&] { tex->block()->SetValue(b.id, now(), b.inverted ? 1.0f - shown : shown); });
    }
    GetCOREInterface()->RedrawViews(now());
}

// A swap writes both colours in one undo step. A slot checkbox sets or clears its slot's bit from
// the box's new state. The noise buttons go through set_noise_type. Reloading the controls
// afterwards makes the panel show what the block now holds.
void on_command(HWND page, FuzzGrain* tex, int id) {
    IParamBlock* pb = tex->block();
    if (id == IDC_SWAP) {
        Interval iv = FOREVER;
        Color a, b;
        pb->GetValue(PB_COLOR1, now(), a, iv);
        pb->GetValue(PB_COLOR2, now(), b, iv);
        held([&] {
            pb->SetValue(PB_COLOR1, now(), b);
            pb->SetValue(PB_COLOR2, now(), a);
        });
    } else if (id >= IDC_ON0 && id <= IDC_ON5) {
        Interval iv = FOREVER;
        int flags = 0;
        pb->GetValue(PB_FLAGS, now(), flags, iv);
        const int bit = kSlotBits[id - IDC_ON0];
        flags = GetCheckBox(page, id) ? flags | bit : flags & ~bit;
        held([&] { pb->SetValue(PB_FLAGS, now(), flags); });
    } else if (id == IDC_NOISE || id == IDC_TURBULANCE) {
        tex->set_noise_type(id == IDC_NOISE ? NOISE_PLAIN : NOISE_TURBULANCE);
    }
    load_controls(page, tex);
    GetCOREInterface()->RedrawViews(now());
}

INT_PTR texture_proc(HWND page, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_INITDIALOG) {
        // lParam carries the texture pointer passed to AddRollupPage.
        init(page, reinterpret_cast<FuzzGrain*>(l));
        return 1;
    }
    FuzzGrain* tex = texture_of(page);
    // Messages before init, or for a texture without a block, are left unhandled.
    if (!tex || !tex->block()) return 0;
    switch (msg) {
    // A drag opens one hold at button-down so that all its changes form one undo step. Button-up
    // accepts it when HIWORD is nonzero and otherwise cancels it, undoing the drag.
    case CC_SPINNER_BUTTONDOWN: theHold.Begin(); return 1;
    case CC_SPINNER_CHANGE: on_spinner(page, tex, LOWORD(w)); return 1;
    case CC_SPINNER_BUTTONUP:
        HIWORD(w) ? theHold.Accept(kParamChange) : theHold.Cancel();
        return 1;
    case WM_CUSTEDIT_ENTER: theHold.Accept(kParamChange); return 1;
    case CC_COLOR_CHANGE: {
        const int id = LOWORD(w);
        const Color c = GetDlgItem(page, id)->color;
        held([&] { tex->block()->SetValue(id == IDC_COLOR1 ? PB_COLOR1 : PB_COLOR2, now(), c); });
        return 1;
    }
    case WM_COMMAND: on_command(page, tex, LOWORD(w)); return 1;
    default: return 0;
    }
}

}  // namespace

void FuzzGrain::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    if (m_xyz) m_xyz->BeginEditParams(ip, flags, prev);
    // The page is added only when none is open, between the coordinate, perturbation and output
    // panels.
    if (!g_page) g_page = ip->AddRollupPage(frame::instance(), &kTexturePanel, texture_proc, "fuzzgrain Parameters", LPARAM(this), 0);
    if (m_perturb) m_perturb->BeginEditParams(ip, flags, prev);
    if (m_out) m_out->BeginEditParams(ip, flags, prev);
}

void FuzzGrain::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    if (m_xyz) m_xyz->EndEditParams(ip, flags, next);
    if (g_page) ip->DeleteRollupPage(g_page);
    // The pointer is cleared so the next BeginEditParams adds a fresh page.
    g_page = nullptr;
    if (m_perturb) m_perturb->EndEditParams(ip, flags, next);
    if (m_out) m_out->EndEditParams(ip, flags, next);
}

void Perturb::BeginEditParams(Interface* ip, ULONG, Animatable*) {
    // An open map is pointed at this block instead of building a second one; otherwise a 12-entry
    // map is created.
    if (g_perturb_map) {
        g_perturb_map->SetParamBlock(m_pblock);
        return;
    }
    g_perturb_map = CreateCPParamMap(kPerturbUI, 12, m_pblock, ip, frame::instance(), &kPerturbPanel,
                                     "Perturbation Parameters", 0);
}

void Perturb::EndEditParams(Interface*, ULONG, Animatable*) {
    if (g_perturb_map) DestroyCPParamMap(g_perturb_map);
    g_perturb_map = nullptr;
}

// Ids outside the track tables, 13 for the texture and 12 for the perturbation, give an empty
// name.
std::string FuzzGrain::GetParameterName(int id) { return id >= 0 && id < 13 ? kTextureTracks[id] : ""; }
std::string Perturb::GetParameterName(int id) { return id >= 0 && id < 12 ? kPerturbTracks[id] : ""; }

}  // namespace fuzzgrain
