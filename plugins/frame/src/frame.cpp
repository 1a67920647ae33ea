#include "frame/frame.h"

namespace frame {
namespace {
HINSTANCE g_instance = nullptr;
bool g_controls_ready = false;
}  // namespace

HINSTANCE instance() { return g_instance; }

int library_entry(HINSTANCE inst, CommonControls common) {
    g_instance = inst;
    if (!g_controls_ready) {
        g_controls_ready = true;
        InitCustomControls(inst);
        if (common == CommonControls::Yes) InitCommonControls();
    }
    return 1;
}

IParamBlock* make_block(ReferenceMaker* maker, const ParamBlockDescID* desc, int count, DWORD version, int line,
                        const char* source, int which) {
    IParamBlock* pb = CreateParameterBlock(desc, count, version);
    if (pb && maker->MakeRefByID(FOREVER, which, pb) != REF_SUCCEED) {
        pb->DeleteThis();
        pb = nullptr;
    }
    if (!pb || maker->GetReference(which) != pb) assert1(line, source);
    return pb;
}

const char* track_name(const TrackInfo* table, int count, int id) {
    for (int i = 0; i < count; ++i)
        if (int(table[i].id) == id) return table[i].name;
    return "";
}

ParamDimension* track_dim(const TrackInfo* table, int count, int id) {
    for (int i = 0; i < count; ++i)
        if (int(table[i].id) == id) return table[i].dim;
    return defaultDim;
}

void EditPanels::begin(Interface* ip, IParamBlock* pb) {
    if (m_map) {
        // Going from one object of the class to another.
        m_map->SetParamBlock(pb);
        return;
    }
    m_map = CreateCPParamMap(m_layout.desc, m_layout.count, pb, ip, instance(), m_layout.params, "Parameters", 0);
    m_about = ip->AddRollupPage(instance(), m_layout.about, about_proc, "About", 0, m_layout.about_flags);
}

void EditPanels::end(Interface* ip) {
    if (m_map) DestroyCPParamMap(m_map);
    m_map = nullptr;
    if (m_about) ip->DeleteRollupPage(m_about);
    m_about = nullptr;
}

INT_PTR about_proc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG || msg == WM_COMMAND || msg == WM_DESTROY ? 1 : 0;
}

}  // namespace frame
