// roller library: descriptor, entry and exports.
#include "roller.h"

namespace roller {
namespace {

class Desc : public frame::ClassDescDefaults {
public:
    Animatable* Create(BOOL loading) override { return frame::create<Roller>(loading); }
    const TCHAR* ClassName() override { return "Roll Along Path"; }
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    Class_ID ClassID() override { return kClassID; }
    const TCHAR* Category() override { return ""; }
};

Desc g_desc;
int g_anchor;

__attribute__((constructor)) void on_load() { frame::library_entry(&g_anchor, frame::CommonControls::No); }

}  // namespace

ClassDesc* GetRollerDesc() { return &g_desc; }

}  // namespace roller

QV_EXPORT const TCHAR* LibDescription() { return "Roll along Path Controller."; }
QV_EXPORT int LibNumberClasses() { return 1; }
QV_EXPORT ClassDesc* LibClassDesc(int i) { return i == 0 ? roller::GetRollerDesc() : nullptr; }
QV_EXPORT ULONG LibVersion() { return frame::kLibVersion; }
