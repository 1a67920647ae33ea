// fuzzgrain evaluation: the noise value, colour, mono and normal perturbation.
#include <cmath>

#include "fuzzgrain.h"
#include "frame/octaves.h"
#include "qvsdk/noise.h"

namespace fuzzgrain {

// Rereads the block only when t lies outside the cached interval; each GetValue narrows m_valid to
// where that value holds. Without a block, the Values defaults stay and validity stays FOREVER. An
// interval that ends up empty is set to the instant t, so a second call at the same t does not
// read again.
void FuzzGrain::refresh(TimeValue t) {
    if (m_valid.InInterval(t)) return;
    m_valid = FOREVER;
    Values v;
    if (IParamBlock* pb = block()) {
        pb->GetValue(PB_SIZE, t, v.size, m_valid);
        pb->GetValue(PB_COLOR1, t, v.c1, m_valid);
        pb->GetValue(PB_COLOR2, t, v.c2, m_valid);
        pb->GetValue(PB_PHASE, t, v.phase, m_valid);
        pb->GetValue(PB_LEVELS, t, v.levels, m_valid);
        pb->GetValue(PB_LOW_THRESH, t, v.low, m_valid);
        pb->GetValue(PB_HIGH_THRESH, t, v.high, m_valid);
        pb->GetValue(PB_DENSITY, t, v.density, m_valid);
        pb->GetValue(PB_FLAGS, t, v.flags, m_valid);
    }
    m_v = v;
    if (m_valid.Empty()) m_valid.SetInstant(t);
}

// Refreshes first, then narrows the caller's interval by this texture's validity.
void FuzzGrain::Update(TimeValue t, Interval& valid) {
    refresh(t);
    valid &= m_valid;
}

Interval FuzzGrain::Validity(TimeValue t) {
    refresh(t);
    return m_valid;
}

// Without a map the term is density * 0.02, e.g. 50 gives 1.0. With a map, the map value is
// centred on 0.5 and 1% of density's distance from 50 is added, e.g. map 1 with density 50 gives 1
// + 2.5 * 0.5 = 2.25.
float FuzzGrain::density_term(ShadeContext& sc) {
    if (Texmap* m = map(SLOT_DENSITY))
        return 1.0f + 2.5f * ((m->EvalMono(sc) - 0.5f) + 0.01f * (m_v.density - 50.0f));
    return m_v.density * 0.02f;
}

// The perturbation moves the point before the noise is sampled; the density term is added to the
// noise and the sum is halved.
float FuzzGrain::sample(ShadeContext& sc, const Point3& q, float density) {
    Point3 r = q;
    if (perturb()) perturb()->apply(sc.CurTime(), r);
    return (noise4(r, m_v.phase) + density) * 0.5f;
}

float FuzzGrain::raw_noise(ShadeContext& sc, const Point3& p, float levels) {
    const float d = density_term(sc);
    auto s = [&](float f) { return sample(sc, p * f, d); };
    // Plain noise at exactly one level samples once; otherwise it is summed over octaves, while
    // turbulence always goes through turbulence_sum.
    if (m_type != NOISE_TURBULANCE) return levels == 1.0f ? s(1.0f) : frame::octave_sum(s, levels);
    return frame::turbulence_sum(s, levels);
}

// Thresholds and the cosine curve.
float FuzzGrain::shape(ShadeContext& sc, float n) {
    float hi = m_v.high, lo = m_v.low;
    if (Texmap* m = map(SLOT_LOW_THRESH)) hi = m->EvalMono(sc) * m_v.high;
    if (Texmap* m = map(SLOT_HI_THRESH)) lo = 1.0f - m->EvalMono(sc) * (1.0f - m_v.low);
    return frame::threshold_curve(n, lo, hi);
}

float FuzzGrain::noise_value(ShadeContext& sc, const Point3& p) {
    refresh(sc.CurTime());
    float levels = m_v.levels;
    // A levels map scales from 1 up to the set levels: map 0 gives 1, map 1 gives the full value.
    if (Texmap* m = map(SLOT_LEVELS)) levels = m->EvalMono(sc) * (levels - 1.0f) + 1.0f;
    return shape(sc, raw_noise(sc, p, levels));
}

AColor FuzzGrain::EvalColor(ShadeContext& sc) {
    refresh(sc.CurTime());
    const Point3 p = lookup(sc, m_v.size);
    const float v = noise_value(sc, p);
    Texmap* m1 = map(SLOT_COLOR1);
    Texmap* m2 = map(SLOT_COLOR2);
    const AColor c1 = m1 ? m1->EvalColor(sc) : AColor(m_v.c1, 1.0f);
    const AColor c2 = m2 ? m2->EvalColor(sc) : AColor(m_v.c2, 1.0f);
    // v = 0 gives colour 1 (or its map), v = 1 gives colour 2, blended linearly between them.
    const AColor c = c2 * v + c1 * (1.0f - v);
    return output(c);
}

float FuzzGrain::EvalMono(ShadeContext& sc) {
    refresh(sc.CurTime());
    const Point3 p = lookup(sc, m_v.size);
    const float v = noise_value(sc, p);
    Texmap* m1 = map(SLOT_COLOR1);
    Texmap* m2 = map(SLOT_COLOR2);
    const float a = m1 ? m1->EvalMono(sc) : mono_of(AColor(m_v.c1, 1.0f));
    const float b = m2 ? m2->EvalMono(sc) : mono_of(AColor(m_v.c2, 1.0f));
    // The same blend as EvalColor, done on mono values.
    const float r = v * b + (1.0f - v) * a;
    return output(r);
}

Point3 FuzzGrain::EvalNormalPerturb(ShadeContext& sc) {
    refresh(sc.CurTime());
    const Point3 p = lookup(sc, m_v.size);
    const float v = noise_value(sc, p);
    Texmap* m1 = map(SLOT_COLOR1);
    Texmap* m2 = map(SLOT_COLOR2);
    Point3 r;
    // With both maps, their perturbations are blended by v.
    if (m1 && m2) {
        const Point3 P1 = m1->EvalNormalPerturb(sc), P2 = m2->EvalNormalPerturb(sc);
        r = P1 + (P2 - P1) * v;
    } else {
        // The difference of v over a 0.001 step is multiplied by roughly 1/0.001, turning each
        // component into a slope; this gradient takes the place of whichever map is absent, at the
        // cost of three more noise_value calls.
        constexpr float k = 999.99994f;
        const Point3 g((noise_value(sc, p + Point3(0.001f, 0.0f, 0.0f)) - v) * k,
                       (noise_value(sc, p + Point3(0.0f, 0.001f, 0.0f)) - v) * k,
                       (noise_value(sc, p + Point3(0.0f, 0.0f, 0.001f)) - v) * k);
        if (m1) {
            const Point3 P1 = m1->EvalNormalPerturb(sc);
            r = P1 + (g - P1) * v;
        } else if (m2) {
            r = g + (m2->EvalNormalPerturb(sc) - g) * v;
        } else {
            r = g;
        }
    }
    return output(r);
}

}  // namespace fuzzgrain
