// Bezier splines and the editable spline object.
#include "qvsdk/bezier.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "host_class.h"

namespace {

// Save writes one steps chunk and then one spline chunk per spline; Load takes them in any order
// and skips chunks with other ids.
constexpr USHORT kSplineChunk = 0x0300;
constexpr USHORT kStepsChunk = 0x0301;
// Upper bound on a knot count read from a file, checked together with the chunk length before any
// knot is read.
constexpr uint32_t kMaxKnots = 1u << 20;

// Cubic Bezier in Bernstein form: u = 0 gives a and u = 1 gives d; at u = 0.5 the weights are 1/8,
// 3/8, 3/8, 1/8.
Point3 bezier(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float u) {
    const float v = 1.0f - u;
    return a * (v * v * v) + b * (3.0f * v * v * u) + c * (3.0f * v * u * u) + d * (u * u * u);
}

}  // namespace

int Spline3D::AddKnot(const SplineKnot& k, int where) {
    // An out-of-range position appends: with 3 knots, where = -1 or 7 inserts at 3, and 3 is
    // returned.
    if (where < 0 || where > KnotCount()) where = KnotCount();
    m_knots.insert(m_knots.begin() + where, k);
    // Only the new knot, its neighbours and the ends (which see each other
    // across the closing segment) have new neighbours.
    const int n = KnotCount();
    // Indices that fall outside the knots are skipped, and one named twice (where = 0 also gives
    // end 0) is just recomputed again.
    for (int i : {where - 1, where, where + 1, 0, n - 1})
        if (i >= 0 && i < n) compute_knot(i);
    return where;
}

BOOL Spline3D::DeleteKnot(int i) {
    if (i < 0 || i >= KnotCount()) return FALSE;
    m_knots.erase(m_knots.begin() + i);
    ComputeBezPoints();
    return TRUE;
}

void Spline3D::SetKnot(int i, const SplineKnot& k) {
    if (i < 0 || i >= KnotCount()) return;
    m_knots[size_t(i)] = k;
    ComputeBezPoints();
}

void Spline3D::SetKnotPoint(int i, const Point3& p) {
    if (i < 0 || i >= KnotCount()) return;
    SplineKnot& k = m_knots[size_t(i)];
    // Both handles move by the same offset as the knot, so the curve's shape near the knot is
    // kept; moving a knot from (0,0,0) to (1,0,0) shifts each handle by (1,0,0).
    const Point3 d = p - k.Knot();
    k.SetKnot(p);
    k.SetInVec(k.InVec() + d);
    k.SetOutVec(k.OutVec() + d);
    ComputeBezPoints();
}

int Spline3D::Segments() const {
    const int n = KnotCount();
    // A closed spline adds the segment from the last knot back to the first: 3 knots give 3
    // segments closed, 2 open, and fewer than 2 knots none.
    return n < 2 ? 0 : m_closed ? n : n - 1;
}

void Spline3D::ComputeBezPoints() {
    for (int i = 0; i < KnotCount(); ++i) compute_knot(i);
}

// Corner knots get both handles on the knot; auto knots get handles along the chord from the
// previous to the next knot, each a third of the distance to its neighbour; other types keep their
// handles. With prev (0,0,0), p (3,0,0), next (9,0,0): in (2,0,0), out (5,0,0). An open end uses
// the knot itself as its missing neighbour.
void Spline3D::compute_knot(int i) {
    const int n = KnotCount();
    SplineKnot& k = m_knots[size_t(i)];
    const Point3 p = k.Knot();
    if (k.Ktype() == KTYPE_CORNER) {
        k.SetInVec(p);
        k.SetOutVec(p);
    } else if (k.Ktype() == KTYPE_AUTO) {
        const bool has_prev = m_closed || i > 0, has_next = m_closed || i + 1 < n;
        const Point3 prev = has_prev && n > 1 ? m_knots[size_t((i + n - 1) % n)].Knot() : p;
        const Point3 next = has_next && n > 1 ? m_knots[size_t((i + 1) % n)].Knot() : p;
        const Point3 dir = Normalize(next - prev);
        k.SetInVec(p - dir * (Length(p - prev) / 3.0f));
        k.SetOutVec(p + dir * (Length(next - p) / 3.0f));
    }
}

Point3 Spline3D::InterpBezier3D(int seg, float u) const {
    const int n = KnotCount();
    if (n == 0) return Point3();
    // Segment seg runs from knot seg to knot seg + 1, wrapping to knot 0 for the closing segment;
    // a segment out of range answers knot 0.
    if (seg < 0 || seg >= Segments()) return m_knots[0].Knot();
    const SplineKnot& a = m_knots[size_t(seg)];
    const SplineKnot& b = m_knots[size_t((seg + 1) % n)];
    // The line type of the segment's starting knot decides whether it is straight, whatever the
    // handles hold.
    if (a.Ltype() == LTYPE_LINE) return a.Knot() + (b.Knot() - a.Knot()) * u;
    return bezier(a.Knot(), a.OutVec(), b.InVec(), b.Knot(), u);
}

float Spline3D::SplineLength() const {
    PolyLine l;
    // An approximation: the length of the polyline with 16 steps per segment.
    MakePolyLine(l, 16);
    return l.CurveLength();
}

Point3 Spline3D::InterpCurve3D(float u, int ptype) const {
    const int segs = Segments();
    if (segs == 0) return KnotCount() ? m_knots[0].Knot() : Point3();
    // Normalized parameters go through a 16-step polyline, so the point is on that polyline rather
    // than exactly on the curve.
    if (ptype == PARAM_NORMALIZED) {
        PolyLine l;
        MakePolyLine(l, 16);
        return l.InterpCurve3D(u, PARAM_NORMALIZED);
    }
    if (!std::isfinite(u)) u = 0.0f;
    // Closed splines wrap (1.25 becomes 0.25); open ones clamp to [0, 1].
    u = m_closed ? u - std::floor(u) : std::fmin(std::fmax(u, 0.0f), 1.0f);
    const float s = u * float(segs);
    // Each segment takes an equal share: with 4 segments u = 0.6 gives s = 2.4, segment 2 at 0.4;
    // u = 1 gives s = 4, clamped to segment 3 at 1.
    const int i = std::min(int(s), segs - 1);
    return InterpBezier3D(i, s - float(i));
}

void Spline3D::MakePolyLine(PolyLine& out, int steps, BOOL optimize) const {
    out.pts.clear();
    out.closed = m_closed;
    const int segs = Segments();
    if (KnotCount() == 0) return;
    steps = std::max(steps, 0);
    for (int s = 0; s < segs; ++s) {
        const bool straight = optimize && m_knots[size_t(s)].Ltype() == LTYPE_LINE;
        // Each segment contributes its start and `steps` inner samples; an optimized straight
        // segment gives only its start. Open, 2 knots, steps 2: samples at 0, 1/3, 2/3, then the
        // end knot, 4 points.
        const int n = straight ? 1 : steps + 1;
        for (int k = 0; k < n; ++k) out.pts.push_back(InterpBezier3D(s, float(k) / float(n)));
    }
    // A closed line is not given its first point again; its closed flag joins the ends. A single
    // knot gives one point when open and none when closed.
    if (!m_closed) out.pts.push_back(m_knots.back().Knot());
}

Spline3D* BezierShape::NewSpline() {
    splines.emplace_back();
    // The pointer stays valid only until splines next grows, as std::vector may reallocate.
    return &splines.back();
}

void BezierShape::MakePolyShape(PolyShape& out, int st, BOOL optimize) const {
    // -1 takes this shape's steps, -2 the host's built-in count, and any other value is used as
    // given.
    const int n = st == SHAPE_OWN_STEPS ? steps : st == SHAPE_BUILTIN_STEPS ? kBuiltinShapeSteps : st;
    out.lines.clear();
    for (const Spline3D& s : splines) {
        out.lines.emplace_back();
        s.MakePolyLine(out.lines.back(), n, optimize);
    }
}

Box3 BezierShape::BoundingBox() const {
    Box3 b;
    for (const Spline3D& s : splines)
        for (int i = 0; i < s.KnotCount(); ++i) {
            // Handles are included, so the box holds the whole curve, which lies within its
            // control points.
            b += s.GetKnot(i).Knot();
            b += s.GetKnot(i).InVec();
            b += s.GetKnot(i).OutVec();
        }
    return b;
}

IOResult BezierShape::Save(ISave* s) const {
    s->BeginChunk(kStepsChunk);
    save_value(s, int32_t(steps));
    s->EndChunk();
    for (const Spline3D& sp : splines) {
        s->BeginChunk(kSplineChunk);
        save_value(s, uint32_t(sp.Closed()));
        save_value(s, uint32_t(sp.KnotCount()));
        for (int i = 0; i < sp.KnotCount(); ++i) {
            const SplineKnot& k = sp.GetKnot(i);
            save_value(s, int32_t(k.Ktype()));
            save_value(s, int32_t(k.Ltype()));
            save_value(s, k.Knot());
            save_value(s, k.InVec());
            save_value(s, k.OutVec());
        }
        s->EndChunk();
    }
    return IO_OK;
}

namespace {

IOResult load_spline(ILoad* l, Spline3D& sp) {
    uint32_t closed = 0, n = 0;
    if (load_value(l, closed) != IO_OK || load_value(l, n) != IO_OK) return IO_ERROR;
    // The bytes of one knot as Save writes it: two int32 types and three points; a count too large
    // for the chunk fails here, before any knot is added.
    constexpr ULONG kKnotBytes = 8 + 3 * sizeof(Point3);
    if (n > kMaxKnots || n > l->CurChunkLength() / kKnotBytes) return IO_ERROR;
    for (uint32_t i = 0; i < n; ++i) {
        int32_t kt = 0, lt = 0;
        Point3 p, in, out;
        if (load_value(l, kt) != IO_OK || load_value(l, lt) != IO_OK || load_value(l, p) != IO_OK ||
            load_value(l, in) != IO_OK || load_value(l, out) != IO_OK)
            return IO_ERROR;
        if (kt < KTYPE_AUTO || kt > KTYPE_BEZIER_CORNER || (lt != LTYPE_CURVE && lt != LTYPE_LINE)) return IO_ERROR;
        sp.AddKnot(SplineKnot(kt, lt, p, in, out));
    }
    // The closed flag is set before the handles are computed, because auto knots at the ends take
    // the other end as a neighbour only on closed splines.
    sp.SetClosed(closed != 0);
    sp.ComputeBezPoints();
    return IO_OK;
}

}  // namespace

// Steps keep their previous value unless a steps chunk is read; the first failing chunk is closed
// and its error returned, and IO_END, the normal end, becomes IO_OK.
IOResult BezierShape::Load(ILoad* l) {
    IOResult res;
    splines.clear();
    while ((res = l->OpenChunk()) == IO_OK) {
        if (l->CurChunkID() == kStepsChunk) {
            int32_t n = 0;
            res = load_value(l, n);
            if (res == IO_OK && (n < 0 || n > 100)) res = IO_ERROR;
            if (res == IO_OK) steps = n;
        } else if (l->CurChunkID() == kSplineChunk) {
            Spline3D sp;
            res = load_spline(l, sp);
            if (res == IO_OK) splines.push_back(sp);
        }
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

BOOL SplineShape::CurveClosed(TimeValue, int curve) {
    const Spline3D* s = shape.GetSpline(curve);
    return s && s->Closed();
}

Point3 SplineShape::InterpCurve3D(TimeValue, int curve, float param, int ptype) {
    const Spline3D* s = shape.GetSpline(curve);
    return s ? s->InterpCurve3D(param, ptype) : Point3();
}

float SplineShape::LengthOfCurve(TimeValue, int curve) {
    const Spline3D* s = shape.GetSpline(curve);
    return s ? s->SplineLength() : 0.0f;
}

void SplineShape::MakePolyShape(TimeValue, PolyShape& out, int steps, BOOL optimize) {
    shape.MakePolyShape(out, steps, optimize);
}

BOOL SplineShape::MakeBezier(TimeValue, BezierShape& out) {
    out = shape;
    return TRUE;
}

int SplineShape::NumPoints() {
    int n = 0;
    // Three points per knot, in handle, knot, out handle, in the order locate counts them.
    for (const Spline3D& s : shape.splines) n += 3 * s.KnotCount();
    return n;
}

namespace {
// The spline, knot and handle (0 in, 1 knot, 2 out) of point i.
bool locate(BezierShape& shape, int i, Spline3D*& sp, int& knot, int& part) {
    // With a first spline of 2 knots (6 points), i = 7 lands on the second spline's knot 0, part
    // 1.
    if (i < 0) return false;
    for (Spline3D& s : shape.splines) {
        if (i < 3 * s.KnotCount()) {
            sp = &s, knot = i / 3, part = i % 3;
            return true;
        }
        i -= 3 * s.KnotCount();
    }
    return false;
}
}  // namespace

Point3 SplineShape::GetPoint(int i) {
    Spline3D* s = nullptr;
    int k = 0, part = 0;
    if (!locate(shape, i, s, k, part)) return Point3();
    const SplineKnot& kn = s->GetKnot(k);
    return part == 0 ? kn.InVec() : part == 1 ? kn.Knot() : kn.OutVec();
}

void SplineShape::SetPoint(int i, const Point3& p) {
    Spline3D* s = nullptr;
    int k = 0, part = 0;
    if (!locate(shape, i, s, k, part)) return;
    // Written as given: a deformation moves handles with their knots.
    SplineKnot kn = s->GetKnot(k);
    if (part == 0) kn.SetInVec(p);
    else if (part == 1) kn.SetKnot(p);
    else kn.SetOutVec(p);
    // Auto and corner knots would have their handles recomputed by SetKnot, undoing the written
    // point, so they become Bezier corners.
    if (kn.Ktype() == KTYPE_AUTO || kn.Ktype() == KTYPE_CORNER) kn.SetKtype(KTYPE_BEZIER_CORNER);
    s->SetKnot(k, kn);
}

ReferenceTarget* SplineShape::Clone(RemapDir&) {
    // Answers nullptr when allocation fails.
    auto* c = new (std::nothrow) SplineShape();
    if (c) c->shape = shape;
    return c;
}

IOResult SplineShape::Save(ISave* s) { return shape.Save(s); }
IOResult SplineShape::Load(ILoad* l) { return shape.Load(l); }

SplineShape* NewSplineShape() { return new (std::nothrow) SplineShape(); }

namespace {
HostClassDesc<SplineShape> g_spline("Editable Spline", SHAPE_CLASS_ID, splineShapeClassID);
}  // namespace
ClassDesc* spline_shape_desc() { return &g_spline; }
