/*
 * Checks the 3D and 4D noise functions and the Perm table only through their outputs. It samples
 * the range over many points, expects exact zeros at integer lattice points and small changes
 * under small moves of position or phase, requires finite results for infinite, NaN and huge
 * inputs, and checks that Perm is a permutation that wraps by 256.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qvsdk/noise.h"

namespace {

TEST(Noise, StaysInRangeAndVanishesOnTheLattice) {
    float lo = 0, hi = 0;
    // The sample points follow sine and cosine curves, so they land at many fractional positions
    // rather than on the lattice.
    for (int i = 0; i < 20000; ++i) {
        const Point3 p(std::sin(i * 1.7f) * 40, std::cos(i * 0.37f) * 40, i * 0.013f);
        const float a = noise3(p), b = noise4(p, i * 0.021f);
        lo = std::min({lo, a, b});
        hi = std::max({hi, a, b});
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, -0.5f);  // and uses the range
    EXPECT_GT(hi, 0.5f);
    EXPECT_EQ(noise3(Point3(3.0f, -4.0f, 7.0f)), 0.0f);
    EXPECT_EQ(noise4(Point3(3.0f, -4.0f, 7.0f), 2.0f), 0.0f);
}

TEST(Noise, IsSmoothAndThePhaseMovesIt) {
    const Point3 p(1.3f, 2.7f, -0.4f);
    EXPECT_NEAR(noise4(p, 0.5f), noise4(p + Point3(1e-4f, 0.0f, 0.0f), 0.5f), 1e-3);
    EXPECT_NEAR(noise4(p, 0.5f), noise4(p, 0.5001f), 1e-3);
    EXPECT_NE(noise4(p, 0.5f), noise4(p, 0.9f));
}

TEST(Noise, PointsOutOfReachAreSafe) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    for (float v : {inf, -inf, nan, 1e30f, -3e9f}) {
        EXPECT_TRUE(std::isfinite(noise4(Point3(v, 0.5f, 0.5f), v)));
        EXPECT_TRUE(std::isfinite(noise3(Point3(0.5f, v, 0.5f))));
    }
}

TEST(Noise, PermIsAPermutationThatWraps) {
    std::vector<int> seen(256, 0);
    // If every index 0..255 reaches a distinct value, each counter ends at exactly one; -1 and 263
    // then fold onto 255 and 7.
    for (int i = 0; i < 256; ++i) ++seen[size_t(Perm(i))];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
    EXPECT_EQ(Perm(-1), Perm(255));
    EXPECT_EQ(Perm(256 + 7), Perm(7));
}

}  // namespace
