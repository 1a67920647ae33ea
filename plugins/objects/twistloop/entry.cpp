// twistloop library: descriptor, entry and exports.
#include "twistloop.h"

namespace twistloop {
namespace {

class Desc : public frame::ClassDescDefaults {
public:
    Animatable* Create(BOOL) override { return frame::create<TwistLoop>(); }
    const TCHAR* ClassName() override { return "twistloop"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return kClassID; }
    const TCHAR* Category() override { return "Whimsy"; }
};

Desc g_desc;
int g_anchor;

__attribute__((constructor)) void on_load() { frame::library_entry(&g_anchor, frame::CommonControls::Yes); }

}  // namespace

ClassDesc* GetTwistLoopDesc() { return &g_desc; }

}  // namespace twistloop

QV_EXPORT const TCHAR* LibDescription() { return "twistloop Object Plugin"; }
QV_EXPORT int LibNumberClasses() { return 1; }
QV_EXPORT ClassDesc* LibClassDesc(int i) { return i == 0 ? twistloop::GetTwistLoopDesc() : nullptr; }
QV_EXPORT ULONG LibVersion() { return frame::kLibVersion; }
