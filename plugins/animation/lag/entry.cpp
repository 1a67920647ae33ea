// lag library: its class row and the exports.
#include "frame/library.h"
#include "lag.h"
#include "resources.h"

namespace lag {
namespace {

const char* category() {
    const char* c = get_string(30270);
    return c ? c : "";
}

const frame::ClassInfo kInfo{"Lag Mod", category(), OSM_CLASS_ID, kClassID, true, frame::make<LagMod>, &kTable};
frame::TableClassDesc g_desc(kInfo);
ClassDesc* const kClasses[] = {&g_desc};

}  // namespace

const frame::Library kLibrary{"Default modifiers.", frame::CommonControls::Yes, kClasses, 1};

}  // namespace lag

QV_LIBRARY(lag::kLibrary)
