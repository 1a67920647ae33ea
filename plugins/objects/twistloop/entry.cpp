// twistloop library: its class row and the exports.
#include "frame/library.h"
#include "resources.h"

namespace twistloop {
namespace {

const frame::ClassInfo kInfo{"twistloop", "Whimsy", GEOMOBJECT_CLASS_ID, kClassID, true, frame::make<TwistLoop>, &kTable};
frame::TableClassDesc g_desc(kInfo);
ClassDesc* const kClasses[] = {&g_desc};

}  // namespace

const frame::Library kLibrary{QV_DESCRIPTION_MORE("twistloop Object Plugin"), frame::CommonControls::Yes, kClasses, 1};

}  // namespace twistloop

QV_LIBRARY(twistloop::kLibrary)
