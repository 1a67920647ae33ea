// The parameter table, texture layout and panel of fuzzgrain.
#include "resources.h"

#include <iterator>

namespace fuzzgrain {
namespace {

// Spinners and swatches in panel terms; the clamps show 1 - threshold.
constexpr ParamDef kRows[] = {
    {.id = PB_SIZE, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Noise Size", .label = "Size:", .def = {50},
     .ui = UI_SPINNER, .low = 0.001f, .high = 10000, .step = 0.1f, .ctrl = {IDC_SIZE_EDIT, IDC_SIZE_SPIN}},
    {.id = PB_COLOR1, .type = TYPE_RGBA, .animatable = TRUE, .name = "Color 1", .label = "High Color",
     .def = {0, 0, 0}, .ui = UI_SWATCH, .ctrl = {IDC_COLOR1}},
    {.id = PB_COLOR2, .type = TYPE_RGBA, .animatable = TRUE, .name = "Color 2", .label = "Low Color",
     .def = {1, 1, 1}, .ui = UI_SWATCH, .ctrl = {IDC_COLOR2}},
    {.id = PB_PHASE, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Phase", .label = "Phase:", .def = {0},
     .ui = UI_SPINNER, .low = -1000, .high = 1000, .step = 0.1f, .ctrl = {IDC_PHASE_EDIT, IDC_PHASE_SPIN}},
    {.id = PB_LEVELS, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Levels", .label = "Levels", .def = {1},
     .ui = UI_SPINNER, .low = 1, .high = 10, .step = 0.1f, .ctrl = {IDC_LEVELS_EDIT, IDC_LEVELS_SPIN}},
    {.id = PB_LOW_THRESH, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Low Threshold", .label = "High Clamp",
     .def = {0}, .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.005f, .one_minus = true,
     .ctrl = {IDC_HICLAMP_EDIT, IDC_HICLAMP_SPIN}},
    {.id = PB_HIGH_THRESH, .type = TYPE_FLOAT, .animatable = TRUE, .name = "High Threshold", .label = "Low Clamp",
     .def = {1}, .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.005f, .one_minus = true,
     .ctrl = {IDC_LOWCLAMP_EDIT, IDC_LOWCLAMP_SPIN}},
    {.id = PB_DENSITY, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Density", .label = "Density", .def = {50},
     .ui = UI_SPINNER, .low = 0, .high = 100, .step = 0.1f, .ctrl = {IDC_DENSITY_EDIT, IDC_DENSITY_SPIN}},
    {.id = PB_FLAGS, .type = TYPE_INT, .animatable = FALSE, .name = "flags", .def = {0}},
    {.id = PB_FTMP2, .type = TYPE_FLOAT, .animatable = FALSE, .name = "FTMP2", .no_default = true},
    {.id = PB_FTMP3, .type = TYPE_FLOAT, .animatable = FALSE, .name = "FTMP3", .no_default = true},
    {.id = PB_FTMP4, .type = TYPE_FLOAT, .animatable = FALSE, .name = "FTMP4", .no_default = true},
    {.id = PB_FTMP5, .type = TYPE_FLOAT, .animatable = FALSE, .name = "FTMP5", .no_default = true},
};

// Slot names in slot order. The same index picks a slot's bit in kSlotBits, its switch in
// kSwitchChecks and its map button in kMapButtons, so the four arrays must stay aligned; the test
// uses index 1 as Color 2 and index 2 as the density map.
const char* const kSlotNames[NUM_SLOTS] = {"Color 1", "Color 2", "Density Map", "Levels", "Hi Threshold Map",
                                           "Low Threshold Map"};
// Switch bits of "flags" per slot.
constexpr int kSlotBits[NUM_SLOTS] = {0x10, 0x20, 0x01, 0x02, 0x04, 0x08};

// The page shows the spinners, then the swatches, then its own controls.
constexpr int kPageRows[] = {0, 3, 4, 5, 6, 7, 1, 2};
// Controls added after the table rows: the swap button, one switch check box and map button per
// slot in slot order, then the two noise-type radios. Their ids come from the enum in resources.h,
// so IDC_ON0 is 1022 and IDC_TURBULANCE is 1029, the numbers the test clicks.
const DialogItem kPageExtra[] = {
    {IDC_SWAP, DLG_BUTTON, "s"},
    {IDC_ON0, DLG_CHECKBOX, "High Color"}, {IDC_MAP0, DLG_BUTTON, "None"},
    {IDC_ON1, DLG_CHECKBOX, "Low Color"},  {IDC_MAP1, DLG_BUTTON, "None"},
    {IDC_ON2, DLG_CHECKBOX, "Density"},    {IDC_MAP2, DLG_BUTTON, "None"},
    {IDC_ON3, DLG_CHECKBOX, "Levels"},     {IDC_MAP3, DLG_BUTTON, "None"},
    {IDC_ON4, DLG_CHECKBOX, "High Clamp"}, {IDC_MAP4, DLG_BUTTON, "None"},
    {IDC_ON5, DLG_CHECKBOX, "Low Clamp"},  {IDC_MAP5, DLG_BUTTON, "None"},
    {IDC_NOISE, DLG_RADIO, "Noise"},       {IDC_TURBULANCE, DLG_RADIO, "Turbulance"},
};

// Switch check box of each slot, indexed like kSlotBits, so clicking IDC_ON0 toggles bit 0x10 of
// the flags row, as the panel test expects.
constexpr int kSwitchChecks[NUM_SLOTS] = {IDC_ON0, IDC_ON1, IDC_ON2, IDC_ON3, IDC_ON4, IDC_ON5};
// Map button of each slot, in the same slot order.
constexpr int kMapButtons[NUM_SLOTS] = {IDC_MAP0, IDC_MAP1, IDC_MAP2, IDC_MAP3, IDC_MAP4, IDC_MAP5};
// Noise-type radios with Noise first; kPanelLayout passes their count, 2, beside the array.
constexpr int kTypeRadios[] = {IDC_NOISE, IDC_TURBULANCE};

}  // namespace

// A row's index is its place in kRows, and the test's indices 0 to 8 follow this order. The two
// threshold rows are labelled crosswise and marked one_minus, so the panel shows 1 - value: a High
// Clamp of 0.75 stores Low Threshold 0.25, and the defaults 0 and 1 show as 1 and 0. The flags row
// and the FTMP rows have no ui and no place on the page.
const ParamTable kTable{kRows, int(std::size(kRows)), 100};
// The page rows refer to kRows by index (0, 3 to 7, then 1 and 2), so reordering kRows means
// updating kPageRows too.
const frame::Params kParams(kTable, "IDD_FUZZGRAIN",
                            {kPageRows, int(std::size(kPageRows)), kPageExtra, int(std::size(kPageExtra))});
// Ties the slots to the flags row PB_FLAGS, whose kSlotBits bits switch each slot's map on, and to
// the perturbation companion's class id.
const frame::TextureLayout kLayout{&kParams, NUM_SLOTS, kSlotNames, kSlotBits, PB_FLAGS, kPerturbID};
// The title is the page name the tests look up. The swap button is given together with the two
// colour rows PB_COLOR1 and PB_COLOR2, followed by the radio array and its count.
const frame::TexturePanelLayout kPanelLayout{kParams.dialog(), "fuzzgrain Parameters", kSwitchChecks, kMapButtons,
                                             IDC_SWAP, PB_COLOR1, PB_COLOR2, kTypeRadios, 2};

}  // namespace fuzzgrain
