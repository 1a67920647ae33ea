// Roza library: its class rows and the exports.
#include "frame/library.h"
#include "resources.h"

namespace roza {
namespace {

// The BOOL argument is ignored; the companion is always built with kPerturbID.
Animatable* make_perturb(BOOL) { return frame::create<frame::Perturb>(kPerturbID); }

const frame::ClassInfo kPerturbInfo{frame::kPerturbName, frame::kPerturbCategory, frame::kPerturbSuper, kPerturbID,
                                    false, make_perturb, &frame::kPerturbTable};
const frame::ClassInfo kTextureInfo{"Vevorerid V1.01", TEXMAP_CAT_3D, TEXMAP_CLASS_ID, kTextureID, true,
                                    frame::make<Roza>, &kTable};
frame::TableClassDesc g_perturb(kPerturbInfo);
frame::TableClassDesc g_texture(kTextureInfo);
// The order sets the class index: the perturbation companion is class 0 and the texture is class
// 1.
ClassDesc* const kClasses[] = {&g_perturb, &g_texture};

}  // namespace

// The count 2 must match the length of kClasses.
const frame::Library kLibrary{"skinflux Texture", frame::CommonControls::Yes, kClasses, 2};

}  // namespace roza

QV_LIBRARY(roza::kLibrary)
