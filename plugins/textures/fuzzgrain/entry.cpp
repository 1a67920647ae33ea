// fuzzgrain library: descriptors, entry and exports.
#include "fuzzgrain.h"

namespace fuzzgrain {
namespace {

class PerturbDesc : public frame::ClassDescDefaults {
public:
    int IsPublic() override { return 0; }
    Animatable* Create(BOOL) override { return frame::create<Perturb>(); }
    const TCHAR* ClassName() override { return "You Shouldn't See This Perturb"; }
    SClass_ID SuperClassID() override { return kPerturbSuper; }
    Class_ID ClassID() override { return kPerturbID; }
    const TCHAR* Category() override { return "MtmDataClassDesc::Category"; }
};

class TextureDesc : public frame::ClassDescDefaults {
public:
    Animatable* Create(BOOL) override { return frame::create<FuzzGrain>(); }
    const TCHAR* ClassName() override { return "fuzzgrain V1.01"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return kTextureID; }
    const TCHAR* Category() override { return TEXMAP_CAT_3D; }
};

PerturbDesc g_perturb;
TextureDesc g_texture;
int g_anchor;

__attribute__((constructor)) void on_load() { frame::library_entry(&g_anchor, frame::CommonControls::Yes); }

}  // namespace

ClassDesc* GetTextureDesc() { return &g_texture; }
ClassDesc* GetPerturbDesc() { return &g_perturb; }

ReferenceTarget* make_default_perturb() {
    Animatable* a = CreateInstance(kPerturbSuper, kPerturbID);
    auto* p = dynamic_cast<ReferenceTarget*>(a);
    if (a && !p) a->DeleteThis();
    return p;
}

}  // namespace fuzzgrain

QV_EXPORT const TCHAR* LibDescription() { return "skinflux Texture"; }
QV_EXPORT int LibNumberClasses() { return 2; }
QV_EXPORT ClassDesc* LibClassDesc(int i) {
    if (i == 0) return fuzzgrain::GetPerturbDesc();
    if (i == 1) return fuzzgrain::GetTextureDesc();
    return nullptr;
}
QV_EXPORT ULONG LibVersion() { return frame::kLibVersion; }
QV_EXPORT ReferenceTarget* NewDefaultPerturb() {
    return frame::guard([] { return fuzzgrain::make_default_perturb(); }, static_cast<ReferenceTarget*>(nullptr));
}
