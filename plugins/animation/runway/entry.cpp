// runway library: its class row and the exports.
#include "frame/library.h"
#include "runway.h"

namespace runway {
namespace {

const frame::ClassInfo kInfo{"runway", "Kestrel Modifier", OSM_CLASS_ID, kClassID, true, frame::make<Runway>, nullptr};
frame::TableClassDesc g_desc(kInfo);
ClassDesc* const kClasses[] = {&g_desc};

}  // namespace

const frame::Library kLibrary{QV_DESCRIPTION_MORE("Selfintersecting spline modifier."), frame::CommonControls::No,
                              kClasses, 1};

}  // namespace runway

QV_LIBRARY(runway::kLibrary)
