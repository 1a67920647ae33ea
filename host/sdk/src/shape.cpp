// Polylines and the host's line and circle shapes.
#include <cmath>
#include <new>

#include "host_class.h"
#include "qvsdk/bezier.h"
#include "qvsdk/shape.h"

// An open line of n points has n-1 segments and a closed one n, the last wrapping to the first
// point; fewer than two points give none.
int PolyLine::Segments() const {
    const int n = int(pts.size());
    return n < 2 ? 0 : closed ? n : n - 1;
}

float PolyLine::CurveLength() const {
    float len = 0;
    const int segs = Segments();
    for (int i = 0; i < segs; ++i) len += Length(pts[size_t((i + 1) % int(pts.size()))] - pts[size_t(i)]);
    return len;
}

// Non-finite u counts as 0; u is clamped to 0..1 on an open line and wrapped on a closed one.
// Normalized parameters follow arc length: with segments 1 and 3 long, u = 0.5 wants 2, passes the
// first and lands a third along the second. Otherwise segments share u equally: with 4 segments, u
// = 0.6 gives s = 2.4, 40% along segment 2.
Point3 PolyLine::InterpCurve3D(float u, int ptype) const {
    const int n = int(pts.size());
    if (n == 0) return Point3();
    const int segs = Segments();
    if (segs == 0) return pts[0];
    if (!std::isfinite(u)) u = 0.0f;
    u = closed ? u - std::floor(u) : std::fmin(std::fmax(u, 0.0f), 1.0f);
    auto seg_point = [&](int i, float f) {
        const Point3& a = pts[size_t(i)];
        const Point3& b = pts[size_t((i + 1) % n)];
        return a + (b - a) * f;
    };
    if (ptype == PARAM_NORMALIZED) {
        const float total = CurveLength();
        float want = u * total;
        for (int i = 0; i < segs; ++i) {
            const float l = Length(pts[size_t((i + 1) % n)] - pts[size_t(i)]);
            // The last segment absorbs rounding leftovers; a zero-length segment yields its start.
            if (want <= l || i == segs - 1) return seg_point(i, l > 0 ? std::fmin(want / l, 1.0f) : 0.0f);
            want -= l;
        }
    }
    const float s = u * float(segs);
    // u = 1 makes s equal segs, and the clamp keeps it at the end of the last segment.
    const int i = std::min(int(s), segs - 1);
    return seg_point(i, s - float(i));
}

// Shapes with a Bezier form let it make the polylines. Others are sampled evenly by parameter in
// 4*(steps+1) intervals per curve, negative steps meaning kBuiltinShapeSteps; steps 0 gives 5
// points on an open curve and 4 on a closed one, which stops short of 1.
void ShapeObject::MakePolyShape(TimeValue t, PolyShape& out, int steps, BOOL optimize) {
    BezierShape bez;
    if (MakeBezier(t, bez)) {
        bez.MakePolyShape(out, steps, optimize);
        return;
    }
    // Shapes without knots: samples along each curve.
    const int n = 4 * ((steps < 0 ? kBuiltinShapeSteps : steps) + 1);
    out.lines.clear();
    for (int c = 0; c < NumberOfCurves(); ++c) {
        PolyLine l;
        l.closed = CurveClosed(t, c) != 0;
        for (int i = 0; i <= n - (l.closed ? 1 : 0); ++i) l.pts.push_back(InterpCurve3D(t, c, float(i) / float(n)));
        out.lines.push_back(l);
    }
}

int ShapeObject::CanConvertToType(Class_ID type) {
    return type == genericShapeClassID || type == splineShapeClassID || type == defObjectClassID;
}

// A shape that builds its own Bezier form returns with it; otherwise each sampled point becomes a
// corner knot with both handles on the knot. Null for unsupported types or when no spline shape is
// made.
Object* ShapeObject::ConvertToType(TimeValue t, Class_ID type) {
    if (!CanConvertToType(type)) return nullptr;
    SplineShape* s = NewSplineShape();
    if (!s || MakeBezier(t, s->shape)) return s;
    // No knots of its own: corner knots on its polylines.
    PolyShape poly;
    MakePolyShape(t, poly, SHAPE_BUILTIN_STEPS);
    for (const PolyLine& l : poly.lines) {
        Spline3D* sp = s->shape.NewSpline();
        for (const Point3& p : l.pts) sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
        sp->SetClosed(l.closed);
    }
    return s;
}

// Bounds the sampled points rather than the exact curves.
Box3 ShapeObject::GetBoundingBox(TimeValue t) {
    PolyShape poly;
    MakePolyShape(t, poly, SHAPE_BUILTIN_STEPS);
    Box3 b;
    for (const PolyLine& l : poly.lines)
        for (const Point3& p : l.pts) b += p;
    return b;
}

// Each stored polyline becomes one spline of corner knots with handles on the knots, keeping its
// closed flag.
BOOL LineShape::MakeBezier(TimeValue, BezierShape& out) {
    out.NewShape();
    for (const PolyLine& l : shape.lines) {
        Spline3D* sp = out.NewSpline();
        for (const Point3& p : l.pts) sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
        sp->SetClosed(l.closed);
    }
    return TRUE;
}

BOOL CircleShape::MakeBezier(TimeValue, BezierShape& out) {
    // Handle length of a quarter circle.
    constexpr float kKappa = 0.5522847f;
    out.NewShape();
    Spline3D* sp = out.NewSpline();
    // Knots at 0, 90, 180 and 270 degrees in the XY plane, with handles along the tangent of
    // length radius times kKappa.
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * float(M_PI) * 0.5f;
        const Point3 p(radius * std::cos(a), radius * std::sin(a), 0.0f);
        const Point3 tangent(-std::sin(a) * radius * kKappa, std::cos(a) * radius * kKappa, 0.0f);
        sp->AddKnot(SplineKnot(KTYPE_BEZIER, LTYPE_CURVE, p, p - tangent, p + tangent));
    }
    sp->SetClosed();
    return TRUE;
}

Class_ID LineShape::ClassID() { return host_ids::kLineShape; }

// Curves out of range count as open.
BOOL LineShape::CurveClosed(TimeValue, int curve) {
    return curve >= 0 && curve < NumberOfCurves() && shape.lines[size_t(curve)].closed;
}

Point3 LineShape::InterpCurve3D(TimeValue, int curve, float param, int ptype) {
    if (curve < 0 || curve >= NumberOfCurves()) return Point3();
    return shape.lines[size_t(curve)].InterpCurve3D(param, ptype);
}

float LineShape::LengthOfCurve(TimeValue, int curve) {
    if (curve < 0 || curve >= NumberOfCurves()) return 0.0f;
    return shape.lines[size_t(curve)].CurveLength();
}

ReferenceTarget* LineShape::Clone(RemapDir&) {
    auto* c = new (std::nothrow) LineShape();
    if (c) c->shape = shape;
    return c;
}

namespace {
constexpr USHORT kLineChunk = 0x0200;
constexpr USHORT kRadiusChunk = 0x0210;
}  // namespace

// One chunk per polyline: closed flag and point count as 32-bit values, then the points.
IOResult LineShape::Save(ISave* s) {
    for (const PolyLine& l : shape.lines) {
        s->BeginChunk(kLineChunk);
        save_value(s, uint32_t(l.closed));
        save_value(s, uint32_t(l.pts.size()));
        for (const Point3& p : l.pts) save_value(s, p);
        s->EndChunk();
    }
    return IO_OK;
}

// Replaces all lines; a point count larger than the chunk could hold is refused before reading,
// and a line that fails partway is dropped with the error. Unknown chunks are skipped.
IOResult LineShape::Load(ILoad* l) {
    shape.lines.clear();
    IOResult res;
    while ((res = l->OpenChunk()) == IO_OK) {
        if (l->CurChunkID() == kLineChunk) {
            PolyLine line;
            uint32_t closed = 0, n = 0;
            res = load_value(l, closed) == IO_OK && load_value(l, n) == IO_OK ? IO_OK : IO_ERROR;
            if (res == IO_OK && n > l->CurChunkLength() / sizeof(Point3)) res = IO_ERROR;
            for (uint32_t i = 0; res == IO_OK && i < n; ++i) {
                Point3 p;
                res = load_value(l, p);
                line.pts.push_back(p);
            }
            line.closed = closed != 0;
            if (res == IO_OK) shape.lines.push_back(std::move(line));
        }
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

Class_ID CircleShape::ClassID() { return host_ids::kCircleShape; }

// Only the fraction of param sets the angle, so 0.25 and 1.25 both give (0, radius); non-finite
// param counts as 0 and any curve but 0 gives the origin.
Point3 CircleShape::InterpCurve3D(TimeValue, int curve, float param, int) {
    if (curve != 0) return Point3();
    if (!std::isfinite(param)) param = 0.0f;
    const double a = double(param - std::floor(param)) * 2.0 * M_PI;
    return Point3(radius * std::cos(a), radius * std::sin(a), 0.0);
}

float CircleShape::LengthOfCurve(TimeValue, int curve) { return curve == 0 ? float(2.0 * M_PI) * radius : 0.0f; }

ReferenceTarget* CircleShape::Clone(RemapDir&) {
    auto* c = new (std::nothrow) CircleShape();
    if (c) c->radius = radius;
    return c;
}

IOResult CircleShape::Save(ISave* s) {
    s->BeginChunk(kRadiusChunk);
    save_value(s, radius);
    s->EndChunk();
    return IO_OK;
}

// The radius keeps its current value when no radius chunk is present.
IOResult CircleShape::Load(ILoad* l) {
    IOResult res;
    while ((res = l->OpenChunk()) == IO_OK) {
        if (l->CurChunkID() == kRadiusChunk) res = load_value(l, radius);
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

namespace {
HostClassDesc<LineShape> g_line("Line", SHAPE_CLASS_ID, host_ids::kLineShape);
HostClassDesc<CircleShape> g_circle("Circle", SHAPE_CLASS_ID, host_ids::kCircleShape);
}  // namespace

ClassDesc* line_shape_desc() { return &g_line; }
ClassDesc* circle_shape_desc() { return &g_circle; }
