// Resources of lag: control ids, the parameter table and the About page.
#pragma once

#include "frame/param_table.h"

namespace lag {

enum : int {
    IDC_FLEX_EDIT = 1001, IDC_FLEX_SPIN,
    IDC_SETTLE_EDIT, IDC_SETTLE_SPIN,
    IDC_WAVES_EDIT, IDC_WAVES_SPIN,
};

extern const ParamTable kTable;
extern const frame::Params kParams;
extern const DialogTemplate kAboutPanel;

}  // namespace lag
