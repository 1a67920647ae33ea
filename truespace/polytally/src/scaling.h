// The uniform factor that brings a measured area or volume to a target.
#pragma once

#include <string_view>

namespace polytally {

enum class Target { Area, Volume };

struct ScaleFactor {
    double factor = 1;           // valid when refusal is empty
    std::string_view refusal;    // message shown instead of scaling
};

// sqrt(target / area) or cbrt(target / volume). A measure that is zero,
// negative or not finite, or a factor that is not a finite positive float,
// is refused: scaling would blow the mesh up, collapse it or mirror it.
ScaleFactor scale_factor(Target kind, double target, double measured);

} // namespace polytally
