// Parameter maps: a page whose controls mirror block parameters, written
// back through the parameter's dimension at the interface's time.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "qvsdk/interface.h"
#include "qvsdk/panels.h"

namespace {

// Binds an array of UI descriptors to one page: attach stores the map in the page's user data so
// parammap_proc can route messages, Invalidate pushes block values into controls, and on_message
// writes control changes back into the block.
class ParamMap : public IParamMap {
public:
    ParamMap(const ParamUIDesc* desc, int count, IParamArray* pb, Interface* ip)
        : m_desc(desc), m_count(count), m_pb(pb), m_ip(ip) {}
    // The user data is cleared before the page is deleted, so later messages to the page find no
    // map.
    ~ParamMap() override {
        if (m_page) {
            SetWindowLongPtr(m_page, GWLP_USERDATA, 0);
            m_ip->DeleteRollupPage(m_page);
        }
    }
    void attach(HWND page) {
        m_page = page;
        // The order is user data, then control limits and steps, then values loaded into the
        // configured controls.
        SetWindowLongPtr(page, GWLP_USERDATA, LPARAM(this));
        setup();
        Invalidate();
    }
    // Switching blocks reloads every control from the new block.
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
    // Without an array, or when it yields no block, load and store do nothing.
    IParamBlock* block() { return m_pb ? m_pb->GetParamBlock() : nullptr; }
    TimeValue now() { return m_ip->GetTime(); }
    void setup();
    void load(const ParamUIDesc& d);
    void store_spinner(const ParamUIDesc& d);
    void store_control(const ParamUIDesc& d, int clicked);
    HWND first_control(const ParamUIDesc& d);

    const ParamUIDesc* m_desc;
    int m_count;
    IParamArray* m_pb;
    Interface* m_ip;
    HWND m_page = nullptr;
};

bool is_int_type(EditSpinnerType t) { return t == EDITTYPE_INT || t == EDITTYPE_POS_INT; }

// Splits on newlines, and a trailing newline adds no empty item: "a\nb\n" gives {"a","b"},
// "a\n\nb" gives {"a","","b"}, and empty text gives none.
std::vector<std::string> split_items(const std::string& text) {
    std::vector<std::string> items;
    size_t from = 0;
    for (size_t nl; !text.empty() && (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        items.push_back(text.substr(from, nl - from));
    if (from < text.size()) items.push_back(text.substr(from));
    return items;
}

void ParamMap::setup() {
    for (int i = 0; i < m_count; ++i) {
        const ParamUIDesc& d = m_desc[i];
        if (d.ctrl == TYPE_DROPDOWN && !d.ctrlIDs.empty())
            if (HWND c = GetDlgItem(m_page, d.ctrlIDs[0])) c->items = split_items(c->text);
        if (d.ctrl != TYPE_SPINNER) continue;
        HWND s = GetDlgItem(m_page, d.spinID);
        if (!s) continue;
        s->is_int = is_int_type(d.spinType);
        s->low = d.low;
        s->high = d.high;
        // A non-positive or NaN scale selects auto stepping from the control's current value.
        s->auto_step = !(d.scale > 0);
        s->scale = s->auto_step ? auto_spinner_step(s->value, s->is_int) : d.scale;
    }
}

HWND ParamMap::first_control(const ParamUIDesc& d) {
    return d.ctrlIDs.empty() ? nullptr : GetDlgItem(m_page, d.ctrlIDs[0]);
}

void ParamMap::load(const ParamUIDesc& d) {
    IParamBlock* pb = block();
    if (!pb) return;
    Interval iv = FOREVER;
    if (d.ctrl == TYPE_SPINNER) {
        float v = 0;
        // The block value is shown through the dimension's Convert, and store_spinner maps it back
        // with UnConvert.
        if (HWND s = GetDlgItem(m_page, d.spinID); s && pb->GetValue(d.param(), now(), v, iv)) {
            ISpinnerControl spin(s);
            spin.SetValue(d.dim->Convert(v), FALSE);
        }
        return;
    }
    if (d.ctrl == TYPE_COLORSWATCH) {
        Color c;
        if (HWND w = first_control(d); w && pb->GetValue(d.param(), now(), c, iv)) w->color = c;
        return;
    }
    int v = 0;
    // All remaining control kinds read the parameter as an int.
    if (!pb->GetValue(d.param(), now(), v, iv)) return;
    if (d.ctrl == TYPE_DROPDOWN) {
        if (HWND w = first_control(d)) w->value = float(v);
        return;
    }
    for (size_t k = 0; k < d.ctrlIDs.size(); ++k)
        if (HWND c = GetDlgItem(m_page, d.ctrlIDs[k]))
            c->checked = d.ctrl == TYPE_RADIO ? v == int(k) : v != 0;
}

void ParamMap::store_spinner(const ParamUIDesc& d) {
    HWND s = GetDlgItem(m_page, d.spinID);
    IParamBlock* pb = block();
    if (!s || !pb) return;
    // Values are stored at the interface's current time, so an animated parameter gets a key at
    // that time.
    pb->SetValue(d.param(), now(), d.dim->UnConvert(s->value));
    if (s->auto_step) s->scale = auto_spinner_step(s->value, s->is_int);
}

void ParamMap::store_control(const ParamUIDesc& d, int clicked) {
    IParamBlock* pb = block();
    if (!pb) return;
    for (size_t k = 0; k < d.ctrlIDs.size(); ++k) {
        // Only the control whose id matches the click is written; a radio writes its position in
        // ctrlIDs, so clicking the third id stores 2.
        if (d.ctrlIDs[k] != clicked) continue;
        HWND c = GetDlgItem(m_page, clicked);
        if (d.ctrl == TYPE_COLORSWATCH) pb->SetValue(d.param(), now(), c ? c->color : Color());
        else if (d.ctrl == TYPE_DROPDOWN) pb->SetValue(d.param(), now(), c ? int(c->value) : 0);
        else pb->SetValue(d.param(), now(), d.ctrl == TYPE_RADIO ? int(k) : int(GetCheckBox(m_page, clicked)));
    }
}

void ParamMap::on_message(UINT msg, WPARAM w) {
    for (int i = 0; i < m_count; ++i) {
        const ParamUIDesc& d = m_desc[i];
        if (msg == CC_SPINNER_CHANGE && d.ctrl == TYPE_SPINNER && d.spinID == LOWORD(w)) store_spinner(d);
        // WM_COMMAND is offered to every button-like descriptor, and store_control filters by
        // control id.
        const bool button = msg == WM_COMMAND && d.ctrl != TYPE_SPINNER && d.ctrl != TYPE_COLORSWATCH;
        if (button || (msg == CC_COLOR_CHANGE && d.ctrl == TYPE_COLORSWATCH)) store_control(d, LOWORD(w));
    }
    // Views are redrawn after any message of these kinds, even if no descriptor matched it.
    if (msg == CC_SPINNER_CHANGE || msg == WM_COMMAND || msg == CC_COLOR_CHANGE) m_ip->RedrawViews(now());
}

INT_PTR parammap_proc(HWND page, UINT msg, WPARAM w, LPARAM) {
    // Messages that arrive before attach or after destruction find no map and are ignored.
    if (auto* map = reinterpret_cast<ParamMap*>(GetWindowLongPtr(page, GWLP_USERDATA))) map->on_message(msg, w);
    // WM_INITDIALOG returns 1 and every other message 0.
    return msg == WM_INITDIALOG ? 1 : 0;
}

}  // namespace

IParamMap* CreateCPParamMap(const ParamUIDesc* desc, int count, IParamArray* pb, Interface* ip, HINSTANCE inst,
                            const DialogTemplate* dlg, const char* title, DWORD flags) {
    // A null interface or failed allocation returns nullptr before any page is added.
    if (!ip) return nullptr;
    auto* map = new (std::nothrow) ParamMap(desc, count, pb, ip);
    if (!map) return nullptr;
    // The page is added first and then attached, which sets up its controls and loads the current
    // values.
    map->attach(ip->AddRollupPage(inst, dlg, parammap_proc, title, 0, flags));
    return map;
}

// Deleting the map also removes its page from the interface.
void DestroyCPParamMap(IParamMap* map) { delete map; }
