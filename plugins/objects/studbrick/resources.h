// Resources of Brikko: control ids and the parameter table.
#pragma once

#include "brikko.h"

namespace studbrick {

enum : int {
    IDC_X_EDIT = 1001, IDC_X_SPIN,
    IDC_Y_EDIT, IDC_Y_SPIN,
    IDC_SIZE_EDIT, IDC_SIZE_SPIN,
    IDC_HEIGHT_EDIT, IDC_HEIGHT_SPIN,
    IDC_CHEIGHT_EDIT, IDC_CHEIGHT_SPIN,
    IDC_CRADIUS_EDIT, IDC_CRADIUS_SPIN,
    IDC_CSEGS_EDIT, IDC_CSEGS_SPIN,
    IDC_MAPPING,
};

extern const ParamTable kTable;
extern const frame::Params kParams;

}  // namespace studbrick
