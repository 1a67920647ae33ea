// The parameter table and About page of lag.
#include "resources.h"

#include <iterator>

namespace lag {
namespace {

// Settle and Waves share id 1; only Flex is animatable.
constexpr ParamDef kRows[] = {
    {.id = 0, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Flex", .label = "Flex:", .dim = DIM_WORLD,
     .def = {20}, .ui = UI_SPINNER, .low = -999999, .high = 999999, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_FLEX_EDIT, IDC_FLEX_SPIN}, .group = "Parameters"},
    {.id = 1, .type = TYPE_FLOAT, .animatable = FALSE, .name = "", .label = "Settle:", .def = {40},
     .ui = UI_SPINNER, .low = -999999, .high = 999999, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_SETTLE_EDIT, IDC_SETTLE_SPIN}, .group = "Parameters"},
    {.id = 1, .type = TYPE_INT, .animatable = FALSE, .name = "", .label = "Waves:", .def = {2}, .ui = UI_SPINNER,
     .low = 0, .high = 1000, .spin = EDITTYPE_INT, .ctrl = {IDC_WAVES_EDIT, IDC_WAVES_SPIN}, .group = "Parameters"},
};

// Text of the About page shown through kAboutPanel.
const DialogItem kAboutItems[] = {{0, DLG_STATIC, "Lag Modifier 1.01 for 2.0"}};

}  // namespace

// The row count is taken from kRows itself, so a row added there is counted with no other change.
const ParamTable kTable{kRows, int(std::size(kRows)), 0};
// Pairs the table with the IDD_LAG_PARAMS dialog; the LagMod constructor builds its block from it
// and g_panels shows it.
const frame::Params kParams(kTable, "IDD_LAG_PARAMS");
// The About dialog, holding its one static text item.
const DialogTemplate kAboutPanel{"IDD_LAG_ABOUT", kAboutItems, int(std::size(kAboutItems))};

}  // namespace lag
