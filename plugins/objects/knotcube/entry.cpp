// knotcube library: its class row and the exports.
#include "frame/library.h"
#include "resources.h"

namespace knotcube {
namespace {

const frame::ClassInfo kInfo{"knotcube", "Whimsy", GEOMOBJECT_CLASS_ID, kClassID, true, frame::make<KnotCube>, &kTable};
frame::TableClassDesc g_desc(kInfo);
ClassDesc* const kClasses[] = {&g_desc};

}  // namespace

const frame::Library kLibrary{QV_DESCRIPTION_MORE("knotcube Procedural Object."), frame::CommonControls::No, kClasses, 1};

}  // namespace knotcube

QV_LIBRARY(knotcube::kLibrary)
