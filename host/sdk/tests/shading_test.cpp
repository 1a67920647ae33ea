/*
 * Tests the 0..255 HSV conversions, light illumination and the shade context defaults. Hue runs
 * 0..255 around the colour circle, so known colours land on rounded steps and round trips may
 * drift by a few units. Lights are checked through At, a ShadeContext that only supplies the
 * shaded point.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "qvsdk/base.h"
#include "qvsdk/hsv.h"
#include "qvsdk/texture.h"

namespace {

TEST(Hsv, KnownColoursAndTheirRounding) {
    struct Case {
        int rgb[3], hsv[3];
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{255, 255, 255}, {0, 0, 255}}, {{128, 128, 128}, {0, 0, 128}},
        {{255, 0, 0}, {0, 255, 255}},    {{255, 255, 0}, {43, 255, 255}}, {{0, 255, 0}, {85, 255, 255}},
        {{0, 0, 255}, {171, 255, 255}},  {{255, 0, 1}, {0, 255, 255}},   {{255, 0, 6}, {255, 255, 255}},
        {{200, 100, 50}, {14, 191, 200}},
    };
    // (255,0,1) rounds its hue to 0, while (255,0,6) lies far enough below red to wrap to 255.
    for (const Case& c : cases) {
        int hsv[3];
        RGBtoHSV(c.rgb, hsv);
        EXPECT_EQ(hsv[0], c.hsv[0]) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
        EXPECT_EQ(hsv[1], c.hsv[1]);
        EXPECT_EQ(hsv[2], c.hsv[2]);
    }
}

TEST(Hsv, RoundTripStaysWithinTheHueStep) {
    int worst = 0;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) {
                const int rgb[3] = {r, g, b};
                int hsv[3], back[3];
                RGBtoHSV(rgb, hsv);
                HSVtoRGB(hsv, back);
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(back[c] - rgb[c]));
                // Greys have no hue or saturation, so they must come back exactly.
                if (r == g && g == b) {
                    ASSERT_EQ(back[0], r);
                }
            }
    // The worst channel error over the whole grid, stepped by 5, stays within 3.
    EXPECT_LE(worst, 3);
}

TEST(Hsv, OutOfRangeInputsWrapOrAreLimited) {
    const int in[3] = {300, -20, 0};
    int hsv[3];
    // 300 and -20 are out of range, and the value channel is limited to 255.
    RGBtoHSV(in, hsv);
    EXPECT_EQ(hsv[0], 0);
    EXPECT_EQ(hsv[2], 255);
    int a[3], b[3];
    // -256 + 43 wraps to hue 43, and saturation 400 and value 999 are limited to 255, so both
    // inputs give the same colour.
    const int h1[3] = {-256 + 43, 400, 999}, h2[3] = {43, 255, 255};
    HSVtoRGB(h1, a);
    HSVtoRGB(h2, b);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(a[c], b[c]);
    // Negative saturation and value limit to 0, which gives black.
    const int neg[3] = {10, -50, -5}, black[3] = {0, 0, 0};
    HSVtoRGB(neg, a);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(a[c], black[c]);
}

class At : public ShadeContext {
public:
    Point3 p;
    Point3 P() override { return p; }
};

TEST(Light, DirectionalAndPointLightsReachTheFrontOnly) {
    At sc;
    sc.p = Point3(0.0f, 0.0f, 0.0f);
    const Point3 n(0.0f, 0.0f, 1.0f);
    Color col;
    Point3 dir;
    float dot = 0, k = 0;
    LightDesc sun;
    sun.color = Color(1.0f, 0.5f, 0.25f);
    sun.direction = Point3(0.0f, 0.0f, -2.0f);  // straight down onto the surface
    sun.diffuse = 0.5f;
    ASSERT_TRUE(sun.Illuminate(sc, n, col, dir, dot, k));
    EXPECT_EQ(col, sun.color);
    // The returned direction points from the surface towards the light and is normalised from
    // length 2.
    EXPECT_EQ(dir, Point3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(dot, 1.0f);
    // k is the diffuse factor 0.5 times the cosine 1.
    EXPECT_FLOAT_EQ(k, 0.5f);
    sun.direction = Point3(0.0f, 0.0f, 1.0f);  // from behind
    EXPECT_FALSE(sun.Illuminate(sc, n, col, dir, dot, k));
    sun.direction = Point3();  // no direction at all
    EXPECT_FALSE(sun.Illuminate(sc, n, col, dir, dot, k));

    LightDesc lamp;
    lamp.directional = false;
    lamp.position = Point3(3.0f, 0.0f, 3.0f);
    // Seen from the origin, the light at (3,0,3) lies 45 degrees off the normal, which gives a
    // cosine of about 0.7071.
    ASSERT_TRUE(lamp.Illuminate(sc, n, col, dir, dot, k));
    EXPECT_NEAR(dot, 0.70710678f, 1e-6);
    EXPECT_FLOAT_EQ(k, dot);
    lamp.position = sc.p;
    // A light placed at the shaded point has no direction and is rejected.
    EXPECT_FALSE(lamp.Illuminate(sc, n, col, dir, dot, k));
}

TEST(Light, ShadeContextDefaultsAndCategories) {
    At sc;
    EXPECT_EQ(sc.nLights(), 0);
    EXPECT_EQ(sc.Light(0), nullptr);
    EXPECT_EQ(sc.V(), Point3(0.0f, 0.0f, -1.0f));
    EXPECT_STRNE(TEXMAP_CAT_COMP, TEXMAP_CAT_3D);
    EXPECT_STRNE(TEXMAP_CAT_COLMOD, TEXMAP_CAT_COMP);
}

}  // namespace
