// The host's path controller: a position controller that places its node on
// curve 0 of a shape node at an animatable percentage of the way along it.
#pragma once

#include "qvsdk/control.h"

class INode;

constexpr Class_ID PATH_CONTROL_CLASS_ID(0x00002011, 0);

// Reference 0 is the percent controller (its sub-animatable 0, "Percent"),
// reference 1 the path node.
class IPathPosition : public Control {
public:
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    Class_ID ClassID() override { return PATH_CONTROL_CLASS_ID; }
    virtual INode* GetPath() = 0;
    // False when the node holds no shape or would close a loop.
    virtual BOOL SetPath(INode* node) = 0;
    virtual Control* GetPercentController() = 0;
    // Follow: the node turns so that its x axis runs along the path.
    virtual void SetFollow(BOOL follow) = 0;
    virtual BOOL GetFollow() = 0;
};

// A new path controller whose percent runs from 0 at the animation start to
// 1 at its end. Not referenced yet: the caller makes the reference.
IPathPosition* NewPathController();
