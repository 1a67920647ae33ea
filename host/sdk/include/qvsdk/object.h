// Objects in the scene: the base classes with their channels, conversion and
// deformable points, the procedural SimpleObject and the mouse creation
// protocol.
#pragma once

#include "qvsdk/channels.h"
#include "qvsdk/geometry.h"
#include "qvsdk/mesh.h"
#include "qvsdk/params.h"
#include "qvsdk/reference.h"

class Object;
class IParamMap;

// Class ids of the host's object kinds that conversion knows.
constexpr Class_ID triObjectClassID(0x00000009, 0);
constexpr Class_ID splineShapeClassID(0x0000000A, 0);
// Any shape (the pipeline turns it into an editable spline).
constexpr Class_ID genericShapeClassID(0x00000200, 0x0F);
// Any deformable object (the pipeline copies it so a modifier may move its
// points).
constexpr Class_ID defObjectClassID(0x0000AF00, 0);

// The result of evaluating an object: the object (owned by whoever made it:
// the object itself, or the node's pipeline).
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
    virtual Box3 GetBoundingBox(TimeValue t);

    // Validity of one channel (see channels.h); all channels hold forever
    // until narrowed.
    Interval ChannelValidity(TimeValue, int chan) const;
    void SetChannelValidity(int chan, Interval v);
    void UpdateValidity(int chan, Interval v);
    // The intersection of every channel's validity.
    Interval ChannelsValidity() const;

    // Conversion: CanConvertToType answers whether ConvertToType(t, id) makes
    // an object of kind id. ConvertToType always returns a new object that
    // the caller owns (never this), or null.
    virtual int CanConvertToType(Class_ID type);
    virtual Object* ConvertToType(TimeValue t, Class_ID type);

    // Deformable objects expose their points (for meshes the vertices, for
    // splines the knots with their handles).
    virtual int IsDeformable() { return 0; }
    virtual int NumPoints() { return 0; }
    virtual Point3 GetPoint(int) { return Point3(); }
    virtual void SetPoint(int, const Point3&) {}
    // Tells the object that SetPoint calls are done.
    virtual void PointsWereChanged() {}

private:
    Interval m_chan_valid[NUM_OBJ_CHANS] = {FOREVER, FOREVER, FOREVER, FOREVER, FOREVER, FOREVER,
                                            FOREVER, FOREVER, FOREVER, FOREVER, FOREVER, FOREVER};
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
    void GetClassName(std::string& s) override { s = "Editable Mesh"; }
    Mesh* GetMesh(TimeValue) override { return &mesh; }
    int IsDeformable() override { return 1; }
    int NumPoints() override { return mesh.getNumVerts(); }
    Point3 GetPoint(int i) override { return mesh.verts[size_t(i)]; }
    void SetPoint(int i, const Point3& p) override { mesh.verts[size_t(i)] = p; }
    void PointsWereChanged() override { mesh.InvalidateGeomCache(); }
    ReferenceTarget* Clone(RemapDir&) override;
};
TriObject* CreateNewTriObject();

// A viewport as creation sees it: screen points snap into the construction
// plane z = 0 at a fixed number of world units per pixel.
class ViewExp {
public:
    explicit ViewExp(float unitsPerPixel = 1.0f) : m_scale(unitsPerPixel) {}
    virtual ~ViewExp() = default;
    // A host with a camera maps the point through it onto the plane.
    virtual Point3 SnapPoint(IPoint2 in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0);
    // The viewport's graphics window (its picture), or null without one.
    virtual class GraphicsWindow* getGW() { return nullptr; }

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
