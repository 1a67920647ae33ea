// Resources of fuzzgrain: control ids, panel layouts and block descriptions.
#pragma once

#include <iterator>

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

// Perturbation panel: per group six edit/spinner pairs (size, freq, high,
// low, levels, phase), primary group first.
constexpr int IDC_PERTURB_BASE = 2001;
constexpr int perturb_edit(int param) { return IDC_PERTURB_BASE + 2 * param; }
constexpr int perturb_spin(int param) { return IDC_PERTURB_BASE + 2 * param + 1; }

extern const DialogTemplate kTexturePanel;
extern const DialogTemplate kPerturbPanel;
extern const ParamBlockDescID kBlockDesc[13];
extern const ParamBlockDescID kPerturbBlockDesc[12];
extern const ParamUIDesc kPerturbUI[12];
extern const char* const kTextureTracks[13];
extern const char* const kPerturbTracks[12];

}  // namespace fuzzgrain
