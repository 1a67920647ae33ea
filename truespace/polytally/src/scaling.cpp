/*
 * Turns a measured area or volume and a target in the same units into a uniform scale factor, or
 * into a refusal message with factor 1. The volume's sign is checked first so an inside-out mesh
 * gets its own message, then zero or non-finite measures, then the factor's range.
 */
#include "scaling.h"

#include <cmath>
#include <limits>

namespace polytally {

namespace {

constexpr std::string_view kNoArea =
    "The surface area of the selection is zero or cannot be measured, so it cannot be scaled.";
constexpr std::string_view kNoVolume =
    "The volume of the selection is zero or cannot be measured, so it cannot be scaled.";
constexpr std::string_view kInsideOut =
    "The volume of the selection is negative (its faces point inwards); scaling it would mirror it.";
constexpr std::string_view kOutOfRange = "The scale factor needed is out of range.";

} // namespace

ScaleFactor scale_factor(Target kind, double target, double measured) {
    // A finite negative volume gets kInsideOut here instead of kNoVolume below.
    if (kind == Target::Volume && std::isfinite(measured) && measured < 0)
        return {1, kInsideOut};
    if (!std::isfinite(measured) || !(measured > 0))
        return {1, kind == Target::Area ? kNoArea : kNoVolume};
    double ratio = target / measured;
    // Area grows with the square of the factor and volume with its cube: ratio 8 gives about 2.83
    // for area and 2 for volume.
    double f = kind == Target::Area ? std::sqrt(ratio) : std::cbrt(ratio);
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    constexpr double kFloatMin = std::numeric_limits<float>::min();
    // The host takes a float, so a factor below the smallest normal float or above its maximum is
    // refused.
    if (!std::isfinite(f) || !(f >= kFloatMin) || f > kFloatMax)
        return {1, kOutOfRange};
    return {f, {}};
}

} // namespace polytally
