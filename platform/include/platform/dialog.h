// Dialogs built from a description in code: modal with a nested loop, or modeless.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

enum class ControlKind {
    Static,        // text; style bits below choose alignment
    Picture,       // a bitmap (set with Static::set_bitmap)
    GroupBox,
    Button,        // push button
    DefaultButton, // push button answered by Return
    CheckBox,
    RadioButton,
    Edit,
    ComboBox,      // drop-down list, no typing
    ComboEdit,     // drop-down with an edit field
    ProgressBar,
    Trackbar,
    TreeView,
    ToolBar,
    StatusBar,
};

// Style bits of controls (beside the window style bits).
enum ControlStyle : unsigned {
    CtlCenter = 1u << 16,     // static text centred
    CtlRight = 1u << 17,      // static text right-aligned
    CtlMultiLine = 1u << 18,  // edit: several lines
    CtlReadOnly = 1u << 19,   // edit
    CtlSunken = 1u << 20,     // static: sunken frame
    CtlFlat = 1u << 21,       // toolbar: flat buttons
    CtlTicks = 1u << 22,      // trackbar: draw ticks
    CtlVScroll = 1u << 23,    // edit: vertical scroll by keys and wheel
};

struct ControlDesc {
    ControlKind kind = ControlKind::Static;
    int id = 0;
    std::string text;
    Rect rect;            // in the dialog's client coordinates, pixels
    unsigned style = 0;   // WindowStyle and ControlStyle bits
};

struct DialogTemplate {
    std::string caption;
    Size size;                      // client size in pixels
    std::vector<ControlDesc> controls;
    bool centered = true;           // centre on the owner (or the screen)
    Point position;                 // used when not centred: screen position
};

using DialogHandler = std::function<std::intptr_t(Dialog&, Message&)>;

class Dialog : public Window {
public:
    Window* item(int id) const { return child_by_id(id); }
    template <class T> T* item_as(int id) const { return dynamic_cast<T*>(item(id)); }
    void set_item_text(int id, std::string text);
    std::string item_text(int id) const;
    void check(int id, bool checked);
    bool is_checked(int id) const;
    bool is_modal() const { return m_modal; }
    bool has_ended() const { return m_ended; }
    int result() const { return m_result; }
    void end(int result);

protected:
    std::intptr_t on_message(Message& message) override;

private:
    friend class WindowSystem;
    friend struct DialogFactory;
    explicit Dialog(const WindowDesc& desc);
    DialogHandler m_dialog_handler;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = 0;
};

// Modal dialog. Disables the owner, sends InitDialog, runs a nested loop that
// sends the owner EnterIdle (code Dialog, source the dialog) whenever the queue
// is empty, and returns end_dialog's result. Returns -1 when the dialog cannot
// be made; the caller then does the work directly.
int dialog_box(Window* owner, const DialogTemplate& templ, DialogHandler handler);

// Modeless dialog, shown at once. Destroy it with destroy_window().
Dialog* create_dialog(Window* owner, const DialogTemplate& templ, DialogHandler handler);

// Ends a modal dialog: dialog_box returns result once the handler returns.
void end_dialog(Window* dialog, int result);

// Makes a control from a description inside any parent window.
Window* create_control(Window* parent, const ControlDesc& desc);

} // namespace platform
