// Parameter blocks: typed, animatable values addressed by id, their display
// dimensions, and the upgrade of blocks saved under an older version.
#pragma once

#include <string>

#include "qvsdk/color.h"
#include "qvsdk/geometry.h"
#include "qvsdk/io.h"
#include "qvsdk/reference.h"

enum ParamType { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_RGBA = 2, TYPE_POINT3 = 3 };

struct ParamBlockDescID {
    ParamType type;
    void* user;
    BOOL animatable;
    DWORD id;
};

class IParamBlock;

// What a parameter map reads and writes.
class IParamArray {
public:
    virtual ~IParamArray() = default;
    virtual IParamBlock* GetParamBlock() = 0;
};

// Which parameter a call means: its id (the first entry with that id), or its
// position in the description, for blocks that give two entries one id.
struct ParamRef {
    enum Kind { ById, ByIndex } kind;
    DWORD value;
};
constexpr ParamRef param_index(int index) { return {ParamRef::ByIndex, DWORD(index)}; }

// Values are addressed by id or, through ParamRef, by index. Setting while
// animating (or on an already keyed animatable parameter) makes a key at t;
// reading narrows ivalid to the span over which the value holds. Reads of a
// missing parameter or an incompatible type answer FALSE and leave the value
// untouched; int and float convert.
class IParamBlock : public ReferenceTarget, public IParamArray {
public:
    IParamBlock* GetParamBlock() override { return this; }
    virtual BOOL SetValue(ParamRef p, TimeValue t, float v) = 0;
    virtual BOOL SetValue(ParamRef p, TimeValue t, const Point3& v) = 0;
    virtual BOOL GetValue(ParamRef p, TimeValue t, float& v, Interval& ivalid) = 0;
    virtual BOOL GetValue(ParamRef p, TimeValue t, Point3& v, Interval& ivalid) = 0;
    BOOL SetValue(ParamRef p, TimeValue t, int v) { return SetValue(p, t, float(v)); }
    BOOL SetValue(ParamRef p, TimeValue t, const Color& v) { return SetValue(p, t, Point3(v.r, v.g, v.b)); }
    BOOL GetValue(ParamRef p, TimeValue t, int& v, Interval& ivalid);
    BOOL GetValue(ParamRef p, TimeValue t, Color& v, Interval& ivalid);

    // By id.
    template <class V> BOOL SetValue(DWORD id, TimeValue t, const V& v) { return SetValue(by_id(id), t, v); }
    template <class V> BOOL GetValue(DWORD id, TimeValue t, V& v, Interval& ivalid) {
        return GetValue(by_id(id), t, v, ivalid);
    }

    virtual int NumParams() = 0;
    virtual DWORD GetVersion() = 0;
    // By position in the description.
    virtual ParamBlockDescID GetDesc(int index) = 0;
    virtual int NumKeys(DWORD id) = 0;
    virtual bool HasParam(DWORD id) = 0;
    // The position of the first entry with this id, or -1.
    virtual int IDtoIndex(DWORD id) = 0;

private:
    static constexpr ParamRef by_id(DWORD id) { return {ParamRef::ById, id}; }
};

// A new block (not yet referenced; the caller makes reference 0 to it).
IParamBlock* CreateParameterBlock(const ParamBlockDescID* desc, int count, DWORD version);

struct ParamVersionDesc {
    const ParamBlockDescID* desc;
    int count;
    DWORD version;
};

// Registered by a plug-in's Load: after loading, replaces the block in
// reference refNum of targ by one of the current description when the saved
// one differs in version or layout (values carried over by id and type),
// and makes one when the reference is missing.
class ParamBlockPLCB : public PostLoadCallback {
public:
    ParamBlockPLCB(const ParamVersionDesc* old, int count, const ParamVersionDesc* cur,
                   ReferenceMaker* targ, int refNum)
        : m_old(old), m_count(count), m_cur(cur), m_targ(targ), m_ref(refNum) {}
    void proc(ILoad* iload) override;

private:
    // The older descriptions: values carry over by id whatever the saved
    // version, so they are kept only as the plug-in's record.
    [[maybe_unused]] const ParamVersionDesc* m_old;
    [[maybe_unused]] int m_count;
    const ParamVersionDesc* m_cur;
    ReferenceMaker* m_targ;
    int m_ref;
};

// How a stored value is shown: Convert gives the shown value.
class ParamDimension {
public:
    virtual ~ParamDimension() = default;
    virtual const char* DimensionName() = 0;
    virtual float Convert(float v) { return v; }
    virtual float UnConvert(float v) { return v; }
};

extern ParamDimension* const defaultDim;
extern ParamDimension* const stdWorldDim;
extern ParamDimension* const stdSegmentsDim;
extern ParamDimension* const stdPercentDim;
extern ParamDimension* const stdColor255Dim;
extern ParamDimension* const stdTimeDim;
extern ParamDimension* const stdAngleDegDim;
