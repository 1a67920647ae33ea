// Roza evaluation: the layer turbulence, colour, mono and normal perturbation.
#include <cmath>

#include "frame/octaves.h"
#include "qvsdk/noise.h"
#include "roza.h"

namespace roza {
namespace {
// Clamps x to [0, 1].
float boxstep01(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }
}  // namespace

void Roza::refresh(TimeValue t) {
    // Cached values stand while the validity interval still covers t.
    if (m_valid.InInterval(t)) return;
    // Each GetValue narrows m_valid to the span in which its value holds.
    m_valid = FOREVER;
    Values v;
    // Without a block, the defaults of Values are kept.
    if (IParamBlock* pb = block()) {
        pb->GetValue(PB_SIZE, t, v.size, m_valid);
        pb->GetValue(PB_PHASE, t, v.phase, m_valid);
        pb->GetValue(PB_BASE_COLOR, t, v.base, m_valid);
        for (int k = 0; k < kLayers; ++k) {
            Layer& l = v.layers[k];
            // PB_SIZE1 + k and the other per-layer offsets rely on each trio of layer ids being
            // consecutive in the enum.
            pb->GetValue(PB_SIZE1 + k, t, l.size, m_valid);
            pb->GetValue(PB_COLOR1 + k, t, l.color, m_valid);
            pb->GetValue(PB_LEVELS1 + k, t, l.levels, m_valid);
            pb->GetValue(PB_WIDTH1 + k, t, l.width, m_valid);
            pb->GetValue(PB_BLEND1 + k, t, l.blend, m_valid);
            pb->GetValue(PB_PHASE1 + k, t, l.phase, m_valid);
        }
    }
    m_v = v;
    // An empty interval contains no time and would force a reread on every call, so the values are
    // kept for t alone.
    if (m_valid.Empty()) m_valid.SetInstant(t);
}

void Roza::Update(TimeValue t, Interval& valid) {
    refresh(t);
    valid &= m_valid;
}

Interval Roza::Validity(TimeValue t) {
    refresh(t);
    return m_valid;
}

float Roza::layer_noise(ShadeContext& sc, const Point3& q, float levels, float phase) {
    // Below one level the sum's scale divides by zero: one level is the least.
    if (!(levels >= 1.0f)) levels = 1.0f;
    // Samples the noise at frequency f, perturbing after the scaling so every octave is moved, and
    // maps the result to [0, 1] with boxstep01.
    auto s = [&](float f) {
        Point3 r = q * f;
        if (perturb()) perturb()->apply(sc.CurTime(), r);
        return boxstep01((1.0f + 1.5384616f * noise4(r, phase)) * 0.5f);
    };
    return 1.0f - frame::turbulence_sum(s, levels);
}

AColor Roza::colour_at(ShadeContext& sc, const Point3& p) {
    Texmap* base = map(SLOT_BASE);
    AColor c = base ? base->EvalColor(sc) : AColor(m_v.base, 1.0f);
    for (int k = 0; k < kLayers; ++k) {
        const Layer& l = m_v.layers[k];
        float w = l.width;
        // A width map adds its mono value to the width; a total of 0 turns the layer off.
        if (Texmap* m = map(slot_width(k))) w += m->EvalMono(sc);
        if (w == 0.0f) continue;
        const float scale = m_v.size * l.size;
        // A zero scale gives v = 0, which passes the width test only for a negative width.
        const float v = scale != 0.0f ? layer_noise(sc, p / scale, l.levels, l.phase) : 0.0f;
        // Below the width, or when v is NaN, the layer leaves the colour as it is; later layers
        // paint over earlier ones.
        if (!(v >= w)) continue;
        Texmap* cm = map(slot_color(k));
        const AColor ck = cm ? cm->EvalColor(sc) : AColor(l.color, 1.0f);
        // Inside the blend band the edge eases by a cosine: with w = 0.8, blend 0.04 and v = 0.82,
        // the fraction is 0.5 and u = 0.5. A blend of 0 never enters here, because v >= w makes v
        // < w fail, so nothing divides by zero.
        if (v < w + l.blend) {
            const float u = 1.0f - (std::cos((v - w) / l.blend * 3.1415927f) + 1.0f) * 0.5f;
            c = c + (ck - c) * u;
        } else {
            c = ck;
        }
    }
    return c;
}

AColor Roza::EvalColor(ShadeContext& sc) {
    refresh(sc.CurTime());
    return output(colour_at(sc, lookup(sc, 1.0f)));
}

float Roza::EvalMono(ShadeContext& sc) {
    refresh(sc.CurTime());
    return output(mono_of(colour_at(sc, lookup(sc, 1.0f))));
}

Point3 Roza::EvalNormalPerturb(ShadeContext& sc) {
    refresh(sc.CurTime());
    // A zero size gives the zero vector.
    if (m_v.size == 0.0f) return output(Point3());
    const Point3 p = lookup(sc, m_v.size);
    // The gradient uses layer 1's levels with the global phase.
    const float lv = m_v.layers[0].levels;
    const float v = layer_noise(sc, p, lv, m_v.phase);
    Texmap* base = map(SLOT_BASE);
    Texmap* first = map(slot_color(0));
    // With both the base and the layer 1 colour maps set, their perturbations blend by the
    // turbulence.
    if (base && first) {
        const Point3 a = base->EvalNormalPerturb(sc), b = first->EvalNormalPerturb(sc);
        return output(a + (b - a) * v);
    }
    // Forward differences over a step of 0.001, scaled by about 1 / 0.001.
    constexpr float k = 999.99994f;
    return output(Point3((layer_noise(sc, p + Point3(0.001f, 0.0f, 0.0f), lv, m_v.phase) - v) * k,
                         (layer_noise(sc, p + Point3(0.0f, 0.001f, 0.0f), lv, m_v.phase) - v) * k,
                         (layer_noise(sc, p + Point3(0.0f, 0.0f, 0.001f), lv, m_v.phase) - v) * k));
}

}  // namespace roza
