/*
 * Builds the two dialog templates as data: a caption, a client size and controls given by kind,
 * id, text, rectangle and style flags. The measure dialog has four label and field rows on the
 * left and four buttons on the right on the same rows; the about box holds a centred line and an
 * OK button.
 */
#include "dialog_layout.h"

#include "dialog.h"
#include "texts.h"

namespace polytally {

using platform::ControlKind;
using platform::Rect;

platform::DialogTemplate measure_dialog_template() {
    // row(i) = 12 + 32 * i puts rows at 12, 44, 76 and 108; labels sit 3 lower to line up with the
    // 22-high fields, and the last button ends at 132, inside the height of 144.
    constexpr int kRow = 32, kTop = 12;
    auto row = [](int i) { return kTop + i * kRow; };
    platform::DialogTemplate t;
    t.caption = text::kName;
    t.size = {330, 144};
    // Area and volume are read-only outputs; only the target is editable. Fetch is the default
    // button.
    const unsigned ro = platform::CtlReadOnly;
    const unsigned tab = platform::StyleTabStop;
    t.controls = {
        {ControlKind::Static, 0, "Surface Area", Rect::from_xywh(10, row(0) + 3, 85, 16)},
        {ControlKind::Edit, IdArea, "", Rect::from_xywh(100, row(0), 100, 22), ro | tab},
        {ControlKind::Static, 0, "Volume", Rect::from_xywh(10, row(1) + 3, 85, 16)},
        {ControlKind::Edit, IdVolume, "", Rect::from_xywh(100, row(1), 100, 22), ro | tab},
        {ControlKind::Static, 0, "Target Size", Rect::from_xywh(10, row(2) + 3, 85, 16)},
        {ControlKind::Edit, IdTarget, "", Rect::from_xywh(100, row(2), 100, 22), tab},
        {ControlKind::Static, 0, "Units", Rect::from_xywh(10, row(3) + 3, 85, 16)},
        {ControlKind::ComboEdit, IdUnits, "", Rect::from_xywh(100, row(3), 100, 22), tab},
        {ControlKind::DefaultButton, IdFetch, "Fetch", Rect::from_xywh(215, row(0), 105, 24), tab},
        {ControlKind::Button, IdSetArea, "Set Surf. Area", Rect::from_xywh(215, row(1), 105, 24), tab},
        {ControlKind::Button, IdSetVolume, "Set Volume", Rect::from_xywh(215, row(2), 105, 24), tab},
        {ControlKind::Button, IdClose, "Close", Rect::from_xywh(215, row(3), 105, 24), tab},
    };
    return t;
}

platform::DialogTemplate about_template() {
    platform::DialogTemplate t;
    t.caption = text::kAboutCaption;
    t.size = {260, 90};
    t.controls = {
        {ControlKind::Static, 0, text::kAboutText, Rect::from_xywh(10, 16, 240, 16), platform::CtlCenter},
        {ControlKind::DefaultButton, platform::IdOk, "OK", Rect::from_xywh(90, 52, 80, 24), platform::StyleTabStop},
    };
    return t;
}

} // namespace polytally
