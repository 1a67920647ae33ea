// The perturbation companion: displaces a lookup point by fractal noise,
// one component at a time, in a primary and a secondary group.
#include <cmath>

#include "fuzzgrain.h"
#include "qvsdk/noise.h"
#include "resources.h"

namespace fuzzgrain {
namespace {

// Sampling offsets per group and component.
const Point3 kOffsets[2][3] = {
    {Point3(0.0f, 0.0f, 0.0f), Point3(-6.2f, 7.7f, 11.1f), Point3(24.3f, -53.6f, 6.8f)},
    {Point3(52.8f, 19.6f, -4.3f), Point3(46.0f, -58.1f, 8.2f), Point3(-12.9f, -23.8f, 12.4f)},
};

// Low wins when the clamps cross, so the result never depends on their order.
float clamp_to(float n, float low, float high) { return n < low ? low : n > high ? high : n; }

}  // namespace

Perturb::Perturb() {
    // One 12-parameter block holds two groups of six.
    frame::make_block(this, kPerturbBlockDesc, 12, kBlockVersion, __LINE__, __FILE__);
    Reset();
}

// Each group gets size 2, frequency 0.5, high clamp 1, low clamp 0, one level and phase 0. Nothing
// happens without a block.
void Perturb::Reset() {
    if (!m_pblock) return;
    for (DWORD g = 0; g < 2; ++g) {
        const DWORD b = g * 6;
        m_pblock->SetValue(b + 0, 0, 2.0f);
        m_pblock->SetValue(b + 1, 0, 0.5f);
        m_pblock->SetValue(b + 2, 0, 1.0f);
        m_pblock->SetValue(b + 3, 0, 0.0f);
        m_pblock->SetValue(b + 4, 0, 1.0f);
        m_pblock->SetValue(b + 5, 0, 0.0f);
    }
    m_valid.SetEmpty();
}

void Perturb::SetReference(int i, ReferenceTarget* r) {
    // Reference 0 is the block; any reference change empties the cache.
    if (i == 0) m_pblock = dynamic_cast<IParamBlock*>(r);
    m_valid.SetEmpty();
}

RefResult Perturb::NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) {
    if (msg == REFMSG_CHANGE) m_valid.SetEmpty();
    return REF_SUCCEED;
}

ReferenceTarget* Perturb::Clone(RemapDir& remap) {
    Perturb* c = frame::create<Perturb>();
    // The block is cloned through the remap, not shared; null comes back if creation fails.
    if (c) c->ReplaceReference(0, remap.CloneRef(m_pblock));
    return c;
}

IOResult Perturb::Load(ILoad* iload) {
    static const ParamVersionDesc cur{kPerturbBlockDesc, 12, kBlockVersion};
    // A post-load callback brings a loaded block to the current 12-parameter layout.
    iload->RegisterPostLoadCallback(new ParamBlockPLCB(&cur, 1, &cur, this, 0));
    return IO_OK;
}

// Caches like the texture's refresh. Without a block, the groups keep their earlier values.
void Perturb::refresh(TimeValue t) {
    if (m_valid.InInterval(t)) return;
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
    if (m_valid.Empty()) m_valid.SetInstant(t);
}

// Groups with size 0 are skipped. Each component samples at its own offset, so x, y and z move
// apart. q changes in place, so later components and the second group see the point already moved;
// with defaults, each component moves by 0 to 2.
void Perturb::apply(TimeValue t, Point3& q) {
    refresh(t);
    for (int g = 0; g < 2; ++g) {
        const Group& gr = m_groups[g];
        if (gr.size == 0.0f) continue;
        for (int c = 0; c < 3; ++c) {
            const Point3 r = (q + kOffsets[g][c]) * gr.freq;
            auto s = [&](float f) { return (noise4(r * f, gr.phase) + 1.0f) * 0.5f; };
            const float n = gr.levels == 1.0f ? s(1.0f) : octave_sum(s, gr.levels);
            q[c] += clamp_to(n, gr.low, gr.high) * gr.size;
        }
    }
}

}  // namespace fuzzgrain
