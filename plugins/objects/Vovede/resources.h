// Resources of Vovede: control ids, the parameter table and the About page.
#pragma once

#include "vovede.h"

namespace vovede {

enum : int {
    IDC_AXIS_EDIT = 1001, IDC_AXIS_SPIN,
    IDC_FROM_SMALLEST, IDC_BETWEEN_AXES,
    IDC_MID_EDIT, IDC_MID_SPIN,
    IDC_SEGS_EDIT, IDC_SEGS_SPIN,
    IDC_RANDOM_EDIT, IDC_RANDOM_SPIN,
};

extern const ParamTable kTable;
extern const frame::Params kParams;
extern const DialogTemplate kAboutPanel;

}  // namespace vovede
