// Objects in the scene: the base classes, the procedural SimpleObject and the
// two-point mouse creation protocol.
#pragma once

#include "qvsdk/geometry.h"
#include "qvsdk/mesh.h"
#include "qvsdk/params.h"
#include "qvsdk/reference.h"

class Object;
class IParamMap;

struct ObjectState {
    Object* obj = nullptr;
};

class Object : public ReferenceTarget {
public:
    virtual ObjectState Eval(TimeValue t);
    virtual Interval ObjectValidity(TimeValue) { return FOREVER; }
    virtual class CreateMouseCallBack* GetCreateMouseCallBack() { return nullptr; }
    // The mesh of a geometric object at t, or null for objects without one.
    virtual Mesh* GetMesh(TimeValue) { return nullptr; }
};

class GeomObject : public Object {
public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
};

// A procedural object whose parameters live in the block at reference 0 and
// whose mesh is rebuilt by BuildMesh when its validity does not cover t.
class SimpleObject : public GeomObject {
public:
    IParamBlock* pblock = nullptr;
    Mesh mesh;
    Interval ivalid;
    BOOL suspendSnap = FALSE;  // set while the object is being created

    virtual void BuildMesh(TimeValue t) = 0;
    void UpdateMesh(TimeValue t);
    ObjectState Eval(TimeValue t) override;
    Interval ObjectValidity(TimeValue t) override;
    Mesh* GetMesh(TimeValue t) override;
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    std::string SubAnimName(int i) override { return i == 0 ? "Parameters" : ""; }
};

// Host's mesh object (what conversion and modifiers work on).
class TriObject : public GeomObject {
public:
    Mesh mesh;
    Class_ID ClassID() override;
    Mesh* GetMesh(TimeValue) override { return &mesh; }
};
TriObject* CreateNewTriObject();

// A viewport as creation sees it: screen points snap into the construction
// plane z = 0 at a fixed number of world units per pixel.
class ViewExp {
public:
    explicit ViewExp(float unitsPerPixel = 1.0f) : m_scale(unitsPerPixel) {}
    Point3 SnapPoint(IPoint2 in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0);

private:
    float m_scale;
};

constexpr int MOUSE_ABORT = 0;
constexpr int MOUSE_POINT = 1;
constexpr int MOUSE_MOVE = 2;
constexpr int MOUSE_FREEMOVE = 3;
constexpr int CREATE_CONTINUE = 1;
constexpr int CREATE_STOP = 0;
constexpr int CREATE_ABORT = -1;
constexpr DWORD SNAP_IN_PLANE = 1;

class CreateMouseCallBack {
public:
    virtual ~CreateMouseCallBack() = default;
    // point counts the clicks (0 first); mat is the new node's transform.
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
};
