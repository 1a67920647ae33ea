// studbrick library: the Brikko class row and the exports.
#include "frame/library.h"
#include "resources.h"

namespace studbrick {
namespace {

const frame::ClassInfo kInfo{"Brikko", "Ostvik Animation AB", GEOMOBJECT_CLASS_ID, kClassID, true, frame::make<Brikko>, &kTable};
frame::TableClassDesc g_desc(kInfo);
ClassDesc* const kClasses[] = {&g_desc};

}  // namespace

const frame::Library kLibrary{QV_DESCRIPTION_MORE("Brikko 1.11 made by Ostvik Animation AB."), frame::CommonControls::Yes,
                              kClasses, 1};

}  // namespace studbrick

QV_LIBRARY(studbrick::kLibrary)
