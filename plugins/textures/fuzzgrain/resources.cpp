// Panel layouts, block descriptions and track names of fuzzgrain.
#include "resources.h"

namespace fuzzgrain {

const DialogItem kTextureItems[] = {
    {0, DLG_STATIC, "Size:"},      {IDC_SIZE_EDIT, DLG_EDIT, ""},     {IDC_SIZE_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Phase:"},     {IDC_PHASE_EDIT, DLG_EDIT, ""},    {IDC_PHASE_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Levels"},     {IDC_LEVELS_EDIT, DLG_EDIT, ""},   {IDC_LEVELS_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "High Clamp"}, {IDC_HICLAMP_EDIT, DLG_EDIT, ""},  {IDC_HICLAMP_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Low Clamp"},  {IDC_LOWCLAMP_EDIT, DLG_EDIT, ""}, {IDC_LOWCLAMP_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Density"},    {IDC_DENSITY_EDIT, DLG_EDIT, ""},  {IDC_DENSITY_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "High Color"}, {IDC_COLOR1, DLG_COLORSWATCH, ""},
    {0, DLG_STATIC, "Low Color"},  {IDC_COLOR2, DLG_COLORSWATCH, ""},
    {IDC_SWAP, DLG_BUTTON, "s"},
    {IDC_ON0, DLG_CHECKBOX, "High Color"}, {IDC_MAP0, DLG_BUTTON, "None"},
    {IDC_ON1, DLG_CHECKBOX, "Low Color"},  {IDC_MAP1, DLG_BUTTON, "None"},
    {IDC_ON2, DLG_CHECKBOX, "Density"},    {IDC_MAP2, DLG_BUTTON, "None"},
    {IDC_ON3, DLG_CHECKBOX, "Levels"},     {IDC_MAP3, DLG_BUTTON, "None"},
    {IDC_ON4, DLG_CHECKBOX, "High Clamp"}, {IDC_MAP4, DLG_BUTTON, "None"},
    {IDC_ON5, DLG_CHECKBOX, "Low Clamp"},  {IDC_MAP5, DLG_BUTTON, "None"},
    {IDC_NOISE, DLG_RADIO, "Noise"},       {IDC_TURBULANCE, DLG_RADIO, "Turbulance"},
};
const DialogTemplate kTexturePanel{"IDD_FUZZGRAIN", kTextureItems, int(std::size(kTextureItems))};

#define PERTURB_ROW(label, p) \
    {0, DLG_STATIC, label}, {perturb_edit(p), DLG_EDIT, ""}, {perturb_spin(p), DLG_SPINNER, ""}
const DialogItem kPerturbItems[] = {
    {0, DLG_GROUP, "Primary Perturbation Settings"},
    PERTURB_ROW("Size:", 0), PERTURB_ROW("Freq:", 1), PERTURB_ROW("High:", 2),
    PERTURB_ROW("Low:", 3), PERTURB_ROW("Levels:", 4), PERTURB_ROW("Phase:", 5),
    {0, DLG_GROUP, "Secondary Perturbation Settings"},
    PERTURB_ROW("Size:", 6), PERTURB_ROW("Freq:", 7), PERTURB_ROW("High:", 8),
    PERTURB_ROW("Low:", 9), PERTURB_ROW("Levels:", 10), PERTURB_ROW("Phase:", 11),
};
#undef PERTURB_ROW
const DialogTemplate kPerturbPanel{"IDD_PERTURB", kPerturbItems, int(std::size(kPerturbItems))};

const ParamBlockDescID kBlockDesc[13] = {
    {TYPE_FLOAT, nullptr, TRUE, PB_SIZE},       {TYPE_RGBA, nullptr, TRUE, PB_COLOR1},
    {TYPE_RGBA, nullptr, TRUE, PB_COLOR2},      {TYPE_FLOAT, nullptr, TRUE, PB_PHASE},
    {TYPE_FLOAT, nullptr, TRUE, PB_LEVELS},     {TYPE_FLOAT, nullptr, TRUE, PB_LOW_THRESH},
    {TYPE_FLOAT, nullptr, TRUE, PB_HIGH_THRESH}, {TYPE_FLOAT, nullptr, TRUE, PB_DENSITY},
    {TYPE_INT, nullptr, FALSE, PB_FLAGS},       {TYPE_FLOAT, nullptr, FALSE, PB_FTMP2},
    {TYPE_FLOAT, nullptr, FALSE, PB_FTMP3},     {TYPE_FLOAT, nullptr, FALSE, PB_FTMP4},
    {TYPE_FLOAT, nullptr, FALSE, PB_FTMP5},
};

const ParamBlockDescID kPerturbBlockDesc[12] = {
    {TYPE_FLOAT, nullptr, TRUE, 0}, {TYPE_FLOAT, nullptr, TRUE, 1}, {TYPE_FLOAT, nullptr, TRUE, 2},
    {TYPE_FLOAT, nullptr, TRUE, 3}, {TYPE_FLOAT, nullptr, TRUE, 4}, {TYPE_FLOAT, nullptr, TRUE, 5},
    {TYPE_FLOAT, nullptr, TRUE, 6}, {TYPE_FLOAT, nullptr, TRUE, 7}, {TYPE_FLOAT, nullptr, TRUE, 8},
    {TYPE_FLOAT, nullptr, TRUE, 9}, {TYPE_FLOAT, nullptr, TRUE, 10}, {TYPE_FLOAT, nullptr, TRUE, 11},
};

#define PERTURB_UI(p, lo, hi, step) \
    ParamUIDesc(p, EDITTYPE_FLOAT, perturb_edit(p), perturb_spin(p), lo, hi, step)
const ParamUIDesc kPerturbUI[12] = {
    PERTURB_UI(0, 0.0f, 1000.0f, 0.1f), PERTURB_UI(1, 0.0f, 1000.0f, 0.1f), PERTURB_UI(2, 0.0f, 1.0f, 0.01f),
    PERTURB_UI(3, 0.0f, 1.0f, 0.01f),   PERTURB_UI(4, 1.0f, 1000.0f, 0.1f), PERTURB_UI(5, 0.0f, 1000.0f, 0.1f),
    PERTURB_UI(6, 0.0f, 1000.0f, 0.1f), PERTURB_UI(7, 0.0f, 1000.0f, 0.1f), PERTURB_UI(8, 0.0f, 1.0f, 0.01f),
    PERTURB_UI(9, 0.0f, 1.0f, 0.01f),   PERTURB_UI(10, 1.0f, 1000.0f, 0.1f), PERTURB_UI(11, 0.0f, 1000.0f, 0.1f),
};
#undef PERTURB_UI

const char* const kTextureTracks[13] = {
    "Noise Size", "Color 1", "Color 2", "Phase", "Levels", "Low Threshold", "High Threshold",
    "Density", "flags", "FTMP2", "FTMP3", "FTMP4", "FTMP5",
};

const char* const kPerturbTracks[12] = {
    "Primary Perturb Size",        "Primary Perturb Frequency",   "Primary Perturb High Clamp",
    "Primary Perturb Low Clamp",   "Primary Perturb Levels",      "Primary Perturb Phase",
    "Secondary Perturb Size",      "Secondary Perturb Frequency", "Secondary Perturb High Clamp",
    "Secondary Perturb Low Clamp", "Secondary Perturb Levels",    "Secondary Perturb Phase",
};

}  // namespace fuzzgrain
