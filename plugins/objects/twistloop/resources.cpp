// The parameter table and About page of twistloop.
#include "resources.h"

#include <iterator>

namespace twistloop {
namespace {

// In block order, which is also the panel's, top to bottom. All spinners
// take the automatic step.
constexpr ParamDef kRows[] = {
    {.id = PB_LOOPS, .type = TYPE_INT, .animatable = TRUE, .name = "Loops", .label = "Loops", .dim = DIM_WORLD,
     .def = {1}, .ui = UI_SPINNER, .low = 1, .high = 10, .spin = EDITTYPE_POS_INT,
     .ctrl = {IDC_LOOPS_EDIT, IDC_LOOPS_SPIN}},
    {.id = PB_ANGLE, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Angle", .label = "Angle", .dim = DIM_WORLD,
     .def = {0}, .ui = UI_SPINNER, .low = 0, .high = 1000000, .spin = EDITTYPE_POS_FLOAT,
     .ctrl = {IDC_ANGLE_EDIT, IDC_ANGLE_SPIN}},
    {.id = PB_LENGTH, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Length", .label = "Length", .dim = DIM_WORLD,
     .def = {10}, .ui = UI_SPINNER, .low = 0.1f, .high = 1000000, .spin = EDITTYPE_POS_FLOAT,
     .ctrl = {IDC_LENGTH_EDIT, IDC_LENGTH_SPIN}},
    {.id = PB_WIDTH, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Width", .label = "Width", .dim = DIM_WORLD,
     .def = {1}, .ui = UI_SPINNER, .low = 0.1f, .high = 1000000, .spin = EDITTYPE_POS_FLOAT,
     .ctrl = {IDC_WIDTH_EDIT, IDC_WIDTH_SPIN}},
    {.id = PB_LSEGS, .type = TYPE_INT, .animatable = TRUE, .name = "Lsegs", .label = "LenSegs", .dim = DIM_SEGMENTS,
     .def = {24}, .ui = UI_SPINNER, .low = 1, .high = 100000, .spin = EDITTYPE_POS_INT,
     .ctrl = {IDC_LSEGS_EDIT, IDC_LSEGS_SPIN}},
    {.id = PB_WSEGS, .type = TYPE_INT, .animatable = TRUE, .name = "Wsegs", .label = "WidSegs", .dim = DIM_SEGMENTS,
     .def = {2}, .ui = UI_SPINNER, .low = 1, .high = 100000, .spin = EDITTYPE_POS_INT,
     .ctrl = {IDC_WSEGS_EDIT, IDC_WSEGS_SPIN}},
};

// Two static lines shown on the separate About page.
const DialogItem kAboutItems[] = {{0, DLG_STATIC, "twistloop V2.0"}, {0, DLG_STATIC, "Aug 29th, 1997"}};

}  // namespace

// Each row's .id picks its block entry, while the row order sets only the panel layout. The tests
// read Length at 0, Width at 1, LenSegs at 2, WidSegs at 3, Loops at 4 and Angle at 5, yet the
// page lists the labels from Loops to WidSegs.
const ParamTable kTable{kRows, int(std::size(kRows)), 0};
// The parameter page has no extra items. The About page is passed as its own template below.
const frame::Params kParams(kTable, "IDD_TWISTLOOP_PARAMS");
// twistloop.cpp shows this page alongside kParams through its edit panels.
const DialogTemplate kAboutPanel{"IDD_TWISTLOOP_ABOUT", kAboutItems, int(std::size(kAboutItems))};

}  // namespace twistloop
