// roller library: its class row and the exports.
#include "frame/library.h"
#include "roller.h"

namespace roller {
namespace {

const frame::ClassInfo kInfo{"Roll Along Path", "", CTRL_POSITION_CLASS_ID, kClassID, true,
                             frame::make_loading<Roller>, nullptr};
frame::TableClassDesc g_desc(kInfo);
ClassDesc* const kClasses[] = {&g_desc};

}  // namespace

const frame::Library kLibrary{QV_DESCRIPTION_MORE("Roll along Path Controller."), frame::CommonControls::No, kClasses, 1};

}  // namespace roller

QV_LIBRARY(roller::kLibrary)
