// The noise sums and the threshold curve that the solid textures share.
#pragma once

#include <cmath>

namespace frame {

// Levels above this count as this many octaves.
constexpr float kMaxOctaves = 32.0f;

// Octaves at frequency factor 2.085 with a fractional last one; sample(f)
// is the noise at frequency f.
template <class S> float octave_sum(S&& sample, float levels) {
    if (levels > kMaxOctaves) levels = kMaxOctaves;
    float sum = 0.0f, f = 1.0f;
    while (levels >= 1.0f) {
        sum += sample(f) / f;
        f *= 2.085f;
        levels -= 1.0f;
    }
    const float A = f * 0.46082947f;
    if (!(levels > 0.0f)) return A / (2.0f * A - 1.0f) * sum;
    sum += sample(f) * levels / f;
    return (levels * 2.0f * A / (4.0f * A - 1.0f) + (1.0f - levels) * A / (2.0f * A - 1.0f)) * sum;
}

// Folded octaves |2 s - 1| at doubling frequency with a fractional last one.
template <class S> float turbulence_sum(S&& sample, float levels) {
    if (levels > kMaxOctaves) levels = kMaxOctaves;
    float sum = 0.0f, f = 1.0f;
    while (levels >= 1.0f) {
        sum += std::fabs(2.0f * sample(f) - 1.0f) / f;
        f *= 2.0f;
        levels -= 1.0f;
    }
    const float A = f / 2.0f;
    if (!(levels > 0.0f)) return A / (2.0f * A - 1.0f) * sum;
    return (sum + std::fabs(2.0f * sample(f) - 1.0f) * levels / f) *
           (levels * 2.0f * A / (4.0f * A - 1.0f) + (1.0f - levels) * A / (2.0f * A - 1.0f));
}

// n between the thresholds lo and hi (hi raised to lo when not above it)
// mapped through the cosine curve to [0, 1].
inline float threshold_curve(float n, float lo, float hi) {
    if (!(lo < hi)) hi = lo;
    const float w = hi == lo ? 0.0001f : hi - lo;
    float t = (n - lo) / w;
    if (std::isnan(t)) t = 0.0f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    return 1.0f - (std::cos(t * 3.1415927f) + 1.0f) * 0.5f;
}

}  // namespace frame
