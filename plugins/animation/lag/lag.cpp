// lag modifier: reading the block, tracking the node and deforming points.
#include "lag.h"

#include <cmath>

#include "qvsdk/control.h"
#include "qvsdk/interface.h"
#include "qvsdk/node.h"

#include "resources.h"

namespace lag {
namespace {

// Shared by every LagMod: BeginEditParams opens these panels on the editing instance's block and
// EndEditParams closes them.
frame::EditPanels g_panels({&kParams, &kAboutPanel, 1});
// Largest change of the inverse-transformed point (1,1,1) between two evaluations that still
// counts as the node standing still.
constexpr float kStillEps = 0.00001f;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Builds the parameter block from kParams and fills reference 1 with a default Point3 controller,
// which read() uses as the weighting centre.
LagMod::LagMod() {
    kParams.make_block(this, __LINE__, __FILE__);
    ReplaceReference(1, NewDefaultPoint3Controller());
}

void LagMod::GetClassName(std::string& s) {
    const char* name = get_string(40318);
    s = name ? name : "";
}

std::string LagMod::GetParameterName(int index) { return index == PB_FLEX ? "Flex" : ""; }

ParamDimension* LagMod::GetParameterDim(int index) {
    return index == PB_FLEX ? stdWorldDim : Modifier::GetParameterDim(index);
}

void LagMod::BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) {
    Modifier::BeginEditParams(ip, flags, prev);
    g_panels.begin(ip, m_pb);
}

void LagMod::EndEditParams(Interface* ip, ULONG flags, Animatable* next) {
    Modifier::EndEditParams(ip, flags, next);
    g_panels.end(ip);
}

ReferenceTarget* LagMod::GetReference(int i) {
    if (i == 0) return m_pb;
    if (i == 1) return m_centre;
    return nullptr;
}

void LagMod::SetReference(int i, ReferenceTarget* r) {
    if (i == 0) m_pb = dynamic_cast<IParamBlock*>(r);
    else if (i == 1) m_centre = dynamic_cast<Control*>(r);
}

// Only the two references are carried into the copy, each cloned through remap; a failed create
// yields null.
ReferenceTarget* LagMod::Clone(RemapDir& remap) {
    LagMod* c = frame::create<LagMod>();
    if (!c) return nullptr;
    c->ReplaceReference(0, remap.CloneRef(m_pb));
    c->ReplaceReference(1, remap.CloneRef(m_centre));
    return c;
}

// A missing block or centre controller leaves the Params defaults in place: flex 20, settle 40,
// waves 2.
LagMod::Params LagMod::read(TimeValue t, Interval& iv) {
    Params k;
    if (m_pb) {
        m_pb->GetValue(param_index(PB_FLEX), t, k.flex, iv);
        m_pb->GetValue(param_index(PB_SETTLE), t, k.settle, iv);
        m_pb->GetValue(param_index(PB_WAVES), t, k.waves, iv);
    }
    if (m_centre) m_centre->GetValue(t, &k.centre, iv);
    return k;
}

// The interval read() narrows is discarded: the result is always the single instant t.
Interval LagMod::LocalValidity(TimeValue t) {
    Interval iv = FOREVER;
    read(t, iv);
    return Interval(t, t);
}

// Points all on the centre get weight 0 (no lag) instead of 0/0.
void LagMod::rebuild_weights(const Object& cobj, const Point3& centre) {
    Object& obj = const_cast<Object&>(cobj);
    const int n = obj.NumPoints();
    // Two passes: the first finds the farthest distance from the centre, the second squares each
    // distance over it, so points 0, 5 and 10 from the centre get 0, 0.25 and 1.
    float far = 0;
    for (int i = 0; i < n; ++i) far = std::max(far, Length(obj.GetPoint(i) - centre));
    // Zero-filled first, so the early return still leaves one weight of 0 per point.
    m_weights.assign(size_t(n), 0.0f);
    if (!(far > 0) || !std::isfinite(far)) return;
    for (int i = 0; i < n; ++i) {
        const float r = Length(obj.GetPoint(i) - centre) / far;
        m_weights[size_t(i)] = r * r;
    }
}

void LagMod::track_node(TimeValue t, const Params& k, int n) {
    // The old inverse is kept so the stillness test compares this evaluation with the previous
    // one.
    m_prev_inv = m_inv;
    m_inv = m_node->GetObjectTM(t).Inverse();
    const double settle_ticks = double(k.settle) * kTicksPerFrame;
    // Once more than settle frames of ticks (settle 40 gives 6400) have passed since the settle
    // began, the counter and offsets are cleared, ending the swing.
    if (settle_ticks < double(t) - m_settle_start) {
        m_still_count = 0;
        m_offsets.clear();
    }
    const Point3 one(1.0f, 1.0f, 1.0f);
    const bool still = Length(one * m_prev_inv - one * m_inv) < kStillEps;
    // The counter stays 0 while moving, becomes 1 on the first still evaluation, stays 1 on later
    // moving ones, and from 2 on rises on every evaluation until the reset above.
    if (still || m_still_count > 1) ++m_still_count;
    m_was_still = m_is_still;
    m_is_still = still;
    if (!m_is_still && m_was_still) m_motion_start = t;
    if (m_still_count == 1) {
        m_settle_start = t;
        // One offset per point: the node may stay at count 1 over many
        // moving evaluations, so the table is reset, not appended to.
        m_offsets.assign(size_t(n), Point3());
    }
    const double e = double(t) - m_settle_start;
    // A linear fall from 1 to 0 over the settle span times a cosine covering waves half cycles;
    // settle 6400, waves 3, e = 3200 gives 0.5 × cos(1.5π) = 0.
    m_wave = settle_ticks != 0 ? float((settle_ticks - e) * std::cos(k.waves * (e / settle_ticks) * kPi) / settle_ticks)
                               : 0.0f;
    const double flex_ticks = double(k.flex) * kTicksPerFrame;
    const double moving = double(t) - m_motion_start;
    for (float w : m_weights) {
        // While the motion is younger than flex, a point looks back weight times the motion's age,
        // so weight 1 stays where the node was at motion start; later it looks back weight × flex
        // ticks. Flex 20 (3200 ticks), weight 0.25, age 1600 gives t − 400.
        const double lag = flex_ticks > moving ? double(t) - moving * w : double(t) - w * flex_ticks;
        m_lag.push_back(m_node->GetObjectTM(TimeValue(lag)));
    }
}

void LagMod::deform(Object& obj, const Params& k) {
    // Without weights or a node m_lag is empty, so n is 0 and points pass unchanged; points beyond
    // the weight table are skipped.
    const int n = std::min(obj.NumPoints(), int(m_lag.size()));
    for (int i = 0; i < n; ++i) {
        const Point3 before = obj.GetPoint(i);
        const bool has_offset = size_t(i) < m_offsets.size();
        Point3 p = before;
        if (m_still_count > 1 && has_offset) p += m_offsets[size_t(i)] * m_wave;
        // The point goes to world space at its lag time and back through the current inverse,
        // shifting it by the node's travel since then.
        if (m_still_count < 2 || float(m_still_count) > k.flex) p = p * m_lag[size_t(i)] * m_inv;
        // The displacement the lag gave on the first still evaluation is kept; from count 2 it is
        // added back scaled by m_wave.
        if (m_still_count == 1 && has_offset) m_offsets[size_t(i)] = p - before;
        obj.SetPoint(i, p);
    }
}

void LagMod::ModifyObject(TimeValue t, ModContext&, ObjectState* os, INode*) {
    if (!os || !os->obj) return;
    Object& obj = *os->obj;
    if (!m_looked_up) {
        std::vector<INode*> nodes;
        if (Interface* ip = GetCOREInterface()) ip->GetModifierNodes(this, nodes);
        if (!nodes.empty()) m_node = nodes.front();
        m_looked_up = m_node != nullptr;
    }
    Interval iv = FOREVER;
    const Params k = read(t, iv);
    // Weights and the motion start are set only by an evaluation at time 0.
    if (t == 0) {
        rebuild_weights(obj, k.centre);
        m_motion_start = 0;
    }
    // Emptied each call so track_node appends exactly one matrix per weight.
    m_lag.clear();
    if (m_node) track_node(t, k, obj.NumPoints());
    deform(obj, k);
    obj.PointsWereChanged();
    obj.UpdateValidity(GEOM_CHAN_NUM, Interval(t, t));
}

}  // namespace lag
