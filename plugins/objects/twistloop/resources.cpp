// Panel layouts, the parameter table and the panel bindings of twistloop.
#include "resources.h"

namespace twistloop {

const DialogItem kParamItems[] = {
    {0, DLG_STATIC, "Loops"},   {IDC_LOOPS_EDIT, DLG_EDIT, ""},  {IDC_LOOPS_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Angle"},   {IDC_ANGLE_EDIT, DLG_EDIT, ""},  {IDC_ANGLE_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Length"},  {IDC_LENGTH_EDIT, DLG_EDIT, ""}, {IDC_LENGTH_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "Width"},   {IDC_WIDTH_EDIT, DLG_EDIT, ""},  {IDC_WIDTH_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "LenSegs"}, {IDC_LSEGS_EDIT, DLG_EDIT, ""},  {IDC_LSEGS_SPIN, DLG_SPINNER, ""},
    {0, DLG_STATIC, "WidSegs"}, {IDC_WSEGS_EDIT, DLG_EDIT, ""},  {IDC_WSEGS_SPIN, DLG_SPINNER, ""},
};
const DialogTemplate kParamPanel{"IDD_TWISTLOOP_PARAMS", kParamItems, int(std::size(kParamItems))};

const DialogItem kAboutItems[] = {{0, DLG_STATIC, "twistloop V2.0"}, {0, DLG_STATIC, "Aug 29th, 1997"}};
const DialogTemplate kAboutPanel{"IDD_TWISTLOOP_ABOUT", kAboutItems, int(std::size(kAboutItems))};

const ParamBlockDescID kBlockDesc[6] = {
    {TYPE_INT, nullptr, TRUE, PB_LOOPS},   {TYPE_FLOAT, nullptr, TRUE, PB_ANGLE},
    {TYPE_FLOAT, nullptr, TRUE, PB_LENGTH}, {TYPE_FLOAT, nullptr, TRUE, PB_WIDTH},
    {TYPE_INT, nullptr, TRUE, PB_LSEGS},   {TYPE_INT, nullptr, TRUE, PB_WSEGS},
};

const frame::TrackInfo kTracks[6] = {
    {PB_LENGTH, "Length", stdWorldDim}, {PB_WIDTH, "Width", stdWorldDim},
    {PB_LSEGS, "Lsegs", stdSegmentsDim}, {PB_WSEGS, "Wsegs", stdSegmentsDim},
    {PB_LOOPS, "Loops", stdWorldDim},   {PB_ANGLE, "Angle", stdWorldDim},
};

// Top to bottom as on the panel; all spinners take the automatic step.
const ParamUIDesc kUIDesc[6] = {
    ParamUIDesc(PB_LOOPS, EDITTYPE_POS_INT, IDC_LOOPS_EDIT, IDC_LOOPS_SPIN, 1.0f, 10.0f, -1.0f, stdWorldDim),
    ParamUIDesc(PB_ANGLE, EDITTYPE_POS_FLOAT, IDC_ANGLE_EDIT, IDC_ANGLE_SPIN, 0.0f, 1000000.0f, -1.0f, stdWorldDim),
    ParamUIDesc(PB_LENGTH, EDITTYPE_POS_FLOAT, IDC_LENGTH_EDIT, IDC_LENGTH_SPIN, 0.1f, 1000000.0f, -1.0f, stdWorldDim),
    ParamUIDesc(PB_WIDTH, EDITTYPE_POS_FLOAT, IDC_WIDTH_EDIT, IDC_WIDTH_SPIN, 0.1f, 1000000.0f, -1.0f, stdWorldDim),
    ParamUIDesc(PB_LSEGS, EDITTYPE_POS_INT, IDC_LSEGS_EDIT, IDC_LSEGS_SPIN, 1.0f, 100000.0f, -1.0f, stdSegmentsDim),
    ParamUIDesc(PB_WSEGS, EDITTYPE_POS_INT, IDC_WSEGS_EDIT, IDC_WSEGS_SPIN, 1.0f, 100000.0f, -1.0f, stdSegmentsDim),
};

}  // namespace twistloop
