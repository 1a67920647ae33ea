// The host's path controller.
#include "qvsdk/path_control.h"

#include <cmath>
#include <new>

#include "host_class.h"
#include "qvsdk/node.h"
#include "qvsdk/shape.h"

namespace {

// Chunk id under which Save writes the follow flag and Load looks for it.
constexpr USHORT kFlagsChunk = 0x0100;
// Reference slots: GetReference, SetReference and ReplaceReference index the percent controller
// and the path node by these.
constexpr int REF_PERCENT = 0, REF_PATH = 1;

// Position controller that places its client on curve 0 of a shape node, at a fraction read from
// an animated float controller, and with follow on also turns the client along the curve.
class PathPosition : public IPathPosition {
public:
    PathPosition();
    void GetClassName(std::string& s) override { s = "Path"; }
    INode* GetPath() override { return m_path; }
    BOOL SetPath(INode* node) override;
    Control* GetPercentController() override { return m_percent; }
    void SetFollow(BOOL f) override;
    BOOL GetFollow() override { return m_follow; }

    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) override;
    void SetValue(TimeValue, void*, int, GetSetMethod) override {}

    int NumRefs() override { return 2; }
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* r) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? m_percent : nullptr; }
    std::string SubAnimName(int i) override { return i == 0 ? "Percent" : ""; }
    ReferenceTarget* Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    Control* m_percent = nullptr;
    INode* m_path = nullptr;
    BOOL m_follow = FALSE;
};

// Starts with a default float controller keyed from 0 at the animation start to 1 at the end, so
// the client crosses the whole curve once over the range; SuspendAnimate and ResumeAnimate restore
// the global animate flag afterwards.
PathPosition::PathPosition() {
    if (Control* pc = NewDefaultFloatController(); pc && ReplaceReference(REF_PERCENT, pc) == REF_SUCCEED) {
        float a = 0.0f, b = 1.0f;
        SuspendAnimate();
        AnimateOn();
        pc->SetValue(GetAnimStart(), &a);
        pc->SetValue(GetAnimEnd(), &b);
        ResumeAnimate();
    }
}

// Only a node whose world state at time 0 is a shape is accepted; null or any other node leaves
// the path unchanged and returns FALSE.
BOOL PathPosition::SetPath(INode* node) {
    Object* obj = node ? node->EvalWorldState(0).obj : nullptr;
    if (!obj || obj->SuperClassID() != SHAPE_CLASS_ID) return FALSE;
    if (ReplaceReference(REF_PATH, node) != REF_SUCCEED) return FALSE;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

void PathPosition::SetFollow(BOOL f) {
    m_follow = f;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// On a closed curve only the fraction of the percent counts, so 1.25 gives the same point as 0.25.
// Without a controller the percent is 0, and without a path or curves the point is the origin.
void PathPosition::GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) {
    float x = 0.0f;
    if (m_percent) m_percent->GetValue(t, &x, valid);
    auto* shape = m_path ? dynamic_cast<ShapeObject*>(m_path->EvalWorldState(t).obj) : nullptr;
    Point3 p, tangent(1.0f, 0.0f, 0.0f);
    if (shape && shape->NumberOfCurves() > 0) {
        if (shape->CurveClosed(t, 0)) x -= std::floor(x);
        const Matrix3 tm = m_path->GetObjectTM(t, &valid);
        p = shape->InterpCurve3D(t, 0, x) * tm;
        // The tangent comes from a second sample 0.001 further on; where both samples coincide it
        // stays +X.
        const Point3 q = shape->InterpCurve3D(t, 0, x + 0.001f) * tm;
        if (Length(q - p) > 0.0f) tangent = Normalize(q - p);
        valid &= Interval(t, t);
    }
    // Absolute requests receive only the point; relative ones pass a Matrix3 that the point is
    // prepended to.
    if (method != CTRL_RELATIVE) {
        *static_cast<Point3*>(val) = p;
        return;
    }
    auto& m = *static_cast<Matrix3*>(val);
    // Rows are the tangent, a side perpendicular to world up and their cross product, applied
    // after the incoming matrix; a side of zero length falls back to +Y.
    if (m_follow) {
        const Point3 up(0.0f, 0.0f, 1.0f);
        Point3 side = Normalize(CrossProd(up, tangent));
        if (Length(side) == 0.0f) side = Point3(0.0f, 1.0f, 0.0f);
        Matrix3 r;
        r.SetRow(0, tangent);
        r.SetRow(1, side);
        r.SetRow(2, Normalize(CrossProd(tangent, side)));
        m = m * r;
    }
    m.PreTranslate(p);
}

ReferenceTarget* PathPosition::GetReference(int i) {
    return i == REF_PERCENT ? static_cast<ReferenceTarget*>(m_percent) : i == REF_PATH ? m_path : nullptr;
}

// A percent reference that is not a float controller is stored as null, so ReplaceReference sees
// the mismatch and restores the old one.
void PathPosition::SetReference(int i, ReferenceTarget* r) {
    if (i == REF_PERCENT) {
        auto* c = dynamic_cast<Control*>(r);
        m_percent = c && c->SuperClassID() == CTRL_FLOAT_CLASS_ID ? c : nullptr;
    } else if (i == REF_PATH) {
        m_path = dynamic_cast<INode*>(r);
    }
}

// The percent controller goes through remap, so one shared by several clones maps to a single
// copy; the path node is shared, not copied. Null on failed allocation.
ReferenceTarget* PathPosition::Clone(RemapDir& remap) {
    auto* c = new (std::nothrow) PathPosition();
    if (!c) return nullptr;
    if (m_percent) c->ReplaceReference(REF_PERCENT, remap.CloneRef(m_percent));
    if (m_path) c->ReplaceReference(REF_PATH, m_path);
    c->m_follow = m_follow;
    return c;
}

IOResult PathPosition::Save(ISave* s) {
    s->BeginChunk(kFlagsChunk);
    save_value(s, uint32_t(m_follow));
    s->EndChunk();
    return IO_OK;
}

// Other chunks are skipped, only the low bit of the flag is kept, and reaching the end of the
// level counts as success.
IOResult PathPosition::Load(ILoad* l) {
    IOResult res;
    while ((res = l->OpenChunk()) == IO_OK) {
        uint32_t f = 0;
        if (l->CurChunkID() == kFlagsChunk && (res = load_value(l, f)) == IO_OK) m_follow = f & 1;
        l->CloseChunk();
        if (res != IO_OK) return res;
    }
    return res == IO_END ? IO_OK : res;
}

HostClassDesc<PathPosition> g_path("Path", CTRL_POSITION_CLASS_ID, PATH_CONTROL_CLASS_ID);

}  // namespace

ClassDesc* path_ctrl_desc() { return &g_path; }

IPathPosition* NewPathController() { return new (std::nothrow) PathPosition(); }
