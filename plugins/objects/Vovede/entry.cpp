// Vovede library: its class row and the exports.
#include "frame/library.h"
#include "resources.h"

namespace vovede {
namespace {

const frame::ClassInfo kInfo{"Vovede", "Whimsy", GEOMOBJECT_CLASS_ID, kClassID, true, frame::make<Vovede>, &kTable};
frame::TableClassDesc g_desc(kInfo);
ClassDesc* const kClasses[] = {&g_desc};

}  // namespace

const frame::Library kLibrary{QV_DESCRIPTION_MORE("Vovede Object Plugin."), frame::CommonControls::No, kClasses, 1};

}  // namespace vovede

QV_LIBRARY(vovede::kLibrary)
