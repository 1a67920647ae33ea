// Host side of the core interface: the roll-up pages, time, pick mode and
// scripted dialog answers that every host shares. A host with a scene
// derives from CoreInterface and installs itself; without one the default
// instance answers (no nodes). Plug-ins never include this header.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvsdk/interface.h"
#include "qvsdk/object.h"

// A queued reply for the next dialog: kind is "box" (word: ok, cancel, yes,
// no, retry), "pick" (node names) or "file" (a path; none cancels).
struct DialogAnswer {
    std::string kind;
    std::vector<std::string> words;
};

// One dialog the host showed, with what it answered.
struct DialogRecord {
    std::string kind;   // "box", "pick", "open", "save"
    std::string text;   // message or title
    std::string reply;  // what was answered
};

// Shows dialogs to a person (a host with windows installs one); consulted
// when no scripted answer is queued.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    // IDOK, IDCANCEL, IDYES, IDNO or IDRETRY.
    virtual int box(const std::string& text, const std::string& caption, DWORD type) = 0;
    // False when cancelled.
    virtual bool open_file(const std::string& title, const std::string& filter, std::string& path) = 0;
    virtual bool save_file(const std::string& title, const std::string& filter, std::string& path) = 0;
};

class CoreInterface : public Interface {
public:
    CoreInterface() = default;
    ~CoreInterface() override;

    HWND AddRollupPage(HINSTANCE inst, const DialogTemplate* dlg, DlgProc proc, const char* title, LPARAM param = 0,
                       DWORD flags = 0) override;
    void DeleteRollupPage(HWND page) override;
    TimeValue GetTime() override { return m_time; }
    void SetTime(TimeValue t) override { m_time = t; }
    Interval GetAnimRange() override;
    void SetAnimRange(Interval range) override;
    void RedrawViews(TimeValue t) override;
    void SetPickMode(PickModeCallback* mode) override;
    void ClearPickMode() override;
    PickModeCallback* GetPickMode() override { return m_pick; }

    // Without a scene: no nodes.
    INode* GetRootNode() override { return nullptr; }
    INode* GetINodeByName(const char*) override { return nullptr; }
    INode* CreateObjectNode(Object*, const char* = nullptr) override { return nullptr; }
    void DeleteNode(INode*, BOOL = TRUE) override {}
    void MakeNameUnique(std::string&) override {}
    void GetModifierNodes(Modifier*, std::vector<INode*>& nodes) override { nodes.clear(); }
    int GetSelNodeCount() override { return 0; }
    INode* GetSelNode(int) override { return nullptr; }
    void SelectNode(INode*, int = 1) override {}
    void DeSelectNode(INode*) override {}
    void ClearNodeSelection(BOOL = TRUE) override {}

    int MessageBox(const char* text, const char* caption, DWORD type = MB_OK) override;
    BOOL DoHitByNameDialog(const char* title, std::vector<INode*>& nodes) override;
    BOOL GetOpenFileName(const char* title, const char* filter, std::string& path) override;
    BOOL GetSaveFileName(const char* title, const char* filter, std::string& path) override;
    ViewExp* GetActiveViewport() override { return m_active ? m_active : &m_view; }
    void ReleaseViewport(ViewExp*) override {}

    // Host side.
    const std::vector<std::unique_ptr<Window>>& pages() const { return m_pages; }
    HWND find_page(const std::string& title) const;
    int redraw_count() const { return m_redraws; }
    // Offers node to the pick mode; true when it was accepted.
    bool pick(INode* node);
    void delete_all_pages();
    void queue_answer(DialogAnswer a) { m_answers.push_back(std::move(a)); }
    size_t pending_answers() const { return m_answers.size(); }
    const std::vector<DialogRecord>& dialogs() const { return m_dialogs; }
    void clear_dialogs() { m_dialogs.clear(); }
    // The viewport a host with pictures offers as the active one (null: a
    // plain construction-plane view without a picture). Kept by the host.
    void set_active_viewport(ViewExp* v) { m_active = v; }
    // Null: dialogs without a queued answer cancel. Kept by the host.
    void set_dialog_presenter(DialogPresenter* p) { m_presenter = p; }
    // Runs on every RedrawViews (a host with windows repaints them).
    void set_redraw_hook(std::function<void()> hook) { m_redraw_hook = std::move(hook); }

private:
    // The next answer if it is of this kind; an answer of another kind is
    // dropped and recorded as unfit.
    bool take_answer(const std::string& kind, DialogAnswer& out);
    BOOL file_dialog(const char* kind, const char* title, const char* filter, std::string& path);

    TimeValue m_time = 0;
    int m_redraws = 0;
    PickModeCallback* m_pick = nullptr;
    std::vector<std::unique_ptr<Window>> m_pages;
    std::deque<DialogAnswer> m_answers;
    std::vector<DialogRecord> m_dialogs;
    ViewExp m_view;
    ViewExp* m_active = nullptr;
    DialogPresenter* m_presenter = nullptr;
    std::function<void()> m_redraw_hook;
};

// The installed interface (the default one until a host installs its own;
// null puts the default back). The host keeps what it installs alive.
void install_core_interface(CoreInterface* core);
CoreInterface* host_core();

// How many times each was called (the host reports it).
int custom_controls_inits();
int common_controls_inits();
