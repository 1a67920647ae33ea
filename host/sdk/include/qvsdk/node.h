// Scene nodes as plug-ins see them: a name, a place in the hierarchy, a
// transform made by controllers, an object with its modifiers, and a
// selection state. The host owns every node; a plug-in that keeps a node
// makes a reference to it.
#pragma once

#include <string>

#include "qvsdk/object.h"

class Control;
class Modifier;

class INode : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return BASENODE_CLASS_ID; }
    virtual const char* GetName() = 0;
    // The transform of the node's object at t; narrows valid when given.
    virtual Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) = 0;
    // The object at the top of the node's pipeline at t (owned by the node).
    virtual ObjectState EvalWorldState(TimeValue t) = 0;
    // The object at the bottom of the pipeline.
    virtual Object* GetObjectRef() = 0;

    virtual void SetName(const char*) {}
    virtual void SetObjectRef(Object*) {}
    // The transform of the node itself (the object's transform adds nothing
    // in this host).
    virtual Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) { return GetObjectTM(t, valid); }
    virtual Matrix3 GetParentTM(TimeValue t);

    // Hierarchy. The root node is the scene's top; it has no parent.
    virtual INode* GetParentNode() { return nullptr; }
    virtual int NumberOfChildren() { return 0; }
    virtual INode* GetChildNode(int) { return nullptr; }
    // Links child under this node (false when that would close a loop).
    virtual BOOL AttachChild(INode*) { return FALSE; }
    // Unlinks the node from its parent (it becomes a child of the root).
    virtual void Detach() {}
    virtual BOOL IsRootNode() { return FALSE; }

    // Transform controllers: position (CTRL_POSITION_CLASS_ID, applied to
    // the transform), rotation and scale (Point3 controllers: degrees about
    // x, y, z and factors). Null where the node has none.
    virtual Control* GetPositionController() { return nullptr; }
    virtual Control* GetRotationController() { return nullptr; }
    virtual Control* GetScaleController() { return nullptr; }
    virtual BOOL SetPositionController(Control*) { return FALSE; }
    virtual BOOL SetRotationController(Control*) { return FALSE; }
    virtual BOOL SetScaleController(Control*) { return FALSE; }

    // Modifiers on the object, bottom to top.
    virtual int NumModifiers() { return 0; }
    virtual Modifier* GetModifier(int) { return nullptr; }

    virtual BOOL Selected() { return FALSE; }
    virtual BOOL IsHidden() { return FALSE; }
    virtual void Hide(BOOL) {}
};
