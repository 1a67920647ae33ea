// Shapes: polylines and the shape objects that paths are made of. Bezier
// splines are in bezier.h.
#pragma once

#include <vector>

#include "qvsdk/io.h"
#include "qvsdk/object.h"

constexpr int PARAM_SIMPLE = 0;      // equal share of the parameter per segment
constexpr int PARAM_NORMALIZED = 1;  // parameter proportional to length

class PolyLine {
public:
    std::vector<Point3> pts;
    bool closed = false;
    // Point at u in [0, 1] (closed lines wrap, open ones clamp).
    Point3 InterpCurve3D(float u, int ptype = PARAM_SIMPLE) const;
    float CurveLength() const;
    int Segments() const;
};

class PolyShape {
public:
    std::vector<PolyLine> lines;
};

class BezierShape;

// Interpolation steps between two knots: -1 asks for the shape's own count,
// -2 for the host's built-in one.
constexpr int SHAPE_OWN_STEPS = -1;
constexpr int SHAPE_BUILTIN_STEPS = -2;
constexpr int kBuiltinShapeSteps = 6;

class ShapeObject : public GeomObject {
public:
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    virtual int NumberOfCurves() = 0;
    virtual BOOL CurveClosed(TimeValue t, int curve) = 0;
    virtual Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) = 0;
    virtual float LengthOfCurve(TimeValue t, int curve) = 0;
    // The shape as polylines at steps points between knots (see above);
    // with optimize, straight segments keep only their ends.
    virtual void MakePolyShape(TimeValue t, PolyShape& out, int steps = SHAPE_OWN_STEPS, BOOL optimize = FALSE);
    // The shape as Bezier splines (false for shapes that have none).
    virtual BOOL MakeBezier(TimeValue, BezierShape&) { return FALSE; }
    int CanConvertToType(Class_ID type) override;
    Object* ConvertToType(TimeValue t, Class_ID type) override;
    Box3 GetBoundingBox(TimeValue t) override;
};

// The host's own shapes: a set of polylines, and an exact circle in the
// x-y plane (parameter 0 at +x, counter-clockwise).
class LineShape : public ShapeObject {
public:
    PolyShape shape;
    Class_ID ClassID() override;
    void GetClassName(std::string& s) override { s = "Line"; }
    int NumberOfCurves() override { return int(shape.lines.size()); }
    BOOL CurveClosed(TimeValue t, int curve) override;
    Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    float LengthOfCurve(TimeValue t, int curve) override;
    // Corner knots joined by straight segments.
    BOOL MakeBezier(TimeValue t, BezierShape& out) override;
    ReferenceTarget* Clone(RemapDir&) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
};

class CircleShape : public ShapeObject {
public:
    float radius = 10.0f;
    Class_ID ClassID() override;
    void GetClassName(std::string& s) override { s = "Circle"; }
    int NumberOfCurves() override { return 1; }
    BOOL CurveClosed(TimeValue, int curve) override { return curve == 0; }
    Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    float LengthOfCurve(TimeValue t, int curve) override;
    // Four Bezier knots on the axes.
    BOOL MakeBezier(TimeValue t, BezierShape& out) override;
    ReferenceTarget* Clone(RemapDir&) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
};
