// The parameter table and page of Brikko (no About page).
#include "resources.h"

#include <iterator>

namespace studbrick {
namespace {

// Upper bound of every world-size float row below, so those spinners are limited only from below,
// at 0.
constexpr float kHuge = 1e30f;

// The defaults here (5, 2, 10, 10, 2, 2.5, 6, 1) are the kDefaults that the tests compare against.
// The three Cylinder-group rows reuse short labels, so "Height" appears twice on the page: once
// for the brick and once for its studs.
constexpr ParamDef kRows[] = {
    {.id = 0, .type = TYPE_INT, .animatable = TRUE, .name = "X squares", .label = "X  squares", .dim = DIM_SEGMENTS,
     .def = {5}, .ui = UI_SPINNER, .low = 1, .high = 1000, .spin = EDITTYPE_INT, .step = 0.1f,
     .ctrl = {IDC_X_EDIT, IDC_X_SPIN}},
    {.id = 1, .type = TYPE_INT, .animatable = TRUE, .name = "Y squares", .label = "Y squares", .dim = DIM_SEGMENTS,
     .def = {2}, .ui = UI_SPINNER, .low = 1, .high = 1000, .spin = EDITTYPE_INT, .step = 0.1f,
     .ctrl = {IDC_Y_EDIT, IDC_Y_SPIN}},
    {.id = 2, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Square size", .label = "Square size", .dim = DIM_WORLD,
     .def = {10}, .ui = UI_SPINNER, .low = 0, .high = kHuge, .spin = EDITTYPE_UNIVERSE, .step = 0.1f,
     .ctrl = {IDC_SIZE_EDIT, IDC_SIZE_SPIN}},
    {.id = 3, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Height", .label = "Height", .dim = DIM_WORLD,
     .def = {10}, .ui = UI_SPINNER, .low = 0, .high = kHuge, .spin = EDITTYPE_UNIVERSE, .step = 0.1f,
     .ctrl = {IDC_HEIGHT_EDIT, IDC_HEIGHT_SPIN}},
    {.id = 4, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Cylinder Height", .label = "Height",
     .dim = DIM_WORLD, .def = {2}, .ui = UI_SPINNER, .low = 0, .high = kHuge, .spin = EDITTYPE_UNIVERSE,
     .step = 0.1f, .ctrl = {IDC_CHEIGHT_EDIT, IDC_CHEIGHT_SPIN}, .group = "Cylinder"},
    {.id = 5, .type = TYPE_FLOAT, .animatable = TRUE, .name = "Cylinder Radius", .label = "Radius",
     .dim = DIM_WORLD, .def = {2.5f}, .ui = UI_SPINNER, .low = 0, .high = kHuge, .spin = EDITTYPE_UNIVERSE,
     .step = 0.1f, .ctrl = {IDC_CRADIUS_EDIT, IDC_CRADIUS_SPIN}, .group = "Cylinder"},
    {.id = 6, .type = TYPE_INT, .animatable = TRUE, .name = "Cylinder Segments", .label = "Segments",
     .dim = DIM_SEGMENTS, .def = {6}, .ui = UI_SPINNER, .low = 3, .high = 1000, .spin = EDITTYPE_INT, .step = 0.1f,
     .ctrl = {IDC_CSEGS_EDIT, IDC_CSEGS_SPIN}, .group = "Cylinder"},
    {.id = 0, .type = TYPE_INT, .animatable = TRUE, .name = "Generate Mapping", .label = "Generate Mapping",
     .def = {1}, .ui = UI_CHECKBOX, .ctrl = {IDC_MAPPING}},
};
// Keeps the row count equal to PB_COUNT. A row added without its enum entry, or the reverse, fails
// to compile instead of shifting parameter indexes.
static_assert(std::size(kRows) == PB_COUNT);

// Two static text lines added to the parameter page through the extra-items slot of kParams below.
const DialogItem kPageExtra[] = {{0, DLG_STATIC, "Vexa 2.0 version"}, {0, DLG_STATIC, "v 1.12"}};

}  // namespace

// Blocks loaded from versions 0 and 1 are expected by the tests to report version 2 afterwards,
// which matches the trailing 2 here.
const ParamTable kTable{kRows, int(std::size(kRows)), 2};
// The page takes no About dialog (nullptr, 0) and only the two extra static items.
const frame::Params kParams(kTable, "IDD_BRIKKO_PARAMS", {nullptr, 0, kPageExtra, int(std::size(kPageExtra))});

}  // namespace studbrick
