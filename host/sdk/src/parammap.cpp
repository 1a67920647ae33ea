// Parameter maps: a page whose controls mirror block parameters, written
// back through the parameter's dimension at the interface's time.
#include <cmath>
#include <new>

#include "qvsdk/interface.h"
#include "qvsdk/panels.h"

namespace {

class ParamMap : public IParamMap {
public:
    ParamMap(const ParamUIDesc* desc, int count, IParamArray* pb, Interface* ip)
        : m_desc(desc), m_count(count), m_pb(pb), m_ip(ip) {}
    ~ParamMap() override {
        if (m_page) {
            SetWindowLongPtr(m_page, GWLP_USERDATA, 0);
            m_ip->DeleteRollupPage(m_page);
        }
    }
    void attach(HWND page) {
        m_page = page;
        SetWindowLongPtr(page, GWLP_USERDATA, LPARAM(this));
        setup();
        Invalidate();
    }
    void SetParamBlock(IParamArray* pb) override {
        m_pb = pb;
        Invalidate();
    }
    IParamArray* GetParamBlock() override { return m_pb; }
    HWND GetHWnd() override { return m_page; }
    void Invalidate() override {
        for (int i = 0; i < m_count; ++i) load(m_desc[i]);
    }
    void on_message(UINT msg, WPARAM w);

private:
    IParamBlock* block() { return m_pb ? m_pb->GetParamBlock() : nullptr; }
    TimeValue now() { return m_ip->GetTime(); }
    void setup();
    void load(const ParamUIDesc& d);
    void store_spinner(const ParamUIDesc& d);
    void store_buttons(const ParamUIDesc& d, int clicked);

    const ParamUIDesc* m_desc;
    int m_count;
    IParamArray* m_pb;
    Interface* m_ip;
    HWND m_page = nullptr;
};

bool is_int_type(EditSpinnerType t) { return t == EDITTYPE_INT || t == EDITTYPE_POS_INT; }

void ParamMap::setup() {
    for (int i = 0; i < m_count; ++i) {
        const ParamUIDesc& d = m_desc[i];
        if (d.ctrl != TYPE_SPINNER) continue;
        HWND s = GetDlgItem(m_page, d.spinID);
        if (!s) continue;
        s->is_int = is_int_type(d.spinType);
        s->low = d.low;
        s->high = d.high;
        // The automatic step: a small share of the range, 1 for counts.
        s->scale = d.scale > 0 ? d.scale : s->is_int ? 1.0f : std::fabs(d.high - d.low) / 1000.0f;
    }
}

void ParamMap::load(const ParamUIDesc& d) {
    IParamBlock* pb = block();
    if (!pb) return;
    Interval iv = FOREVER;
    if (d.ctrl == TYPE_SPINNER) {
        float v = 0;
        if (HWND s = GetDlgItem(m_page, d.spinID); s && pb->GetValue(d.id, now(), v, iv))
            s->value = s->is_int ? std::round(d.dim->Convert(v)) : d.dim->Convert(v);
        return;
    }
    int v = 0;
    if (!pb->GetValue(d.id, now(), v, iv)) return;
    for (size_t k = 0; k < d.ctrlIDs.size(); ++k)
        if (HWND c = GetDlgItem(m_page, d.ctrlIDs[k]))
            c->checked = d.ctrl == TYPE_RADIO ? v == int(k) : v != 0;
}

void ParamMap::store_spinner(const ParamUIDesc& d) {
    HWND s = GetDlgItem(m_page, d.spinID);
    IParamBlock* pb = block();
    if (!s || !pb) return;
    pb->SetValue(d.id, now(), d.dim->UnConvert(s->value));
}

void ParamMap::store_buttons(const ParamUIDesc& d, int clicked) {
    IParamBlock* pb = block();
    if (!pb) return;
    for (size_t k = 0; k < d.ctrlIDs.size(); ++k) {
        if (d.ctrlIDs[k] != clicked) continue;
        const int v = d.ctrl == TYPE_RADIO ? int(k) : GetCheckBox(m_page, clicked);
        pb->SetValue(d.id, now(), v);
    }
}

void ParamMap::on_message(UINT msg, WPARAM w) {
    for (int i = 0; i < m_count; ++i) {
        const ParamUIDesc& d = m_desc[i];
        if (msg == CC_SPINNER_CHANGE && d.ctrl == TYPE_SPINNER && d.spinID == LOWORD(w)) store_spinner(d);
        if (msg == WM_COMMAND && d.ctrl != TYPE_SPINNER) store_buttons(d, LOWORD(w));
    }
    if (msg == CC_SPINNER_CHANGE || msg == WM_COMMAND) m_ip->RedrawViews(now());
}

INT_PTR parammap_proc(HWND page, UINT msg, WPARAM w, LPARAM) {
    if (auto* map = reinterpret_cast<ParamMap*>(GetWindowLongPtr(page, GWLP_USERDATA))) map->on_message(msg, w);
    return msg == WM_INITDIALOG ? 1 : 0;
}

}  // namespace

IParamMap* CreateCPParamMap(const ParamUIDesc* desc, int count, IParamArray* pb, Interface* ip, HINSTANCE inst,
                            const DialogTemplate* dlg, const char* title, DWORD flags) {
    if (!ip) return nullptr;
    auto* map = new (std::nothrow) ParamMap(desc, count, pb, ip);
    if (!map) return nullptr;
    map->attach(ip->AddRollupPage(inst, dlg, parammap_proc, title, 0, flags));
    return map;
}

void DestroyCPParamMap(IParamMap* map) { delete map; }
