// Adding anchors: a 33rd is refused; a click on the centre, on an anchor or
// within 5 degrees of one is ignored; the rest go in by descending angle.
#include <cmath>

#include "vovede.h"

namespace vovede {
namespace {
constexpr float kMinApart = 0.0872664626f;
}

float Anchors::angle_of(const Point3& q) const {
    const Point3 d = Normalize(q - centre);
    return std::atan2(d.y, d.x);
}

Anchors::Added Anchors::add(const Point3& q) {
    if (count >= kMaxAnchors) return Added::Full;
    if (q == centre) return Added::Ignored;
    for (int i = 0; i < count; ++i)
        if (points[i] == q) return Added::Ignored;
    const float a = angle_of(q);
    // The 5 degree test covers the anchors up to the insertion point: those
    // after it lie further away in angle.
    int at = 0;
    for (; at < count; ++at) {
        if (std::fabs(angles[at] - a) < kMinApart) return Added::Ignored;
        if (angles[at] < a) break;
    }
    for (int i = count; i > at; --i) {
        points[i] = points[i - 1];
        angles[i] = angles[i - 1];
    }
    points[at] = q;
    angles[at] = a;
    ++count;
    return Added::Yes;
}

}  // namespace vovede
