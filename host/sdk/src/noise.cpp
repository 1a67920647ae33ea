// Gradient noise on the integer lattice (Perlin's construction with a quintic
// fade): a pseudo-random gradient per lattice corner from a fixed permutation,
// dotted with the offset to the point and blended across the cell.
#include "qvsdk/noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::array<uint8_t, 512> make_perm() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[size_t(i)] = uint8_t(i);
    uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const int j = int(s % uint32_t(i + 1));
        const uint8_t t = p[size_t(i)];
        p[size_t(i)] = p[size_t(j)];
        p[size_t(j)] = t;
    }
    std::array<uint8_t, 512> r{};
    for (int i = 0; i < 512; ++i) r[size_t(i)] = p[size_t(i & 255)];
    return r;
}

constexpr std::array<uint8_t, 512> kPerm = make_perm();

inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float lerp(float t, float a, float b) { return a + t * (b - a); }

// 12 cube-edge gradients (the last four repeat to fill 16).
inline float grad3(int h, float x, float y, float z) {
    h &= 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14) ? x : z;
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// 32 gradients: every (+-1, +-1, +-1) with one of the four axes zeroed.
inline float grad4(int h, float x, float y, float z, float w) {
    h &= 31;
    const int zero = h >> 3;
    const float a = zero == 0 ? y : x;
    const float b = zero <= 1 ? z : y;
    const float c = zero <= 2 ? w : z;
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b) + ((h & 4) ? -c : c);
}

// Cell index (mod 256) and position inside the cell. Points too far out for
// a float to hold a fraction, and non-finite ones, sit on a lattice point.
inline int lattice(float v, float& frac) {
    if (!(std::fabs(v) < 16777216.0f)) {
        frac = 0.0f;
        return std::isfinite(v) ? int(int64_t(std::fmod(double(v), 256.0)) & 255) : 0;
    }
    const float f = std::floor(v);
    frac = v - f;
    return int(int64_t(f) & 255);
}

// Gradient noise peaks a little above these magnitudes; scaling keeps the
// output within [-1, 1] with the clamp catching the rare excess.
constexpr float kScale3 = 1.0f / 1.04f;
constexpr float kScale4 = 1.0f / 1.2f;

inline float clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

int Perm(int i) { return kPerm[size_t(i & 255)]; }

float noise3(const Point3& p) {
    float x, y, z;
    const int X = lattice(p.x, x), Y = lattice(p.y, y), Z = lattice(p.z, z);
    const float u = fade(x), v = fade(y), w = fade(z);
    const int A = kPerm[size_t(X)] + Y, AA = kPerm[size_t(A)] + Z, AB = kPerm[size_t(A + 1)] + Z;
    const int B = kPerm[size_t(X + 1)] + Y, BA = kPerm[size_t(B)] + Z, BB = kPerm[size_t(B + 1)] + Z;
    const auto g = [](int i) { return int(kPerm[size_t(i)]); };
    const float r = lerp(w,
        lerp(v, lerp(u, grad3(g(AA), x, y, z), grad3(g(BA), x - 1, y, z)),
                lerp(u, grad3(g(AB), x, y - 1, z), grad3(g(BB), x - 1, y - 1, z))),
        lerp(v, lerp(u, grad3(g(AA + 1), x, y, z - 1), grad3(g(BA + 1), x - 1, y, z - 1)),
                lerp(u, grad3(g(AB + 1), x, y - 1, z - 1), grad3(g(BB + 1), x - 1, y - 1, z - 1))));
    return clamp1(r * kScale3);
}

float noise4(const Point3& p, float phase) {
    float f[4];
    const int X = lattice(p.x, f[0]), Y = lattice(p.y, f[1]), Z = lattice(p.z, f[2]),
              W = lattice(phase, f[3]);
    const float u = fade(f[0]), v = fade(f[1]), s = fade(f[2]), t = fade(f[3]);
    // Corner values over the 16 corners of the 4D cell, blended axis by axis.
    float c[16];
    for (int i = 0; i < 16; ++i) {
        const int dx = i & 1, dy = (i >> 1) & 1, dz = (i >> 2) & 1, dw = (i >> 3) & 1;
        const int h = kPerm[size_t(kPerm[size_t(kPerm[size_t(kPerm[size_t(X + dx)] + Y + dy)] + Z + dz)] + W + dw)];
        c[i] = grad4(h, f[0] - float(dx), f[1] - float(dy), f[2] - float(dz), f[3] - float(dw));
    }
    float b[8];
    for (int i = 0; i < 8; ++i) b[i] = lerp(u, c[2 * i], c[2 * i + 1]);
    float d[4];
    for (int i = 0; i < 4; ++i) d[i] = lerp(v, b[2 * i], b[2 * i + 1]);
    const float e0 = lerp(s, d[0], d[1]), e1 = lerp(s, d[2], d[3]);
    return clamp1(lerp(t, e0, e1) * kScale4);
}
