// Bezier splines: knots with their types and handles, splines, shapes made
// of splines, and the host's editable spline object.
//
// A segment runs from knot i to knot i+1 (a closed spline also from the last
// knot to the first). A segment whose first knot has line type LTYPE_LINE is
// straight; otherwise it is the cubic Bezier curve through the knot points
// with the first knot's out handle and the second knot's in handle. Handles
// are absolute positions. Corner knots have their handles on the knot
// point; smooth (auto) knots get handles along the line between their
// neighbours, a third of the way to each; Bezier knots keep the handles they
// are given.
#pragma once

#include <vector>

#include "qvsdk/io.h"
#include "qvsdk/shape.h"

constexpr int KTYPE_AUTO = 0;  // smooth
constexpr int KTYPE_CORNER = 1;
constexpr int KTYPE_BEZIER = 2;
constexpr int KTYPE_BEZIER_CORNER = 3;
constexpr int LTYPE_CURVE = 0;
constexpr int LTYPE_LINE = 1;

class SplineKnot {
public:
    SplineKnot() = default;
    SplineKnot(int ktype, int ltype, Point3 p, Point3 in, Point3 out)
        : m_ktype(ktype), m_ltype(ltype), m_p(p), m_in(in), m_out(out) {}
    int Ktype() const { return m_ktype; }
    int Ltype() const { return m_ltype; }
    Point3 Knot() const { return m_p; }
    Point3 InVec() const { return m_in; }
    Point3 OutVec() const { return m_out; }
    void SetKtype(int t) { m_ktype = t; }
    void SetLtype(int t) { m_ltype = t; }
    void SetKnot(const Point3& p) { m_p = p; }
    void SetInVec(const Point3& p) { m_in = p; }
    void SetOutVec(const Point3& p) { m_out = p; }
    bool operator==(const SplineKnot&) const = default;

private:
    int m_ktype = KTYPE_CORNER;
    int m_ltype = LTYPE_CURVE;
    Point3 m_p, m_in, m_out;
};

class Spline3D {
public:
    // Inserts before knot `where` (-1 appends); the new knot's index.
    int AddKnot(const SplineKnot& k, int where = -1);
    BOOL DeleteKnot(int i);
    int KnotCount() const { return int(m_knots.size()); }
    const SplineKnot& GetKnot(int i) const { return m_knots[size_t(i)]; }
    void SetKnot(int i, const SplineKnot& k);
    Point3 GetKnotPoint(int i) const { return m_knots[size_t(i)].Knot(); }
    void SetKnotPoint(int i, const Point3& p);
    void SetClosed(BOOL closed = TRUE) {
        m_closed = closed != 0;
        ComputeBezPoints();
    }
    void SetOpen() { SetClosed(FALSE); }
    BOOL Closed() const { return m_closed; }
    int Segments() const;
    // Recomputes the handles of smooth and corner knots (done by every
    // change through the calls above).
    void ComputeBezPoints();
    // Point on segment seg at u in [0, 1].
    Point3 InterpBezier3D(int seg, float u) const;
    // Point at u in [0, 1] over the whole spline (segments share u equally,
    // or by length with PARAM_NORMALIZED).
    Point3 InterpCurve3D(float u, int ptype = PARAM_SIMPLE) const;
    float SplineLength() const;
    // steps points between knots; optimize keeps straight segments whole.
    void MakePolyLine(PolyLine& out, int steps, BOOL optimize = FALSE) const;
    bool operator==(const Spline3D&) const = default;

private:
    // The handles of knot i from its neighbours (corner and smooth knots).
    void compute_knot(int i);
    std::vector<SplineKnot> m_knots;
    bool m_closed = false;
};

class BezierShape {
public:
    std::vector<Spline3D> splines;
    int steps = kBuiltinShapeSteps;  // interpolation steps between knots

    Spline3D* NewSpline();
    int SplineCount() const { return int(splines.size()); }
    Spline3D* GetSpline(int i) { return i >= 0 && i < SplineCount() ? &splines[size_t(i)] : nullptr; }
    void NewShape() { splines.clear(); }
    void MakePolyShape(PolyShape& out, int steps = SHAPE_OWN_STEPS, BOOL optimize = FALSE) const;
    // Kept for callers that rebuild a shape: selection and caches are
    // derived on demand here.
    void UpdateSels() {}
    void InvalidateGeomCache() {}
    Box3 BoundingBox() const;
    IOResult Save(ISave* isave) const;
    IOResult Load(ILoad* iload);
};

// The host's editable spline object: a Bezier shape that modifiers work on.
class SplineShape : public ShapeObject {
public:
    BezierShape shape;
    Class_ID ClassID() override { return splineShapeClassID; }
    void GetClassName(std::string& s) override { s = "Editable Spline"; }
    int NumberOfCurves() override { return shape.SplineCount(); }
    BOOL CurveClosed(TimeValue t, int curve) override;
    Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    float LengthOfCurve(TimeValue t, int curve) override;
    void MakePolyShape(TimeValue t, PolyShape& out, int steps = SHAPE_OWN_STEPS, BOOL optimize = FALSE) override;
    BOOL MakeBezier(TimeValue t, BezierShape& out) override;
    // Points: per knot its in handle, the knot, its out handle.
    int IsDeformable() override { return 1; }
    int NumPoints() override;
    Point3 GetPoint(int i) override;
    void SetPoint(int i, const Point3& p) override;
    ReferenceTarget* Clone(RemapDir&) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
};

SplineShape* NewSplineShape();
