// Descriptors of the host's own classes (blocks, controllers, shapes, ...),
// registered in the class directory at start.
#pragma once

#include <new>

#include "qvsdk/classdesc.h"
#include "qvsdk/reference.h"

// A generic descriptor that creates T by its default constructor and returns null if allocation
// fails. It keeps only the name pointer, so the name must outlive the descriptor. The string
// literals used for names do.
template <class T> class HostClassDesc : public ClassDesc {
public:
    HostClassDesc(const char* name, SClass_ID sclass, Class_ID cid) : m_name(name), m_sclass(sclass), m_cid(cid) {}
    // Host classes report as not public and have an empty category.
    int IsPublic() override { return 0; }
    Animatable* Create(BOOL) override { return new (std::nothrow) T(); }
    const TCHAR* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    const TCHAR* Category() override { return ""; }

private:
    const char* m_name;
    SClass_ID m_sclass;
    Class_ID m_cid;
};

// Each module hands out its descriptors.
ClassDesc* paramblock_desc();
// ClassDirectory's constructor registers every descriptor these return.
ClassDesc* float_ctrl_desc();
ClassDesc* point3_ctrl_desc();
ClassDesc* position_ctrl_desc();
ClassDesc* xyzgen_desc();
ClassDesc* texout_desc();
ClassDesc* line_shape_desc();
ClassDesc* circle_shape_desc();
ClassDesc* triobject_desc();
ClassDesc* spline_shape_desc();
ClassDesc* dummy_desc();
ClassDesc* path_ctrl_desc();

namespace host_ids {
// A Class_ID has two parts, and lookups compare both; for example, kXYZGen and kTexOut differ only
// in the second.
constexpr Class_ID kParamBlock(0x00000008, 0);
constexpr Class_ID kFloatCtrl(0x00002007, 0);
constexpr Class_ID kPoint3Ctrl(0x00002008, 0);
constexpr Class_ID kPositionCtrl(0x00002002, 0);
constexpr Class_ID kXYZGen(0x00000100, 0x51);
constexpr Class_ID kTexOut(0x00000100, 0x52);
constexpr Class_ID kLineShape(0x00000200, 1);
constexpr Class_ID kCircleShape(0x00000200, 2);
constexpr Class_ID kTriObject(0x00000009, 0);
}  // namespace host_ids
