#include "qvsdk/interface.h"

#include <algorithm>

#include "qvsdk/node.h"

Interface::~Interface() = default;

HWND Interface::AddRollupPage(HINSTANCE, const DialogTemplate* dlg, DlgProc proc, const char* title,
                              LPARAM param, DWORD flags) {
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
    HWND h = page.get();
    m_pages.push_back(std::move(page));
    SendMessage(h, WM_INITDIALOG, 0, param);
    return h;
}

void Interface::DeleteRollupPage(HWND page) {
    auto it = std::find_if(m_pages.begin(), m_pages.end(), [&](const auto& p) { return p.get() == page; });
    if (it == m_pages.end()) return;
    SendMessage(page, WM_DESTROY, 0, 0);
    m_pages.erase(std::find_if(m_pages.begin(), m_pages.end(), [&](const auto& p) { return p.get() == page; }));
}

void Interface::RedrawViews(TimeValue) { ++m_redraws; }

Interval Interface::GetAnimRange() { return Interval(GetAnimStart(), GetAnimEnd()); }

void Interface::SetPickMode(PickModeCallback* mode) {
    if (m_pick == mode) return;
    ClearPickMode();
    m_pick = mode;
    if (m_pick) m_pick->EnterMode();
}

void Interface::ClearPickMode() {
    PickModeCallback* old = m_pick;
    m_pick = nullptr;
    if (old) old->ExitMode();
}

HWND Interface::find_page(const std::string& title) const {
    for (const auto& p : m_pages)
        if (p->title == title) return p.get();
    return nullptr;
}

bool Interface::pick(INode* node) {
    if (!m_pick || !node) return false;
    if (PickNodeCallback* f = m_pick->GetFilter(); f && !f->Filter(node)) return false;
    if (m_pick->Pick(node)) ClearPickMode();
    return true;
}

void Interface::delete_all_pages() {
    while (!m_pages.empty()) DeleteRollupPage(m_pages.back().get());
}

namespace {
int g_custom_inits = 0;
int g_common_inits = 0;
}  // namespace

Interface* GetCOREInterface() {
    static Interface core;
    return &core;
}

void InitCustomControls(HINSTANCE) { ++g_custom_inits; }
void InitCommonControls() { ++g_common_inits; }
int custom_controls_inits() { return g_custom_inits; }
int common_controls_inits() { return g_common_inits; }
