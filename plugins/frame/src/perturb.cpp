/*
 * Displaces lookup points by clamped noise in two groups, primary and secondary, with six float
 * parameters each. The twelve rows come from the macros below, in the same order that refresh
 * reads them as b + 0 to b + 5. refresh caches the group values together with their validity
 * interval, and apply moves each component of the point in turn. One parameter map, g_map, is
 * shared by every instance.
 */
#include "frame/perturb.h"

#include <iterator>

#include "frame/octaves.h"
#include "qvsdk/noise.h"

namespace frame {
namespace {

// Panel: per group six edit/spinner pairs (size, freq, high, low, levels,
// phase), primary group first.
constexpr int kPerturbBase = 2001;
// Parameter p gets edit id 2001 + 2p and spinner id one higher; for example, p = 7 gives 2015 and
// 2016.
constexpr int edit_id(int p) { return kPerturbBase + 2 * p; }

#define PERTURB_ROW(p, track, text, d, lo, hi, st, grp)                                                      \
    ParamDef {                                                                                                 \
        .id = p, .type = TYPE_FLOAT, .animatable = TRUE, .name = track, .label = text, .def = {d},            \
        .ui = UI_SPINNER, .low = lo, .high = hi, .step = st, .ctrl = {edit_id(p), edit_id(p) + 1}, .group = grp \
    }
#define PERTURB_GROUP(b, which, grp)                                                                           \
    PERTURB_ROW(b + 0, which " Perturb Size", "Size:", 2.0f, 0.0f, 1000.0f, 0.1f, grp),                        \
        PERTURB_ROW(b + 1, which " Perturb Frequency", "Freq:", 0.5f, 0.0f, 1000.0f, 0.1f, grp),               \
        PERTURB_ROW(b + 2, which " Perturb High Clamp", "High:", 1.0f, 0.0f, 1.0f, 0.01f, grp),                \
        PERTURB_ROW(b + 3, which " Perturb Low Clamp", "Low:", 0.0f, 0.0f, 1.0f, 0.01f, grp),                  \
        PERTURB_ROW(b + 4, which " Perturb Levels", "Levels:", 1.0f, 1.0f, 1000.0f, 0.1f, grp),                \
        PERTURB_ROW(b + 5, which " Perturb Phase", "Phase:", 0.0f, 0.0f, 1000.0f, 0.1f, grp)
// Rows 0 to 5 form the primary group and rows 6 to 11 the secondary group, each ordered size,
// freq, high, low, levels, phase.
constexpr ParamDef kRows[] = {
    PERTURB_GROUP(0, "Primary", "Primary Perturbation Settings"),
    PERTURB_GROUP(6, "Secondary", "Secondary Perturbation Settings"),
};
#undef PERTURB_GROUP
#undef PERTURB_ROW

// Sampling offsets per group and component.
const Point3 kOffsets[2][3] = {
    {Point3(0.0f, 0.0f, 0.0f), Point3(-6.2f, 7.7f, 11.1f), Point3(24.3f, -53.6f, 6.8f)},
    {Point3(52.8f, 19.6f, -4.3f), Point3(46.0f, -58.1f, 8.2f), Point3(-12.9f, -23.8f, 12.4f)},
};

// Low wins when the clamps cross, so the result never depends on their order.
float clamp_to(float n, float low, float high) { return n < low ? low : n > high ? high : n; }

IParamMap* g_map = nullptr;

}  // namespace

const ParamTable kPerturbTable{kRows, int(std::size(kRows)), 100};

namespace {
// Built on first use, as a function-local static.
const Params& params() {
    static const Params p(kPerturbTable, "IDD_PERTURB");
    return p;
}
}  // namespace

Perturb::Perturb(Class_ID id) : m_id(id) {
    // make_block attaches the block at reference 0 through SetReference and writes the defaults;
    // any failure is reported inside it.
    params().make_block(this, __LINE__, __FILE__);
    // An empty interval forces the first apply to read the block.
    m_valid.SetEmpty();
}

void Perturb::Reset() {
    params().write_defaults(m_pblock);
    m_valid.SetEmpty();
}

std::string Perturb::GetParameterName(int id) { return params().track_name(id); }

void Perturb::SetReference(int i, ReferenceTarget* r) {
    // A target that is not a block leaves m_pblock null.
    if (i == 0) m_pblock = dynamic_cast<IParamBlock*>(r);
    m_valid.SetEmpty();
}

RefResult Perturb::NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) {
    if (msg == REFMSG_CHANGE) m_valid.SetEmpty();
    return REF_SUCCEED;
}

ReferenceTarget* Perturb::Clone(RemapDir& remap) {
    Perturb* c = create<Perturb>(m_id);
    // When create fails, null is returned.
    if (c) c->ReplaceReference(0, remap.CloneRef(m_pblock));
    return c;
}

IOResult Perturb::Load(ILoad* iload) {
    const ParamVersionDesc* cur = &params().version_desc();
    // The current description is given both as the only old version and as the new one.
    iload->RegisterPostLoadCallback(new ParamBlockPLCB(cur, 1, cur, this, 0));
    return IO_OK;
}

void Perturb::BeginEditParams(Interface* ip, ULONG, Animatable*) {
    // The shared map is rebound to this instance's block instead of being built again.
    if (g_map) {
        g_map->SetParamBlock(m_pblock);
        return;
    }
    g_map = CreateCPParamMap(params().ui(), params().ui_count(), m_pblock, ip, instance(), params().dialog(),
                             "Perturbation Parameters", 0);
}

void Perturb::EndEditParams(Interface*, ULONG, Animatable*) {
    if (g_map) DestroyCPParamMap(g_map);
    g_map = nullptr;
}

void Perturb::refresh(TimeValue t) {
    // Cached values are reused while t lies inside the interval from the last read.
    if (m_valid.InInterval(t)) return;
    // Starting from FOREVER, each GetValue narrows the interval to the span over which its value
    // holds.
    m_valid = FOREVER;
    for (int g = 0; g < 2 && m_pblock; ++g) {
        Group& gr = m_groups[g];
        const DWORD b = DWORD(g) * 6;
        m_pblock->GetValue(b + 0, t, gr.size, m_valid);
        m_pblock->GetValue(b + 1, t, gr.freq, m_valid);
        m_pblock->GetValue(b + 2, t, gr.high, m_valid);
        m_pblock->GetValue(b + 3, t, gr.low, m_valid);
        m_pblock->GetValue(b + 4, t, gr.levels, m_valid);
        m_pblock->GetValue(b + 5, t, gr.phase, m_valid);
    }
    // If the interval narrowed to nothing, it is marked valid at t alone, so a second call at the
    // same t does not read again.
    if (m_valid.Empty()) m_valid.SetInstant(t);
}

void Perturb::apply(TimeValue t, Point3& q) {
    refresh(t);
    for (int g = 0; g < 2; ++g) {
        const Group& gr = m_groups[g];
        // A size of zero skips the whole group.
        if (gr.size == 0.0f) continue;
        for (int c = 0; c < 3; ++c) {
            // Each component samples at its own offset. q changes in place, so the second and
            // third components sample the point as already moved.
            const Point3 r = (q + kOffsets[g][c]) * gr.freq;
            // (x + 1) * 0.5 maps -1..1 to 0..1.
            auto s = [&](float f) { return (noise4(r * f, gr.phase) + 1.0f) * 0.5f; };
            // Levels of exactly 1 take a single sample; any other value hands s to octave_sum.
            const float n = gr.levels == 1.0f ? s(1.0f) : octave_sum(s, gr.levels);
            // Worked example: n = 0.7, low 0, high 1 and size 2 add 1.4 to the component.
            q[c] += clamp_to(n, gr.low, gr.high) * gr.size;
        }
    }
}

ReferenceTarget* make_default_perturb(Class_ID id) {
    Animatable* a = CreateInstance(kPerturbSuper, id);
    auto* p = dynamic_cast<ReferenceTarget*>(a);
    // An instance that is not a ReferenceTarget is deleted, and null is returned.
    if (a && !p) a->DeleteThis();
    return p;
}

}  // namespace frame
