// runway modifier: the shape rebuild, saving and cloning.
#include "runway.h"

#include <algorithm>

#include "qvsdk/bezier.h"
#include "qvsdk/io.h"

namespace runway {
namespace {

// Corner knots joined by straight segments, handles on their knots.
void add_spline(BezierShape& shape, const PolyLine& l) {
    // Each knot is a corner with both handles on its point, so each segment is straight and the
    // spline follows the polyline exactly.
    Spline3D* sp = shape.NewSpline();
    for (const Point3& p : l.pts) sp->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
    sp->SetClosed(l.closed);
}

}  // namespace

void Runway::ModifyObject(TimeValue t, ModContext&, ObjectState* os, INode*) {
    // Only SplineShape input is rebuilt; anything else passes through untouched.
    auto* obj = os ? dynamic_cast<SplineShape*>(os->obj) : nullptr;
    if (!obj) return;
    // Valid only at t, narrowed further by the input's geometry and topology validity.
    Interval iv(t, t);
    iv &= obj->ChannelValidity(t, GEOM_CHAN_NUM);
    iv &= obj->ChannelValidity(t, TOPO_CHAN_NUM);
    // Straight segments keep only their ends, so a line's knots are its
    // polyline's points; curves take the built-in steps.
    PolyShape polys;
    obj->shape.MakePolyShape(polys, SHAPE_BUILTIN_STEPS, TRUE);
    const Settings k{mode, symmetric != 0, amount};
    BezierShape next;
    next.steps = obj->shape.steps;
    // polys.lines[i] is paired with splines[i], so this needs one polyline per spline, in the same
    // order.
    for (size_t i = 0; i < polys.lines.size(); ++i) {
        std::vector<PolyLine> lines;
        // A spline without crossings is kept as it was, handles and all.
        if (!rebuild(polys.lines[i], k, lines)) next.splines.push_back(obj->shape.splines[i]);
        for (const PolyLine& l : lines) add_spline(next, l);
    }
    // The old splines are replaced all at once, and selections are rebuilt for the new spline
    // count.
    obj->shape = std::move(next);
    obj->shape.UpdateSels();
    // Channels 0 through 6 all take iv.
    for (int c = 0; c <= 6; ++c) obj->SetChannelValidity(c, iv);
    obj->shape.InvalidateGeomCache();
}

IOResult Runway::Save(ISave* s) {
    if (IOResult r = Modifier::Save(s); r != IO_OK) return r;
    // Chunks go out as mode, symmetric, amount, segments, four bytes each. Mode and symmetric are
    // written unsigned and read back signed.
    const std::pair<USHORT, uint32_t> ints[] = {{CHUNK_MODE, uint32_t(mode)}, {CHUNK_SYMMETRIC, uint32_t(symmetric)}};
    for (const auto& [id, v] : ints) {
        s->BeginChunk(id);
        save_value(s, v);
        s->EndChunk();
    }
    s->BeginChunk(CHUNK_AMOUNT);
    save_value(s, amount);
    s->EndChunk();
    s->BeginChunk(CHUNK_SEGMENTS);
    save_value(s, int32_t(segments));
    s->EndChunk();
    return IO_OK;
}

IOResult Runway::Load(ILoad* l) {
    if (IOResult r = Modifier::Load(l); r != IO_OK) return r;
    IOResult res;
    // Reads chunks in any order until OpenChunk stops returning IO_OK. Unknown ids are skipped,
    // and a failed read returns its error after the chunk is closed. IO_END is the normal end.
    // Segments is clamped, e.g. 300 becomes 256.
    while ((res = l->OpenChunk()) == IO_OK) {
        int32_t v = 0;
        switch (l->CurChunkID()) {
        case CHUNK_MODE: res = load_value(l, v), mode = v; break;
        case CHUNK_SYMMETRIC: res = load_value(l, v), symmetric = v; break;
        case CHUNK_AMOUNT: res = load_value(l, amount); break;
        case CHUNK_SEGMENTS: res = load_value(l, v), segments = std::clamp(v, 1, 256); break;
        default: break;
        }
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

ReferenceTarget* Runway::Clone(RemapDir&) {
    Runway* c = frame::create<Runway>();
    if (!c) return nullptr;
    // Only the four settings are copied, so the clone starts with m_editing false.
    c->mode = mode, c->symmetric = symmetric, c->amount = amount, c->segments = segments;
    return c;
}

}  // namespace runway
