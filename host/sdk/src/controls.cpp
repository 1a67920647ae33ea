// The host's default keyed controllers and joint parameters.
#include <new>

#include "host_class.h"
#include "keytrack.h"
#include "qvsdk/control.h"
#include "qvsdk/geometry.h"

void Control::SetORT(int ort, int type) {
    // A type that matches neither constant changes nothing.
    if (type == ORT_BEFORE) m_ort_before = ort;
    if (type == ORT_AFTER) m_ort_after = ort;
}

// Any type other than ORT_BEFORE reads the after value.
int Control::GetORT(int type) { return type == ORT_BEFORE ? m_ort_before : m_ort_after; }

BOOL GetFloatValue(Control* c, TimeValue t, float& v, Interval& valid) {
    // A null or non-float controller gives FALSE and leaves v and valid untouched.
    if (!c || c->SuperClassID() != CTRL_FLOAT_CLASS_ID) return FALSE;
    c->GetValue(t, &v, valid, CTRL_ABSOLUTE);
    return TRUE;
}

namespace {

constexpr USHORT kTrackChunk = 0x0100;

// T is the value type; Kind says how a relative request applies it.
enum class Kind { Float, Point3, Position };

// T is the stored value type, K picks how relative requests apply and which class id is reported,
// and S is the superclass id.
template <class T, Kind K, SClass_ID S> class LinearControl : public Control {
public:
    static Class_ID id() {
        return K == Kind::Float ? host_ids::kFloatCtrl : K == Kind::Point3 ? host_ids::kPoint3Ctrl : host_ids::kPositionCtrl;
    }
    Class_ID ClassID() override { return id(); }
    SClass_ID SuperClassID() override { return S; }
    int NumKeys() override { return int(m_track.keys.size()); }

    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) override {
        const T v = m_track.value(t, valid);
        // For positions, a relative request passes a Matrix3 that gets the value pre-translated
        // into it, not a Point3.
        if constexpr (K == Kind::Position) {
            if (method == CTRL_RELATIVE)
                static_cast<Matrix3*>(val)->PreTranslate(v);
            else
                *static_cast<T*>(val) = v;
        } else {
            T& out = *static_cast<T*>(val);
            // A relative request adds to the value already in val; for example, out 2 with a track
            // value of 3 gives 5.
            out = method == CTRL_RELATIVE ? out + v : v;
        }
    }

    void SetValue(TimeValue t, void* val, int, GetSetMethod method) override {
        T v = *static_cast<T*>(val);
        if (method == CTRL_RELATIVE) {
            Interval iv = FOREVER;
            // A relative set first adds the track's current value at t; for example, a track value
            // of 1.5 and an input of 0.5 store a key of 2.
            v = m_track.value(t, iv) + v;
        }
        m_track.set(t, v, Animating());
        // Dependents are told after every set, whatever the method.
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    ReferenceTarget* Clone(RemapDir&) override {
        // nothrow allocation means Clone can return null; only the key track is copied.
        auto* c = new (std::nothrow) LinearControl();
        if (c) c->m_track = m_track;
        return c;
    }

    IOResult Save(ISave* s) override {
        s->BeginChunk(kTrackChunk);
        m_track.save(s);
        s->EndChunk();
        // Save reports IO_OK without checking the writer.
        return IO_OK;
    }

    IOResult Load(ILoad* l) override {
        IOResult res;
        // Chunks other than kTrackChunk are skipped by CloseChunk, and the chunk is closed before
        // an error is returned.
        while ((res = l->OpenChunk()) == IO_OK) {
            if (l->CurChunkID() == kTrackChunk) res = m_track.load(l);
            l->CloseChunk();
            if (res != IO_OK) return res;
        }
        // Running out of chunks (IO_END) is the normal way to finish.
        return res == IO_END ? IO_OK : res;
    }

private:
    KeyTrack<T> m_track;
};

using FloatControl = LinearControl<float, Kind::Float, CTRL_FLOAT_CLASS_ID>;
using Point3Control = LinearControl<Point3, Kind::Point3, CTRL_POINT3_CLASS_ID>;
using PositionControl = LinearControl<Point3, Kind::Position, CTRL_POSITION_CLASS_ID>;

// These descriptors are handed to the class directory through the accessor functions below.
HostClassDesc<FloatControl> g_float("Linear Float", CTRL_FLOAT_CLASS_ID, host_ids::kFloatCtrl);
HostClassDesc<Point3Control> g_point3("Linear Point3", CTRL_POINT3_CLASS_ID, host_ids::kPoint3Ctrl);
HostClassDesc<PositionControl> g_position("Linear Position", CTRL_POSITION_CLASS_ID, host_ids::kPositionCtrl);

}  // namespace

ClassDesc* float_ctrl_desc() { return &g_float; }
ClassDesc* point3_ctrl_desc() { return &g_point3; }
ClassDesc* position_ctrl_desc() { return &g_position; }

// These return null if allocation fails.
Control* NewDefaultFloatController() { return new (std::nothrow) FloatControl(); }
Control* NewDefaultPoint3Controller() { return new (std::nothrow) Point3Control(); }
Control* NewDefaultPositionController() { return new (std::nothrow) PositionControl(); }

JointParams::JointParams(DWORD type, int d, float s) : flags(type), dofs(d), scale(s) {}

// The field order here must match Load exactly.
IOResult JointParams::Save(ISave* isave) {
    save_value(isave, flags);
    save_value(isave, dofs);
    save_value(isave, scale);
    save_value(isave, min);
    save_value(isave, max);
    save_value(isave, damping);
    return IO_OK;
}

IOResult JointParams::Load(ILoad* l) {
    // Loading stops at the first failing field and leaves the later fields as they were.
    if (load_value(l, flags) != IO_OK || load_value(l, dofs) != IO_OK || load_value(l, scale) != IO_OK ||
        load_value(l, min) != IO_OK || load_value(l, max) != IO_OK || load_value(l, damping) != IO_OK)
        return IO_ERROR;
    return IO_OK;
}

bool JointParams::operator==(const JointParams& o) const {
    // Each array is compared over three elements with exact float equality.
    auto same = [](const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
    return flags == o.flags && dofs == o.dofs && scale == o.scale && same(min, o.min) && same(max, o.max) &&
           same(damping, o.damping);
}
