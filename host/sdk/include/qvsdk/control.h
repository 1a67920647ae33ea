// Animation controllers: the base class, the host's default keyed
// controllers and joint parameters.
#pragma once

#include "qvsdk/geometry.h"
#include "qvsdk/io.h"
#include "qvsdk/reference.h"

enum GetSetMethod { CTRL_ABSOLUTE = 0, CTRL_RELATIVE = 1 };

constexpr int ORT_BEFORE = 1;
constexpr int ORT_AFTER = 2;
constexpr int ORT_CONSTANT = 1;
constexpr int ORT_CYCLE = 2;
constexpr int ORT_LOOP = 3;

// val points at a float (float controllers), a Point3 (absolute position) or
// a Matrix3 (relative position: the controller applies itself to it).
class Control : public ReferenceTarget {
public:
    virtual void GetValue(TimeValue t, void* val, Interval& valid,
                          GetSetMethod method = CTRL_ABSOLUTE) = 0;
    virtual void SetValue(TimeValue t, void* val, int commit = 1,
                          GetSetMethod method = CTRL_ABSOLUTE) = 0;
    virtual void Copy(Control*) {}
    virtual void SetORT(int ort, int type);
    virtual int GetORT(int type);
    virtual int NumKeys() { return 0; }

private:
    int m_ort_before = ORT_CONSTANT;
    int m_ort_after = ORT_CONSTANT;
};

// Typed reads of a float controller (checks the super-class, so a
// controller of another kind never writes into the float).
BOOL GetFloatValue(Control* c, TimeValue t, float& v, Interval& valid);

// Linear keyed controllers of the host; values set while animating (or once
// keyed) become keys. Not referenced yet: the caller makes the reference.
Control* NewDefaultFloatController();
Control* NewDefaultPoint3Controller();
Control* NewDefaultPositionController();

constexpr DWORD PROPID_JOINTPARAMS = 0x10001;

// Inverse-kinematics limits of a controller, attached as a property.
class JointParams : public AnimProperty {
public:
    JointParams(DWORD type = 0x80000000, int dofs = 1, float scale = 100.0f);
    IOResult Save(ISave* isave);
    IOResult Load(ILoad* iload);
    bool operator==(const JointParams&) const;

    DWORD flags;
    int dofs;
    float scale;
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
    float damping[3] = {0, 0, 0};
};
