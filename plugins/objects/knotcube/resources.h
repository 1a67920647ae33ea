// Resources of knotcube: control ids, the parameter table and the About page.
#pragma once

#include "knotcube.h"

namespace knotcube {

enum : int {
    IDC_LENGTH_EDIT = 1001, IDC_LENGTH_SPIN,
    IDC_OFFSET_EDIT, IDC_OFFSET_SPIN,
    IDC_RADIUS_EDIT, IDC_RADIUS_SPIN,
    IDC_LSEGS_EDIT, IDC_LSEGS_SPIN,
    IDC_SIDES_EDIT, IDC_SIDES_SPIN,
};

extern const ParamTable kTable;
extern const frame::Params kParams;
extern const DialogTemplate kAboutPanel;

}  // namespace knotcube
