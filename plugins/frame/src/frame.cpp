/*
 * Keeps the module's instance handle and sets up the custom controls (and, on request, the common
 * controls) only on the first library entry. EditPanels shows one parameter map and one about page
 * for a class, and rebinds the existing map when editing moves from one object to another.
 * about_proc is the about page's procedure.
 */
#include "frame/frame.h"

namespace frame {
namespace {
HINSTANCE g_instance = nullptr;
bool g_controls_ready = false;
}  // namespace

HINSTANCE instance() { return g_instance; }

int library_entry(HINSTANCE inst, CommonControls common) {
    g_instance = inst;
    // Later entries still update the instance handle but do not set up the controls again.
    if (!g_controls_ready) {
        g_controls_ready = true;
        InitCustomControls(inst);
        if (common == CommonControls::Yes) InitCommonControls();
    }
    return 1;
}

void EditPanels::begin(Interface* ip, IParamBlock* pb) {
    if (m_map) {
        // Going from one object of the class to another.
        m_map->SetParamBlock(pb);
        return;
    }
    const Params& p = *m_layout.params;
    m_map = CreateCPParamMap(p.ui(), p.ui_count(), pb, ip, instance(), p.dialog(), "Parameters", 0);
    m_about = ip->AddRollupPage(instance(), m_layout.about, about_proc, "About", 0, m_layout.about_flags);
}

void EditPanels::end(Interface* ip) {
    // Safe to call when begin never ran, because both handles are checked and then cleared.
    if (m_map) DestroyCPParamMap(m_map);
    m_map = nullptr;
    if (m_about) ip->DeleteRollupPage(m_about);
    m_about = nullptr;
}

INT_PTR about_proc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG || msg == WM_COMMAND || msg == WM_DESTROY ? 1 : 0;
}

}  // namespace frame
