// Scene nodes as plug-ins see them.
#pragma once

#include <string>

#include "qvsdk/object.h"

class INode : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return BASENODE_CLASS_ID; }
    virtual const char* GetName() = 0;
    // The transform of the node's object at t; narrows valid when given.
    virtual Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) = 0;
    virtual ObjectState EvalWorldState(TimeValue t) = 0;
    virtual Object* GetObjectRef() = 0;
};
