// The parameter table and About page of knotcube.
#include "resources.h"

#include <iterator>

namespace knotcube {
namespace {

// One row per block entry, in PB_ order, so each index equals its id. The spinner limits keep the
// sizes positive and the counts within the same 1 to 1024 and 4 to 256 ranges that clamped
// enforces. The defaults 10, 2, 1, 1 and 6 match BuildMesh's fallbacks.
constexpr ParamDef kRows[] = {
    {.id = PB_CUBE_LENGTH, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Cube Length", .label = "Length",
     .dim = DIM_WORLD, .def = {10}, .ui = UI_SPINNER, .low = 0.0001f, .high = 100000, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_LENGTH_EDIT, IDC_LENGTH_SPIN}, .group = "Cubes"},
    {.id = PB_OFFSET, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Offset", .label = "Offset",
     .dim = DIM_WORLD, .def = {2}, .ui = UI_SPINNER, .low = 0.0001f, .high = 100000, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_OFFSET_EDIT, IDC_OFFSET_SPIN}, .group = "Cubes"},
    {.id = PB_RADIUS, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Radius", .label = "Radius",
     .dim = DIM_WORLD, .def = {1}, .ui = UI_SPINNER, .low = 0.0001f, .high = 100000, .spin = EDITTYPE_FLOAT,
     .ctrl = {IDC_RADIUS_EDIT, IDC_RADIUS_SPIN}, .group = "Cubes"},
    {.id = PB_LEN_SEGS, .type = TYPE_INT, .animatable = TRUE, .name = "Length Segments", .label = "Length",
     .dim = DIM_SEGMENTS, .def = {1}, .ui = UI_SPINNER, .low = 1, .high = 1024, .spin = EDITTYPE_INT,
     .ctrl = {IDC_LSEGS_EDIT, IDC_LSEGS_SPIN}, .group = "Segmentation"},
    {.id = PB_SIDES, .type = TYPE_INT, .animatable = TRUE, .name = "Radius Segments", .label = "Radius",
     .dim = DIM_SEGMENTS, .def = {6}, .ui = UI_SPINNER, .low = 4, .high = 256, .spin = EDITTYPE_INT,
     .ctrl = {IDC_SIDES_EDIT, IDC_SIDES_SPIN}, .group = "Segmentation"},
};

// The About page's two static lines, shown in this order.
const DialogItem kAboutItems[] = {{0, DLG_STATIC, "knotcube V2.0"}, {0, DLG_STATIC, "Nov 15th, 1997"}};

}  // namespace

// The row count is taken from the array, so a row added to kRows is counted without further
// change.
const ParamTable kTable{kRows, int(std::size(kRows)), 0};
// The named dialog must hold the IDC_ edit and spinner controls that the rows list.
const frame::Params kParams(kTable, "IDD_KNOTCUBE_PARAMS");
// The About page is built from its template name and the two items above.
const DialogTemplate kAboutPanel{"IDD_KNOTCUBE_ABOUT", kAboutItems, int(std::size(kAboutItems))};

}  // namespace knotcube
