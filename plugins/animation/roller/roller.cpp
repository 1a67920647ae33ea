// roller: references, evaluation along the path, copy, clone, save and load.
#include "roller.h"

#include <cmath>

namespace roller {
namespace {
// The marker, bank and offset chunks are empty and only their presence matters; the other three
// hold one float each.
constexpr USHORT kJointChunk = 0x1001, kMarkerChunk = 0x1002, kBankChunk = 0x1003, kBankAmountChunk = 0x1004,
                 kSmoothChunk = 0x1005, kRadiusChunk = 0x1006, kOffsetChunk = 0x1007;
}  // namespace

// A loading roller gets its percent from Load; a new one gets a percent keyed 0 at the animation
// start and 1 at the end.
Roller::Roller(BOOL loading) {
    SetORT(ORT_CONSTANT, ORT_BEFORE);
    SetORT(ORT_CONSTANT, ORT_AFTER);
    if (loading) return;
    ReplaceReference(REF_PERCENT, NewDefaultFloatController());
    if (!m_percent) return;
    // One trip along the whole path over the active range.
    SuspendAnimate();
    AnimateOn();
    float v = 0.0f;
    m_percent->SetValue(GetAnimStart(), &v);
    v = 1.0f;
    m_percent->SetValue(GetAnimEnd(), &v);
    ResumeAnimate();
}

ReferenceTarget* Roller::GetReference(int i) {
    if (i == REF_PERCENT) return m_percent;
    if (i == REF_PATH) return m_path;
    return nullptr;
}

void Roller::SetReference(int i, ReferenceTarget* r) {
    if (i == REF_PERCENT) {
        auto* c = dynamic_cast<Control*>(r);
        // Only a float controller is accepted as the percent; anything else leaves it null.
        m_percent = c && c->SuperClassID() == CTRL_FLOAT_CLASS_ID ? c : nullptr;
    } else if (i == REF_PATH) {
        m_path = dynamic_cast<INode*>(r);
    }
    // A new percent or path makes every cached value stale.
    m_valid.SetEmpty();
    forget_walk();
}

RefResult Roller::NotifyRefChanged(Interval, ReferenceTarget* target, PartID&, RefMessage msg) {
    // A deleted path is dropped here and the panel label falls back to "None".
    if (msg == REFMSG_TARGET_DELETED && target && target == m_path) {
        m_path = nullptr;
        panel_path_changed(this);
    }
    if (msg == REFMSG_CHANGE || msg == REFMSG_TARGET_DELETED) {
        m_valid.SetEmpty();
        forget_walk();
    }
    return REF_SUCCEED;
}

void Roller::set_flag(UBYTE bit, bool on) {
    m_flags = on ? UBYTE(m_flags | bit) : UBYTE(m_flags & ~bit);
    changed();
}

void Roller::changed() {
    m_valid.SetEmpty();
    forget_walk();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

float Roller::percent_at(TimeValue t, Interval& valid) {
    float x = 0.0f;
    GetFloatValue(m_percent, t, x, valid);
    if (x < 0.0f || x > 1.0f || (m_flags & FLAG_CLOSED)) x = std::fmod(x, 1.0f);
    if (x < 0.0f) x += 1.0f;
    return x;
}

// Only usable inside evaluate, which sets m_shape; at other times the point is zero.
Point3 Roller::path_point(TimeValue t, float x) {
    if (!m_shape || !m_path) return Point3();
    return m_shape->InterpCurve3D(t, 0, x, PARAM_SIMPLE) * m_path->GetObjectTM(t);
}

// The tangent comes from samples 0.001 either side of the percent; row 1 is the horizontal side
// vector z × tangent, row 2 completes the frame.
Matrix3 Roller::path_frame(TimeValue t) {
    Matrix3 m;
    Interval iv = FOREVER;
    const float x = percent_at(t, iv);
    const Point3 a = path_point(t, std::fmod(x - 0.001f, 1.0f));
    const Point3 b = path_point(t, std::fmod(x + 0.001f, 1.0f));
    const Point3 r0 = Normalize(b - a);
    const Point3 r1 = Point3(0.0f, 0.0f, 1.0f) ^ r0;
    m.SetRow(0, r0);
    m.SetRow(1, r1);
    m.SetRow(2, r0 ^ r1);
    if (!(m_flags & FLAG_BANK)) return m;

    const bool closed = m_shape && m_shape->CurveClosed(t, 0);
    const float s = m_smooth;
    // On an open path the window of samples is kept inside 0..1: smoothness 0.04 at x = 0.9 starts
    // at 0.78, and 0.78 + 0.28 > 1 moves it to 0.72.
    float p = x - 3.0f * s;
    if (!closed) {
        if (p + 7.0f * s > 1.0f) p = 1.0f - 7.0f * s;
        if (p < 0.0f) p = 0.0f;
    }
    Point3 p0 = path_point(t, p);
    p += s;
    Point3 p1 = path_point(t, p);
    p += s;
    float sum = 0.0f;
    int count = 0;
    for (int k = 0; k < 5; ++k) {
        if (!closed && p > 1.0f) break;
        p = std::fmod(p, 1.0f);
        const Point3 p2 = path_point(t, p);
        const Point3 d0 = p1 - p0, d1 = p2 - p1;
        Point3 u0 = Normalize(d0), u1 = Normalize(d1);
        u0.z = 0.0f;
        u1.z = 0.0f;
        // Coincident samples carry no turn (and would divide by zero).
        const float len = d0.Length();
        // Each step adds the z of the cross product of the flattened directions, times the bank
        // amount, over the segment length; the mean over the steps becomes the bank roll about X.
        if (len > 0.0f) sum += (u1 ^ u0).z * m_bank / len;
        ++count;
        p += s;
        p0 = p1;
        p1 = p2;
    }
    if (count > 0) m.PreRotateX(sum / float(count));
    return m;
}

namespace {
// A mark of the walk is kept every 163840 ticks, so a later restart need not walk from tick 0.
constexpr TimeValue kMarkEvery = 160 * 1024;
}  // namespace

// A walk is reusable only if it started, has not passed t, and was made for the same shape, path
// and closed state.
bool Roller::walk_holds(const Walk& w, TimeValue t) const {
    return w.at >= 0 && w.at <= t && w.shape == m_shape && w.path == m_path &&
           w.closed == ((m_flags & FLAG_CLOSED) != 0);
}

void Roller::forget_walk() {
    m_walk = Walk{};
    m_marks.clear();
}

// From the latest mark at or before t, or from tick 0.
void Roller::restart_walk(TimeValue t) {
    while (!m_marks.empty() && !walk_holds(m_marks.back(), t)) m_marks.pop_back();
    if (!m_marks.empty()) {
        m_walk = m_marks.back();
        return;
    }
    Interval iv = FOREVER;
    m_walk = Walk{0, percent_at(0, iv), {}, 0.0, m_shape, m_path, (m_flags & FLAG_CLOSED) != 0};
    m_walk.point = path_point(0, m_walk.pct);
}

// The distance along the path is summed in 160-tick steps, signed by whether the percent rose or
// fell; the angle is distance over radius, so radius 2 and distance 10 give 5 radians.
Matrix3 Roller::rolling(TimeValue t) {
    Interval iv = FOREVER;
    if (!walk_holds(m_walk, t)) restart_walk(t);
    // The s > m_walk.at test ends the loop if s wraps past the largest tick value.
    for (TimeValue s = m_walk.at + 160; s <= t && s > m_walk.at; s += 160) {
        const float pct = percent_at(s, iv);
        const Point3 pt = path_point(s, pct);
        const double d = (pt - m_walk.point).Length();
        m_walk.dist += pct >= m_walk.pct ? d : -d;
        m_walk.point = pt;
        m_walk.pct = pct;
        m_walk.at = s;
        // Marks are kept in rising time order, which restart_walk relies on when it pops from the
        // back.
        if (s % kMarkEvery == 0 && (m_marks.empty() || m_marks.back().at < s)) m_marks.push_back(m_walk);
        if (s > TIME_PosInfinity - 160) break;
    }
    const double dist = m_walk.dist;
    Matrix3 m;
    // A radius of 0 would turn by an infinite angle: such a wheel does not roll.
    if (m_radius != 0.0f) m.RotateY(float(dist * M_PI * 2.0 / (double(m_radius) * 2.0 * M_PI)));
    return m;
}

ShapeObject* Roller::usable_shape(TimeValue t) {
    if (!m_path) return nullptr;
    Object* obj = m_path->EvalWorldState(t).obj;
    if (!obj || obj->SuperClassID() != SHAPE_CLASS_ID) return nullptr;
    auto* shape = dynamic_cast<ShapeObject*>(obj);
    return shape && shape->NumberOfCurves() > 0 ? shape : nullptr;
}

// m_valid is narrowed only by the percent read below; if it ends empty the result is cached for
// the instant t.
void Roller::evaluate(TimeValue t) {
    if (m_valid.InInterval(t)) return;
    m_valid = FOREVER;
    m_shape = usable_shape(t);
    if (m_shape) {
        const Matrix3 m1 = path_frame(t);
        const Matrix3 m2 = rolling(t);
        m_rot = Quat(m2 * m1);
        m_pos = path_point(t, percent_at(t, m_valid));
        if (m_flags & FLAG_OFFSET) {
            // With banking the offset follows the tilted frame's z axis; without it the position
            // is raised along world z.
            if (m_flags & FLAG_BANK) m_pos += VectorTransform(m1, Point3(0.0f, 0.0f, m_radius));
            else m_pos.z += m_radius;
        }
        // The closed flag is updated after the percent is read, so it governs wrapping from the
        // next evaluation on.
        if (m_shape->CurveClosed(t, 0)) m_flags |= FLAG_CLOSED;
        else m_flags &= UBYTE(~FLAG_CLOSED);
    }
    // Cleared so path_point, path_frame and rolling see a shape only during evaluate.
    m_shape = nullptr;
    if (m_valid.Empty()) m_valid.SetInstant(t);
}

// CTRL_ABSOLUTE writes only the position; any other method writes a full matrix with rotation and
// position.
void Roller::GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) {
    evaluate(t);
    valid &= m_valid;
    if (method == CTRL_ABSOLUTE) {
        *static_cast<Point3*>(val) = m_pos;
        return;
    }
    Matrix3& m = *static_cast<Matrix3*>(val);
    m_rot.MakeMatrix(m);
    m.SetTrans(m_pos);
}

// From another roller the percent and path are shared and its cached pose taken; from any other
// controller only its position at time 0 is taken.
void Roller::Copy(Control* from) {
    if (!from || from == this) return;
    if (auto* r = dynamic_cast<Roller*>(from)) {
        ReplaceReference(REF_PERCENT, r->m_percent);
        ReplaceReference(REF_PATH, r->m_path);
        m_pos = r->m_pos;
        m_rot = r->m_rot;
        m_valid = r->m_valid;
    } else {
        m_valid = FOREVER;
        from->GetValue(0, &m_pos, m_valid, CTRL_ABSOLUTE);
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// The percent is cloned through remap, or replaced by a new default when absent; the path node is
// shared, and the cache is emptied so the copy re-evaluates.
ReferenceTarget* Roller::Clone(RemapDir& remap) {
    Roller* c = frame::create<Roller>(FALSE);
    if (!c) return nullptr;
    ReferenceTarget* pct = m_percent ? remap.CloneRef(m_percent) : NewDefaultFloatController();
    c->ReplaceReference(REF_PERCENT, pct);
    c->ReplaceReference(REF_PATH, m_path);
    c->m_flags = m_flags;
    c->m_bank = m_bank;
    c->m_smooth = m_smooth;
    c->m_radius = m_radius;
    c->m_pos = m_pos;
    c->m_rot = m_rot;
    c->m_valid.SetEmpty();
    return c;
}

// The marker chunk is always written and each flag chunk only while its flag is set, which Load
// turns back into flags.
IOResult Roller::Save(ISave* isave) {
    if (auto* jp = dynamic_cast<JointParams*>(GetAProp(PROPID_JOINTPARAMS))) {
        isave->BeginChunk(kJointChunk);
        jp->Save(isave);
        isave->EndChunk();
    }
    isave->BeginChunk(kMarkerChunk);
    isave->EndChunk();
    if (m_flags & FLAG_BANK) {
        isave->BeginChunk(kBankChunk);
        isave->EndChunk();
    }
    const std::pair<USHORT, float> values[] = {{kBankAmountChunk, m_bank}, {kSmoothChunk, m_smooth}, {kRadiusChunk, m_radius}};
    for (const auto& [id, v] : values) {
        isave->BeginChunk(id);
        save_value(isave, v);
        isave->EndChunk();
    }
    if (m_flags & FLAG_OFFSET) {
        isave->BeginChunk(kOffsetChunk);
        isave->EndChunk();
    }
    return IO_OK;
}

// Radius starts at 1 so data without a radius chunk still rolls; unknown chunks are skipped, the
// first failing chunk ends loading, and IO_END after the last chunk counts as success.
IOResult Roller::Load(ILoad* iload) {
    m_radius = 1.0f;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        switch (iload->CurChunkID()) {
        case kJointChunk: {
            auto* jp = frame::create<JointParams>(0x80000000, 1, 100.0f);
            res = jp ? jp->Load(iload) : IO_ERROR;
            if (res == IO_OK) AddAProp(PROPID_JOINTPARAMS, jp);
            else delete jp;
            break;
        }
        case kMarkerChunk: m_flags |= FLAG_MARKER; break;
        case kBankChunk: m_flags |= FLAG_BANK; break;
        case kOffsetChunk: m_flags |= FLAG_OFFSET; break;
        case kBankAmountChunk: res = load_value(iload, m_bank); break;
        case kSmoothChunk: res = load_value(iload, m_smooth); break;
        case kRadiusChunk: res = load_value(iload, m_radius); break;
        default: break;
        }
        iload->CloseChunk();
        if (res != IO_OK) return res;
    }
    m_valid.SetEmpty();
    forget_walk();
    return res == IO_END ? IO_OK : res;
}

}  // namespace roller
