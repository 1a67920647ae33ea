/*
 * CoreInterface is a host-side Interface that models the UI in memory. Rollup pages become Window
 * trees owned by m_pages, and an HWND is a raw pointer to one of those windows. A dialog is
 * answered from the m_answers queue first, then by an optional presenter, and otherwise by a
 * cancelling default; every dialog is logged in m_dialogs. Pick mode holds one callback and tells
 * it when the mode is entered or left. host_core returns the installed core or a static fallback.
 */
#include "qvsdk/interface.h"

#include <algorithm>

#include "qvsdk/host/core.h"
#include "qvsdk/node.h"

Interface::~Interface() = default;

CoreInterface::~CoreInterface() = default;

HWND CoreInterface::AddRollupPage(HINSTANCE, const DialogTemplate* dlg, DlgProc proc, const char* title, LPARAM param,
                                  DWORD flags) {
    auto page = std::make_unique<Window>();
    page->proc = proc;
    page->title = title ? title : "";
    page->flags = flags;
    if (dlg) {
        page->template_name = dlg->name ? dlg->name : "";
        for (int i = 0; i < dlg->count; ++i) {
            auto c = std::make_unique<Window>();
            c->id = dlg->items[i].id;
            c->kind = dlg->items[i].kind;
            c->text = dlg->items[i].text ? dlg->items[i].text : "";
            c->parent = page.get();
            page->children.push_back(std::move(c));
        }
    }
    // The handle is taken before the move, and it stays valid because the unique_ptr keeps the
    // same object.
    HWND h = page.get();
    m_pages.push_back(std::move(page));
    // WM_INITDIALOG is sent after the page is stored, so the procedure can already find it.
    SendMessage(h, WM_INITDIALOG, 0, param);
    return h;
}

void CoreInterface::DeleteRollupPage(HWND page) {
    auto same = [&](const auto& p) { return p.get() == page; };
    // A handle that is not a known page is ignored, and no message is sent.
    if (std::find_if(m_pages.begin(), m_pages.end(), same) == m_pages.end()) return;
    SendMessage(page, WM_DESTROY, 0, 0);
    // The page's procedure may have changed the list.
    auto it = std::find_if(m_pages.begin(), m_pages.end(), same);
    if (it != m_pages.end()) m_pages.erase(it);
}

Interval CoreInterface::GetAnimRange() { return Interval(GetAnimStart(), GetAnimEnd()); }

void CoreInterface::SetAnimRange(Interval range) { ::SetAnimRange(range.Start(), range.End()); }

// The time is ignored; this only counts redraws and calls the hook.
void CoreInterface::RedrawViews(TimeValue) {
    ++m_redraws;
    if (m_redraw_hook) m_redraw_hook();
}

void CoreInterface::SetPickMode(PickModeCallback* mode) {
    // Setting the same mode again does nothing; otherwise the old mode exits before the new one
    // enters.
    if (m_pick == mode) return;
    ClearPickMode();
    m_pick = mode;
    if (m_pick) m_pick->EnterMode();
}

void CoreInterface::ClearPickMode() {
    PickModeCallback* old = m_pick;
    // m_pick is cleared before ExitMode, so calls made from inside ExitMode see no active mode.
    m_pick = nullptr;
    if (old) old->ExitMode();
}

HWND CoreInterface::find_page(const std::string& title) const {
    for (const auto& p : m_pages)
        if (p->title == title) return p.get();
    return nullptr;
}

bool CoreInterface::pick(INode* node) {
    if (!m_pick || !node) return false;
    // A node the filter rejects returns false; the mode ends only when Pick returns true.
    if (PickNodeCallback* f = m_pick->GetFilter(); f && !f->Filter(node)) return false;
    if (m_pick->Pick(node)) ClearPickMode();
    return true;
}

void CoreInterface::delete_all_pages() {
    while (!m_pages.empty()) DeleteRollupPage(m_pages.back().get());
}

// Answers are consumed in queue order, and a mismatched answer is still consumed and logged as
// cancelled, so one stale answer does not block the next.
bool CoreInterface::take_answer(const std::string& kind, DialogAnswer& out) {
    if (m_answers.empty()) return false;
    DialogAnswer a = std::move(m_answers.front());
    m_answers.pop_front();
    if (a.kind == kind) {
        out = std::move(a);
        return true;
    }
    m_dialogs.push_back({kind, "queued answer \"" + a.kind + "\" does not fit; cancelled", ""});
    return false;
}

namespace {

// The answer for a box of this type: the queued word when the box offers
// it, else the box's cancelling button.
int box_answer(DWORD type, const std::string& word) {
    // The low four bits give the button set; for example, MB_YESNO with "cancel" has no cancel
    // button and falls back to IDNO.
    const DWORD kind = type & 0xF;
    const int fallback = kind == MB_OK ? IDOK : kind == MB_YESNO ? IDNO : IDCANCEL;
    const bool has_cancel = kind == MB_OKCANCEL || kind == MB_YESNOCANCEL || kind == MB_RETRYCANCEL;
    const bool has_ok = kind == MB_OK || kind == MB_OKCANCEL;
    const bool has_yes = kind == MB_YESNO || kind == MB_YESNOCANCEL;
    if (word == "ok" && has_ok) return IDOK;
    if (word == "cancel" && has_cancel) return IDCANCEL;
    if (word == "yes" && has_yes) return IDYES;
    if (word == "no" && has_yes) return IDNO;
    if (word == "retry" && kind == MB_RETRYCANCEL) return IDRETRY;
    return fallback;
}

// Any id not listed is logged as "cancel".
const char* answer_word(int id) {
    switch (id) {
    case IDOK: return "ok";
    case IDYES: return "yes";
    case IDNO: return "no";
    case IDRETRY: return "retry";
    default: return "cancel";
    }
}

}  // namespace

int CoreInterface::MessageBox(const char* text, const char* caption, DWORD type) {
    const std::string t = text ? text : "", c = caption ? caption : "";
    DialogAnswer a;
    int id;
    if (take_answer("box", a)) id = box_answer(type, a.words.empty() ? "" : a.words[0]);
    else if (m_presenter) id = m_presenter->box(t, c, type);
    else id = box_answer(type, "");
    m_dialogs.push_back({"box", c + ": " + t, answer_word(id)});
    return id;
}

BOOL CoreInterface::DoHitByNameDialog(const char* title, std::vector<INode*>& nodes) {
    nodes.clear();
    DialogAnswer a;
    const bool got = take_answer("pick", a);
    std::string reply;
    for (const std::string& name : a.words)
        if (INode* n = GetINodeByName(name.c_str()); n && std::find(nodes.begin(), nodes.end(), n) == nodes.end()) {
            nodes.push_back(n);
            reply += (reply.empty() ? "" : " ") + name;
        }
    m_dialogs.push_back({"pick", title ? title : "", got ? reply : "cancel"});
    return got ? TRUE : FALSE;
}

BOOL CoreInterface::file_dialog(const char* kind, const char* title, const char* filter, std::string& path) {
    const std::string t = title ? title : "", f = filter ? filter : "";
    DialogAnswer a;
    bool got;
    if (take_answer("file", a)) {
        // A missing word, or "none", counts as cancel, and path is left unchanged.
        got = !a.words.empty() && a.words[0] != "none";
        if (got) path = a.words[0];
    } else if (m_presenter) {
        got = std::string(kind) == "open" ? m_presenter->open_file(t, f, path) : m_presenter->save_file(t, f, path);
    } else {
        got = false;
    }
    m_dialogs.push_back({kind, t, got ? path : "cancel"});
    return got ? TRUE : FALSE;
}

BOOL CoreInterface::GetOpenFileName(const char* title, const char* filter, std::string& path) {
    return file_dialog("open", title, filter, path);
}

BOOL CoreInterface::GetSaveFileName(const char* title, const char* filter, std::string& path) {
    return file_dialog("save", title, filter, path);
}

namespace {
int g_custom_inits = 0;
int g_common_inits = 0;
CoreInterface* g_installed = nullptr;
}  // namespace

void install_core_interface(CoreInterface* core) { g_installed = core; }

CoreInterface* host_core() {
    static CoreInterface fallback;
    // With nothing installed, or after installing null, the static fallback is used.
    return g_installed ? g_installed : &fallback;
}

Interface* GetCOREInterface() { return host_core(); }

// These only count calls.
void InitCustomControls(HINSTANCE) { ++g_custom_inits; }
void InitCommonControls() { ++g_common_inits; }
int custom_controls_inits() { return g_custom_inits; }
int common_controls_inits() { return g_common_inits; }
