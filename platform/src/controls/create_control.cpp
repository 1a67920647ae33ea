// Builds a control object from its description.
#include "platform/controls.h"
#include "platform/toolbar.h"
#include "platform/tree_view.h"
#include "../window_system.h"

namespace platform {

namespace {
// Sets the fields every control kind shares: the child style is always added, the background
// copies the parent's or falls back to the face colour when there is no parent, and the cursor
// starts as the arrow.
WindowDesc desc_for(Window* parent, const ControlDesc& c) {
    WindowDesc d;
    d.title = c.text;
    d.rect = c.rect;
    d.style = c.style | StyleChild;
    d.parent = parent;
    d.id = c.id;
    d.background = parent ? parent->background() : sys_colors::face;
    d.cursor = standard_cursor(StandardCursor::Arrow);
    return d;
}
} // namespace

Window* create_control(Window* parent, const ControlDesc& c) {
    // An invalid parent returns null before any control object is built.
    if (!is_window(parent))
        return nullptr;
    WindowDesc d = desc_for(parent, c);
    auto& s = ws();
    switch (c.kind) {
    case ControlKind::Static:
    case ControlKind::Picture:
        // Static text and pictures share one class; the kind passed in decides how it paints.
        return s.adopt(d, new Static(d, c.kind));
    case ControlKind::GroupBox:
    case ControlKind::Button:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        // Group boxes share the Button class but are left out of tab navigation; the other button
        // kinds get a tab stop.
        if (c.kind != ControlKind::GroupBox)
            d.style |= StyleTabStop;
        return s.adopt(d, new Button(d, c.kind));
    case ControlKind::Edit:
        d.style |= StyleTabStop;
        // An edit described without a border gets a client edge, so it still shows a frame.
        if (!(c.style & StyleBorder))
            d.style |= StyleClientEdge;
        // Only single-line read-only edits take the face colour; a read-only multi-line edit keeps
        // the window colour, as do editable ones.
        d.background = (c.style & CtlReadOnly) && !(c.style & CtlMultiLine) ? sys_colors::face : sys_colors::window;
        d.cursor = standard_cursor(StandardCursor::IBeam);
        return s.adopt(d, new Edit(d));
    case ControlKind::ComboBox:
    case ControlKind::ComboEdit:
        d.style |= StyleTabStop;
        return s.adopt(d, new ComboBox(d, c.kind));
    case ControlKind::ProgressBar:
        d.style |= StyleClientEdge;
        return s.adopt(d, new ProgressBar(d));
    case ControlKind::Trackbar:
        d.style |= StyleTabStop;
        return s.adopt(d, new Trackbar(d));
    case ControlKind::TreeView:
        d.style |= StyleTabStop | StyleDoubleClicks;
        d.background = sys_colors::window;
        return s.adopt(d, new TreeView(d));
    case ControlKind::ToolBar:
        return s.adopt(d, new ToolBar(d));
    case ControlKind::StatusBar:
        return s.adopt(d, new StatusBar(d));
    }
    // A kind not handled by the switch builds nothing and returns null.
    return nullptr;
}

} // namespace platform
