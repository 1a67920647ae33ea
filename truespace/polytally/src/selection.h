// Measuring the host's current selection through the tsx calls.
#pragma once

#include <optional>

#include "measure.h"

namespace polytally {

struct Selected {
    tsxGNODE* node = nullptr;
    Measures measures; // world units
};

// The selection's measures in world space, or nothing when the selection
// is not a polyhedron. The world-space copy of the vertices is temporary.
std::optional<Selected> measure_selection();

} // namespace polytally
