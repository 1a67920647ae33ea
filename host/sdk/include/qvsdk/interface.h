// The host's core interface as plug-ins see it: roll-up pages, time and the
// animation range, views, pick modes, the scene's nodes and selection,
// dialogs and the active viewport.
//
// The host installs one implementation at start-up; GetCOREInterface
// answers it for the life of the process. Every call comes on the host's
// thread. Nodes returned belong to the host: a plug-in that keeps one makes
// a reference to it.
#pragma once

#include <string>
#include <vector>

#include "qvsdk/panels.h"
#include "qvsdk/time.h"

class INode;
class Modifier;
class Object;
class ViewExp;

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

// Message box kinds and answers.
constexpr DWORD MB_OK = 0x0;
constexpr DWORD MB_OKCANCEL = 0x1;
constexpr DWORD MB_YESNOCANCEL = 0x3;
constexpr DWORD MB_YESNO = 0x4;
constexpr DWORD MB_RETRYCANCEL = 0x5;
constexpr DWORD MB_ICONERROR = 0x10;
constexpr DWORD MB_ICONQUESTION = 0x20;
constexpr DWORD MB_ICONWARNING = 0x30;
constexpr DWORD MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class Interface {
public:
    Interface() = default;
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface();

    // Roll-up pages: AddRollupPage sends WM_INITDIALOG with param to proc
    // and keeps the page until DeleteRollupPage (which sends WM_DESTROY).
    virtual HWND AddRollupPage(HINSTANCE inst, const DialogTemplate* dlg, DlgProc proc, const char* title,
                               LPARAM param = 0, DWORD flags = 0) = 0;
    virtual void DeleteRollupPage(HWND page) = 0;

    // Time.
    virtual TimeValue GetTime() = 0;
    virtual void SetTime(TimeValue t) = 0;
    virtual Interval GetAnimRange() = 0;
    virtual void SetAnimRange(Interval range) = 0;
    virtual void RedrawViews(TimeValue t) = 0;

    // Pick modes: the host offers the nodes the user clicks to the mode.
    virtual void SetPickMode(PickModeCallback* mode) = 0;
    virtual void ClearPickMode() = 0;
    virtual PickModeCallback* GetPickMode() = 0;

    // Nodes. CreateObjectNode makes a node holding obj (named from name, or
    // from the object's class, made unique) as a child of the root.
    virtual INode* GetRootNode() = 0;
    virtual INode* GetINodeByName(const char* name) = 0;
    virtual INode* CreateObjectNode(Object* obj, const char* name = nullptr) = 0;
    virtual void DeleteNode(INode* node, BOOL redraw = TRUE) = 0;
    // Appends a number ("Box01", "Box02", ...) when a node has the name.
    virtual void MakeNameUnique(std::string& name) = 0;
    // The nodes whose pipelines hold mod.
    virtual void GetModifierNodes(Modifier* mod, std::vector<INode*>& nodes) = 0;

    // Selection, in the order the nodes were selected.
    virtual int GetSelNodeCount() = 0;
    virtual INode* GetSelNode(int i) = 0;
    virtual void SelectNode(INode* node, int clearSel = 1) = 0;
    virtual void DeSelectNode(INode* node) = 0;
    virtual void ClearNodeSelection(BOOL redraw = TRUE) = 0;

    // Dialogs. MessageBox answers IDOK, IDCANCEL, IDYES, IDNO or IDRETRY.
    // The pick-by-name dialog fills nodes in pick order and answers FALSE
    // when cancelled; the file selectors fill path.
    virtual int MessageBox(const char* text, const char* caption, DWORD type = MB_OK) = 0;
    virtual BOOL DoHitByNameDialog(const char* title, std::vector<INode*>& nodes) = 0;
    virtual BOOL GetOpenFileName(const char* title, const char* filter, std::string& path) = 0;
    virtual BOOL GetSaveFileName(const char* title, const char* filter, std::string& path) = 0;

    // The viewport the user works in; released after use.
    virtual ViewExp* GetActiveViewport() = 0;
    virtual void ReleaseViewport(ViewExp* vpt) = 0;
};

using IObjParam = Interface;

Interface* GetCOREInterface();
void InitCustomControls(HINSTANCE inst);
void InitCommonControls();
