// Resources of fuzzgrain: control ids, the parameter table, the texture
// layout and the panel.
#pragma once

#include "fuzzgrain.h"

namespace fuzzgrain {

enum : int {
    IDC_SIZE_EDIT = 1001, IDC_SIZE_SPIN,
    IDC_PHASE_EDIT, IDC_PHASE_SPIN,
    IDC_LEVELS_EDIT, IDC_LEVELS_SPIN,
    IDC_HICLAMP_EDIT, IDC_HICLAMP_SPIN,
    IDC_LOWCLAMP_EDIT, IDC_LOWCLAMP_SPIN,
    IDC_DENSITY_EDIT, IDC_DENSITY_SPIN,
    IDC_COLOR1, IDC_COLOR2, IDC_SWAP,
    IDC_MAP0, IDC_MAP1, IDC_MAP2, IDC_MAP3, IDC_MAP4, IDC_MAP5,
    IDC_ON0, IDC_ON1, IDC_ON2, IDC_ON3, IDC_ON4, IDC_ON5,
    IDC_NOISE, IDC_TURBULANCE,
};

extern const ParamTable kTable;
extern const frame::Params kParams;
extern const frame::TextureLayout kLayout;
extern const frame::TexturePanelLayout kPanelLayout;

}  // namespace fuzzgrain
