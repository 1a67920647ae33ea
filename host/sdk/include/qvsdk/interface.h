// The host's core interface as plug-ins see it: roll-up pages, time, views,
// pick mode and the animation range.
#pragma once

#include <memory>
#include <vector>

#include "qvsdk/panels.h"
#include "qvsdk/time.h"

class INode;

class PickNodeCallback {
public:
    virtual ~PickNodeCallback() = default;
    virtual BOOL Filter(INode* node) = 0;
};

class PickModeCallback {
public:
    virtual ~PickModeCallback() = default;
    // Answers TRUE when the pick ends the mode.
    virtual BOOL Pick(INode* node) = 0;
    virtual PickNodeCallback* GetFilter() { return nullptr; }
    virtual void EnterMode() {}
    virtual void ExitMode() {}
};

constexpr DWORD BEGIN_EDIT_CREATE = 1;
constexpr DWORD BEGIN_EDIT_MOTION = 2;
constexpr DWORD BEGIN_EDIT_HIERARCHY = 4;

class Interface {
public:
    Interface() = default;
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface();
    // Adds a page (its window is owned by the interface until deleted).
    // Sends WM_INITDIALOG with param to proc.
    virtual HWND AddRollupPage(HINSTANCE inst, const DialogTemplate* dlg, DlgProc proc,
                               const char* title, LPARAM param = 0, DWORD flags = 0);
    // Sends WM_DESTROY and frees the page.
    virtual void DeleteRollupPage(HWND page);
    virtual TimeValue GetTime() { return m_time; }
    virtual void SetTime(TimeValue t) { m_time = t; }
    virtual void RedrawViews(TimeValue t);
    virtual Interval GetAnimRange();
    virtual void SetPickMode(PickModeCallback* mode);
    virtual void ClearPickMode();
    virtual PickModeCallback* GetPickMode() { return m_pick; }

    // Host side.
    const std::vector<std::unique_ptr<Window>>& pages() const { return m_pages; }
    HWND find_page(const std::string& title) const;
    int redraw_count() const { return m_redraws; }
    // Offers node to the pick mode; true when it was accepted.
    bool pick(INode* node);
    void delete_all_pages();

private:
    TimeValue m_time = 0;
    int m_redraws = 0;
    PickModeCallback* m_pick = nullptr;
    std::vector<std::unique_ptr<Window>> m_pages;
};

using IObjParam = Interface;

Interface* GetCOREInterface();
void InitCustomControls(HINSTANCE inst);
void InitCommonControls();
// How many times each was called (the host reports it).
int custom_controls_inits();
int common_controls_inits();
