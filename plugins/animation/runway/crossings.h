// Self-crossings of a polyline seen from above (x and y), and the three ways
// of rebuilding a line at its crossings.
#pragma once

#include <vector>

#include "qvsdk/shape.h"

namespace runway {

enum Mode : int { MODE_BREAK = 1, MODE_LIFT = 2, MODE_UNTANGLE = 4 };

struct Settings {
    int mode = MODE_LIFT;
    bool symmetric = false;
    float amount = 0;  // gap length or lift height
};

// Parameters along (a, b) and along (c, d) where the two segments cross
// strictly inside both (ends within 1e-6 do not count); false otherwise.
bool segments_cross(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float& sa, float& sb);

// The lines made of `in` by k; false (and nothing added) when `in` has no
// crossing, so the caller can keep its source unchanged.
bool rebuild(const PolyLine& in, const Settings& k, std::vector<PolyLine>& out);

}  // namespace runway
