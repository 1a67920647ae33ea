// The parameter table and About page of Vovede.
#include "resources.h"

#include <iterator>

namespace vovede {
namespace {

// Rows sit in the order of the PB_ ids 0 to 4, which the tests also use as indices. The Segments
// range of 2 to 100 and the Random range of 0 to 1 match the clamps in build_web. Calculated
// defaults to 1, the second radio item.
constexpr ParamDef kRows[] = {
    {.id = PB_AXIS_RATIO, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Axis ratio", .label = "Axis ratio:",
     .def = {0.8f}, .ui = UI_SPINNER, .low = -10, .high = 10, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_AXIS_EDIT, IDC_AXIS_SPIN}, .group = "Vovede Net"},
    {.id = PB_CALCULATED, .type = TYPE_INT, .animatable = FALSE, .name = "calculated", .label = "calculated",
     .def = {1}, .ui = UI_RADIO, .ctrl = {IDC_FROM_SMALLEST, IDC_BETWEEN_AXES},
     .items = "from smallest one\nbetween 2 axis", .group = "Vovede Net"},
    {.id = PB_MID_RATIO, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Mid ratio", .label = "Mid ratio:",
     .def = {0.95f}, .ui = UI_SPINNER, .low = -10, .high = 10, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_MID_EDIT, IDC_MID_SPIN}, .group = "Vovede Net"},
    {.id = PB_SEGMENTS, .type = TYPE_INT, .animatable = TRUE, .name = "Segments", .label = "Segments:",
     .dim = DIM_SEGMENTS, .def = {4}, .ui = UI_SPINNER, .low = 2, .high = 100, .spin = EDITTYPE_INT,
     .ctrl = {IDC_SEGS_EDIT, IDC_SEGS_SPIN}, .group = "Vovede Net"},
    {.id = PB_RANDOM, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Random", .label = "Random:",
     .def = {0.62f}, .ui = UI_SPINNER, .low = 0, .high = 1, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_RANDOM_EDIT, IDC_RANDOM_SPIN}, .group = "Vovede Net"},
};

const DialogItem kAboutItems[] = {{0, DLG_STATIC, "Vovede V2.0"}, {0, DLG_STATIC, "Nov, 15th 1997"}};

}  // namespace

// The row count comes from std::size, so adding a row needs no count edit; version 2 is what an
// upgraded version-1 block reports in the tests.
const ParamTable kTable{kRows, int(std::size(kRows)), 2};
// The constructor makes the object's block from this, and the edit panels open it as their first
// page.
const frame::Params kParams(kTable, "IDD_VOVEDE_PARAMS");
// The About page follows the parameter page in the edit panels.
const DialogTemplate kAboutPanel{"IDD_VOVEDE_ABOUT", kAboutItems, int(std::size(kAboutItems))};

}  // namespace vovede
