// Scale factors and the refusals that keep the mesh from being blown up,
// collapsed or mirrored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scaling.h"

namespace polytally::test {
namespace {

// Non-finite measures, used only in the refusal cases.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ScaleFactor, BringsTheMeasureToTheTarget) {
    // factor is the expected length scale: sqrt(target / measured) for an area and cbrt(target /
    // measured) for a volume.
    struct Case { Target kind; double target, measured, factor; };
    const Case cases[] = {
        {Target::Area, 24, 6, 2},         // four times the area: twice the size
        {Target::Area, 1.5, 6, 0.5},
        {Target::Volume, 8, 1, 2},
        {Target::Volume, 1, 27, 1.0 / 3},
        {Target::Area, 1e30, 1e-30, 1e30},
    };
    for (const auto& c : cases) {
        ScaleFactor f = scale_factor(c.kind, c.target, c.measured);
        EXPECT_TRUE(f.refusal.empty()) << f.refusal;
        // The tolerance is relative, so it covers both the 1/3 case and the 1e30 case.
        EXPECT_NEAR(f.factor, c.factor, 1e-12 * c.factor);
    }
}

TEST(ScaleFactor, RefusesMeasuresThatWouldBreakTheMesh) {
    struct Case { Target kind; double target, measured; const char* says; };
    // Measures that are zero, negative, NaN or infinite get the zero refusal; the one exception is
    // a finite negative volume, which gets the mirror refusal.
    const Case cases[] = {
        {Target::Area, 1, 0, "surface area of the selection is zero"},
        {Target::Area, 1, -2, "surface area of the selection is zero"},
        {Target::Area, 1, kNaN, "surface area of the selection is zero"},
        {Target::Area, 1, kInf, "surface area of the selection is zero"},
        {Target::Volume, 1, 0, "volume of the selection is zero"},
        {Target::Volume, 1, -0.0, "volume of the selection is zero"},
        {Target::Volume, 1, kNaN, "volume of the selection is zero"},
        {Target::Volume, 1, -kInf, "volume of the selection is zero"},
        {Target::Volume, 1, -1, "would mirror it"},
        {Target::Area, 1e300, 1e-300, "out of range"},  // factor overflows a float
        {Target::Area, 1e-300, 1e300, "out of range"},  // factor collapses to zero
        {Target::Volume, 1e-200, 1e200, "out of range"},
    };
    for (const auto& c : cases) {
        ScaleFactor f = scale_factor(c.kind, c.target, c.measured);
        // Only a phrase of the refusal is matched, so the wording around it may change.
        EXPECT_NE(std::string(f.refusal).find(c.says), std::string::npos)
            << "measured " << c.measured << " gave \"" << f.refusal << "\"";
    }
}

} // namespace
} // namespace polytally::test
