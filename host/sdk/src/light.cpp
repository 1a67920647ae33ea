// How a light reaches a shaded point.
#include <cmath>

#include "qvsdk/texture.h"

bool LightDesc::Illuminate(ShadeContext& sc, const Point3& n, Color& col, Point3& dir, float& dot_nl,
                           float& diff_coef) const {
    const Point3 to_light = directional ? -direction : position - sc.P();
    const float len = to_light.Length();
    if (!(len > 0.0f) || !std::isfinite(len)) return false;  // no way to tell where it comes from
    dir = to_light * (1.0f / len);
    dot_nl = n % dir;
    if (!(dot_nl > 0.0f)) return false;
    col = color;
    diff_coef = diffuse * dot_nl;
    return true;
}
