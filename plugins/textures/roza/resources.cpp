// The parameter table, texture layout and panel of Roza.
#include "resources.h"

#include <iterator>

namespace roza {
namespace {

// Spinners and swatches in panel terms; the widths show 1 - value.
constexpr ParamDef kRows[] = {
    {.id = PB_SIZE, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Size", .label = "Size:", .def = {30},
     .ui = UI_SPINNER, .low = 0.001f, .high = 100, .step = 0.1f, .ctrl = {1001, 1002}},
    {.id = PB_SIZE1, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Size1", .label = "Size:", .def = {1},
     .ui = UI_SPINNER, .low = 0.001f, .high = 100, .step = 0.01f, .ctrl = {1003, 1004}, .group = "Layer 1"},
    {.id = PB_SIZE2, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Size2", .label = "Size:", .def = {1},
     .ui = UI_SPINNER, .low = 0.001f, .high = 100, .step = 0.01f, .ctrl = {1005, 1006}, .group = "Layer 2"},
    {.id = PB_SIZE3, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Size3", .label = "Size:", .def = {1},
     .ui = UI_SPINNER, .low = 0.001f, .high = 100, .step = 0.01f, .ctrl = {1007, 1008}, .group = "Layer 3"},
    {.id = PB_FLAGS, .type = TYPE_INT, .animatable = FALSE, .name = "Flags", .def = {0}},
    {.id = PB_BASE_COLOR, .type = TYPE_RGBA, .animatable = TRUE, .name = "BaseColor", .label = "Base Color",
     .def = {74 / 255.0f, 130 / 255.0f, 64 / 255.0f}, .ui = UI_SWATCH, .ctrl = {1009}},
    {.id = PB_COLOR1, .type = TYPE_RGBA, .animatable = TRUE, .name = "Color1", .label = "Color",
     .def = {20 / 255.0f, 73 / 255.0f, 30 / 255.0f}, .ui = UI_SWATCH, .ctrl = {1010}, .group = "Layer 1"},
    {.id = PB_COLOR2, .type = TYPE_RGBA, .animatable = TRUE, .name = "Color2", .label = "Color",
     .def = {10 / 255.0f, 10 / 255.0f, 12 / 255.0f}, .ui = UI_SWATCH, .ctrl = {1011}, .group = "Layer 2"},
    {.id = PB_COLOR3, .type = TYPE_RGBA, .animatable = TRUE, .name = "Color3", .label = "Color",
     .def = {133 / 255.0f, 96 / 255.0f, 49 / 255.0f}, .ui = UI_SWATCH, .ctrl = {1012}, .group = "Layer 3"},
    {.id = PB_LEVELS1, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Levels1", .label = "Levels", .def = {1},
     .ui = UI_SPINNER, .low = 1, .high = 10, .step = 0.1f, .ctrl = {1013, 1014}, .group = "Layer 1"},
    {.id = PB_LEVELS2, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Levels2", .label = "Levels", .def = {1},
     .ui = UI_SPINNER, .low = 1, .high = 10, .step = 0.1f, .ctrl = {1015, 1016}, .group = "Layer 2"},
    {.id = PB_LEVELS3, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Levels3", .label = "Levels", .def = {1},
     .ui = UI_SPINNER, .low = 1, .high = 10, .step = 0.1f, .ctrl = {1017, 1018}, .group = "Layer 3"},
    {.id = PB_WIDTH1, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Width1", .label = "Width", .def = {0.8f},
     .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.01f, .one_minus = true, .ctrl = {1019, 1020}, .group = "Layer 1"},
    {.id = PB_WIDTH2, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Width2", .label = "Width", .def = {0.75f},
     .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.01f, .one_minus = true, .ctrl = {1021, 1022}, .group = "Layer 2"},
    {.id = PB_WIDTH3, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Width3", .label = "Width", .def = {0.85f},
     .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.01f, .one_minus = true, .ctrl = {1023, 1024}, .group = "Layer 3"},
    {.id = PB_BLEND1, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Blending1", .label = "Blending", .def = {0.04f},
     .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.01f, .ctrl = {1025, 1026}, .group = "Layer 1"},
    {.id = PB_BLEND2, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Blending2", .label = "Blending", .def = {0.05f},
     .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.01f, .ctrl = {1027, 1028}, .group = "Layer 2"},
    {.id = PB_BLEND3, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Blending3", .label = "Blending", .def = {0.05f},
     .ui = UI_SPINNER, .low = 0, .high = 1, .step = 0.01f, .ctrl = {1029, 1030}, .group = "Layer 3"},
    {.id = PB_PHASE, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Phase", .label = "Phase:", .def = {0},
     .ui = UI_SPINNER, .low = -1000, .high = 1000, .step = 0.1f, .ctrl = {1031, 1032}},
    {.id = PB_PHASE1, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Phase1", .label = "Phase Delta:", .def = {2},
     .ui = UI_SPINNER, .low = -1000, .high = 1000, .step = 0.1f, .ctrl = {1033, 1034}, .group = "Layer 1"},
    {.id = PB_PHASE2, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Phase2", .label = "Phase Delta:", .def = {4},
     .ui = UI_SPINNER, .low = -1000, .high = 1000, .step = 0.1f, .ctrl = {1035, 1036}, .group = "Layer 2"},
    {.id = PB_PHASE3, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Phase3", .label = "Phase Delta:", .def = {1},
     .ui = UI_SPINNER, .low = -1000, .high = 1000, .step = 0.1f, .ctrl = {1037, 1038}, .group = "Layer 3"},
};

// Names in slot order, matching slot_color, slot_levels, slot_width and slot_blend in roza.h. Slot
// 0 is the base colour, and layer k fills slots 1 + 4k to 4 + 4k, so layer 2 (k = 1) has its
// colour at 5 and its width at 7.
const char* const kSlotNames[NUM_SLOTS] = {
    "Base Color", "Color 1", "Levels 1", "Width 1", "Blending 1", "Color 2", "Levels 2",
    "Width 2", "Blending 2", "Color 3", "Levels 3", "Width 3", "Blending 3"};
// Bits of "Flags" the check boxes set (the evaluation does not read them).
constexpr int kSlotBits[NUM_SLOTS] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000};

// Indices into kRows, which here equal the PB ids because the rows follow the enum order. The page
// lists Size and the base colour, then for each layer its size, colour, levels, width, blending
// and phase delta, and the global Phase last; row 4, the flags, has no control.
constexpr int kPageRows[] = {0, 5, 1, 6, 9, 12, 15, 19, 2, 7, 10, 13, 16, 20, 3, 8, 11, 14, 17, 21, 18};
// A static note, then one check box and one map button per slot in slot order. The ids continue
// after the spinners and swatches, which take 1001 to 1038: check boxes are 1039 to 1051 and map
// buttons 1052 to 1064.
const DialogItem kPageExtra[] = {
    {1065, DLG_STATIC, "Note: Map check boxes are not hooked in."},
    {1039, DLG_CHECKBOX, "Base Color"}, {1052, DLG_BUTTON, "None"},
    {1040, DLG_CHECKBOX, "Color"}, {1053, DLG_BUTTON, "None"},
    {1041, DLG_CHECKBOX, "Levels"}, {1054, DLG_BUTTON, "None"},
    {1042, DLG_CHECKBOX, "Width"}, {1055, DLG_BUTTON, "None"},
    {1043, DLG_CHECKBOX, "Blending"}, {1056, DLG_BUTTON, "None"},
    {1044, DLG_CHECKBOX, "Color"}, {1057, DLG_BUTTON, "None"},
    {1045, DLG_CHECKBOX, "Levels"}, {1058, DLG_BUTTON, "None"},
    {1046, DLG_CHECKBOX, "Width"}, {1059, DLG_BUTTON, "None"},
    {1047, DLG_CHECKBOX, "Blending"}, {1060, DLG_BUTTON, "None"},
    {1048, DLG_CHECKBOX, "Color"}, {1061, DLG_BUTTON, "None"},
    {1049, DLG_CHECKBOX, "Levels"}, {1062, DLG_BUTTON, "None"},
    {1050, DLG_CHECKBOX, "Width"}, {1063, DLG_BUTTON, "None"},
    {1051, DLG_CHECKBOX, "Blending"}, {1064, DLG_BUTTON, "None"},
};

// Check box of each slot in slot order; the ids must match kPageExtra and kSlotBits index by
// index.
constexpr int kSwitchChecks[NUM_SLOTS] = {1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051};
// Map button of each slot, in the same order.
constexpr int kMapButtons[NUM_SLOTS] = {1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064};

}  // namespace

// Widths are one_minus, so layer 1's default width 0.8 shows as 0.2 on the panel. The Layer and
// Values defaults in roza.h repeat Size 30 and layer 1's defaults, but refresh keeps them only
// when there is no block.
const ParamTable kTable{kRows, int(std::size(kRows)), 100};
const frame::Params kParams(kTable, "IDD_ROZA",
                            {kPageRows, int(std::size(kPageRows)), kPageExtra, int(std::size(kPageExtra))});
// PB_FLAGS receives the check-box bits, while Roza::map passes ~0 as the mask to active_map
// instead of these bits.
const frame::TextureLayout kLayout{&kParams, NUM_SLOTS, kSlotNames, kSlotBits, PB_FLAGS, kPerturbID};
// The base colour and layer 1's colour take the two colour positions where fuzzgrain passes its
// colour pair; the swap-button position gets 0, and there are no radios (nullptr, count 0).
const frame::TexturePanelLayout kPanelLayout{kParams.dialog(), "Vevorerid Parameters", kSwitchChecks, kMapButtons,
                                             0, PB_BASE_COLOR, PB_COLOR1, nullptr, 0};

}  // namespace roza
