// Colours: RGB and RGB with alpha, components nominally 0 to 1.
#pragma once

struct Color {
    float r = 0, g = 0, b = 0;
    constexpr Color() = default;
    constexpr Color(float ar, float ag, float ab) : r(ar), g(ag), b(ab) {}
    bool operator==(const Color&) const = default;
};

struct AColor {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr AColor() = default;
    constexpr AColor(float ar, float ag, float ab, float aa = 1.0f) : r(ar), g(ag), b(ab), a(aa) {}
    // Alpha defaults to 1 (opaque) when only RGB is given.
    constexpr AColor(const Color& c, float aa = 1.0f) : r(c.r), g(c.g), b(c.b), a(aa) {}
    AColor operator+(const AColor& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    AColor operator-(const AColor& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Alpha is scaled too: (1, 0.5, 0, 1) * 0.5 gives (0.5, 0.25, 0, 0.5).
    AColor operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    bool operator==(const AColor&) const = default;
};

// Lets the scalar come first, as in 0.5f * c.
inline AColor operator*(float f, const AColor& c) { return c * f; }
