// Roll-up pages and their controls. Pages are not drawn: the host records
// them (labels, controls, values, ranges) and drives them by sending the
// messages a user's actions would send.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvsdk/base.h"
#include "qvsdk/color.h"
#include "qvsdk/params.h"

using UINT = unsigned int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using INT_PTR = intptr_t;
using COLORREF = DWORD;

enum DialogItemKind {
    DLG_STATIC,
    DLG_GROUP,
    DLG_EDIT,
    DLG_SPINNER,
    DLG_BUTTON,      // a custom push button
    DLG_CHECKBOX,
    DLG_RADIO,
    DLG_COLORSWATCH,
    DLG_DROPDOWN,    // a drop-down list; value is the selected item
};

struct DialogItem {
    int id;  // 0 for plain labels
    DialogItemKind kind;
    const char* text;  // for drop-down lists: the items, separated by '\n'
};

// A page layout, as a resource of the plug-in library.
struct DialogTemplate {
    const char* name;
    const DialogItem* items;
    int count;
};

struct Window;
using HWND = Window*;
using DlgProc = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Messages sent to page procedures.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT CC_SPINNER_CHANGE = 0x0401;
constexpr UINT CC_SPINNER_BUTTONDOWN = 0x0402;
constexpr UINT CC_SPINNER_BUTTONUP = 0x0403;
constexpr UINT CC_COLOR_CHANGE = 0x0404;
constexpr UINT WM_CUSTEDIT_ENTER = 0x0405;
constexpr int CBN_SELCHANGE = 1;
// Builds a WM_COMMAND/control-message wparam: low word control id, high word
// notification (or, for spinner messages, the drag state).
constexpr WPARAM MAKEWPARAM(int lo, int hi) { return WPARAM((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
constexpr int LOWORD(WPARAM w) { return int(w & 0xFFFF); }
constexpr int HIWORD(WPARAM w) { return int((w >> 16) & 0xFFFF); }
constexpr int BN_CLICKED = 0;
constexpr int GWLP_USERDATA = -21;

// A page or one of its controls.
struct Window {
    int id = 0;
    DialogItemKind kind = DLG_STATIC;
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool highlight_set = false;
    COLORREF highlight = 0;
    // spinners (and the selected item of drop-down lists)
    bool is_int = false;
    bool auto_step = false;  // scale follows the value (auto_spinner_step)
    float value = 0, low = 0, high = 0, scale = 0.1f;
    std::vector<std::string> items;
    Color color;
    // pages
    Window* parent = nullptr;
    std::vector<std::unique_ptr<Window>> children;
    DlgProc proc = nullptr;
    LPARAM user = 0;
    std::string title;
    std::string template_name;
    DWORD flags = 0;
};

HWND GetDlgItem(HWND page, int id);
INT_PTR SendMessage(HWND page, UINT msg, WPARAM w, LPARAM l);
void SetWindowLongPtr(HWND w, int index, LPARAM v);
LPARAM GetWindowLongPtr(HWND w, int index);
void SetWindowText(HWND w, const char* text);
void EnableWindow(HWND w, BOOL on);
void SetCheckBox(HWND page, int id, BOOL on);
BOOL GetCheckBox(HWND page, int id);

enum EditSpinnerType {
    EDITTYPE_INT = 1,
    EDITTYPE_FLOAT = 2,
    EDITTYPE_UNIVERSE = 5,
    EDITTYPE_POS_INT = 3,
    EDITTYPE_POS_FLOAT = 4,
};

// The automatic step of a spinner: 1 for counts; otherwise a power of ten a
// hundredth of the value's magnitude (0.01 up to 10, 0.1 up to 100, ...), so a
// click changes a value by about one percent whatever the spinner's range.
float auto_spinner_step(float value, bool is_int);

// Custom control interfaces; each Get... is paired with its Release... .
class ISpinnerControl {
public:
    explicit ISpinnerControl(HWND w) : m_w(w) {}
    void SetLimits(float lo, float hi, BOOL limitCurrent = TRUE);
    void SetScale(float s) {
        m_w->scale = s;
        m_w->auto_step = false;
    }
    void SetValue(float v, BOOL notify);
    void SetValue(int v, BOOL notify) { SetValue(float(v), notify); }
    float GetFVal() const { return m_w->value; }
    int GetIVal() const { return int(m_w->value); }
    void Enable(BOOL on = TRUE) { m_w->enabled = on; }
    void Disable() { m_w->enabled = false; }

private:
    HWND m_w;
};

class ICustButton {
public:
    explicit ICustButton(HWND w) : m_w(w) {}
    void SetType(int) {}
    void SetHighlightColor(COLORREF c) { m_w->highlight_set = true; m_w->highlight = c; }
    void SetText(const char* t) { m_w->text = t; }
    void Enable(BOOL on = TRUE) { m_w->enabled = on; }

private:
    HWND m_w;
};

class IColorSwatch {
public:
    explicit IColorSwatch(HWND w) : m_w(w) {}
    void SetColor(const Color& c, BOOL notify = FALSE);
    Color GetColor() const { return m_w->color; }

private:
    HWND m_w;
};

ISpinnerControl* GetISpinner(HWND ctrl);
void ReleaseISpinner(ISpinnerControl* s);
ICustButton* GetICustButton(HWND ctrl);
void ReleaseICustButton(ICustButton* b);
IColorSwatch* GetIColorSwatch(HWND ctrl, const Color& col, const char* name);
void ReleaseIColorSwatch(IColorSwatch* s);
// Sets up a float or int spinner bound to an edit control.
ISpinnerControl* SetupFloatSpinner(HWND page, int spinId, int editId, float lo, float hi,
                                   float val, float scale = 0.1f);
ISpinnerControl* SetupIntSpinner(HWND page, int spinId, int editId, int lo, int hi, int val);

enum ControlType { TYPE_SPINNER, TYPE_RADIO, TYPE_SINGLECHEKBOX, TYPE_COLORSWATCH, TYPE_DROPDOWN };

// Ties one block parameter to controls of a page.
struct ParamUIDesc {
    DWORD id;
    ControlType ctrl;
    int index = -1;  // when not -1, the parameter is this entry of the block
    EditSpinnerType spinType = EDITTYPE_FLOAT;
    int editID = 0, spinID = 0;
    float low = 0, high = 0, scale = -1;
    ParamDimension* dim = defaultDim;
    std::vector<int> ctrlIDs;  // radio buttons, or the check box

    // A spinner; scale -1 asks for the automatic step.
    ParamUIDesc(DWORD pid, EditSpinnerType type, int edit, int spin, float lo, float hi,
                float sc, ParamDimension* d = defaultDim)
        : id(pid), ctrl(TYPE_SPINNER), spinType(type), editID(edit), spinID(spin), low(lo),
          high(hi), scale(sc), dim(d) {}
    // Radio buttons (value = index of the checked button), or a check box,
    // colour swatch or drop-down list (value = selected item).
    ParamUIDesc(DWORD pid, ControlType type, const int* ids, int count)
        : id(pid), ctrl(type), ctrlIDs(ids, ids + count) {}
    ParamUIDesc(DWORD pid, ControlType type, int checkId) : id(pid), ctrl(type), ctrlIDs{checkId} {}
    ParamRef param() const { return index >= 0 ? param_index(index) : ParamRef{ParamRef::ById, id}; }
};

class Interface;

// A page kept in step with a parameter block.
class IParamMap {
public:
    virtual ~IParamMap() = default;
    virtual void SetParamBlock(IParamArray* pb) = 0;
    virtual IParamArray* GetParamBlock() = 0;
    // Reloads the controls from the block at the interface's time.
    virtual void Invalidate() = 0;
    virtual HWND GetHWnd() = 0;
};

IParamMap* CreateCPParamMap(const ParamUIDesc* desc, int count, IParamArray* pb, Interface* ip,
                            HINSTANCE inst, const DialogTemplate* dlg, const char* title,
                            DWORD flags);
void DestroyCPParamMap(IParamMap* map);

// Host side: driving a page as a user would.
bool panel_set_spinner(HWND page, int spinId, float shown);
bool panel_click(HWND page, int id);
bool panel_set_color(HWND page, int id, const Color& c);
bool panel_select(HWND page, int id, int item);
