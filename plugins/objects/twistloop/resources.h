// Resources of twistloop: control ids, the parameter table and the About page.
#pragma once

#include "twistloop.h"

namespace twistloop {

enum : int {
    IDC_LOOPS_EDIT = 1001, IDC_LOOPS_SPIN,
    IDC_ANGLE_EDIT, IDC_ANGLE_SPIN,
    IDC_LENGTH_EDIT, IDC_LENGTH_SPIN,
    IDC_WIDTH_EDIT, IDC_WIDTH_SPIN,
    IDC_LSEGS_EDIT, IDC_LSEGS_SPIN,
    IDC_WSEGS_EDIT, IDC_WSEGS_SPIN,
};

extern const ParamTable kTable;
extern const frame::Params kParams;
extern const DialogTemplate kAboutPanel;

}  // namespace twistloop
