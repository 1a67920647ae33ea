// fuzzgrain library: its class rows and the exports.
#include "frame/library.h"
#include "resources.h"

namespace fuzzgrain {
namespace {

// Uses this library's own kPerturbID, so its hidden perturbation class has an id of its own even
// though the class name is shared.
Animatable* make_perturb(BOOL) { return frame::create<frame::Perturb>(kPerturbID); }

const frame::ClassInfo kPerturbInfo{frame::kPerturbName, frame::kPerturbCategory, frame::kPerturbSuper, kPerturbID,
                                    false, make_perturb, &frame::kPerturbTable};
const frame::ClassInfo kTextureInfo{"fuzzgrain V1.01", TEXMAP_CAT_3D, TEXMAP_CLASS_ID, kTextureID, true,
                                    frame::make<FuzzGrain>, &kTable};
frame::TableClassDesc g_perturb(kPerturbInfo);
frame::TableClassDesc g_texture(kTextureInfo);
// This order fixes the class indexes, 0 for the perturbation and 1 for the texture, and must match
// the kExpected row and the count of 2 in kLibrary.
ClassDesc* const kClasses[] = {&g_perturb, &g_texture};

}  // namespace

const frame::Library kLibrary{"skinflux Texture", frame::CommonControls::Yes, kClasses, 2};

}  // namespace fuzzgrain

QV_LIBRARY(fuzzgrain::kLibrary)
QV_EXPORT ReferenceTarget* NewDefaultPerturb() {
    // frame::guard runs the maker and gives the null pointer passed here as its fallback result.
    return frame::guard([] { return frame::make_default_perturb(fuzzgrain::kPerturbID); },
                        static_cast<ReferenceTarget*>(nullptr));
}
