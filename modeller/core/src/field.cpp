// The scene's field: kernel, contributions of Gelspheres and Gelsplines, and
// how free objects and groups combine.
#include "gelvo/field.h"

#include <cmath>

namespace gelvo {

// Caches reach squared and its square and cube. Radius 2 with reach factor 1.5 gives reach 3, so
// 9, 81 and 729. gelsphere_contribution takes its reach from these fields, so they must be
// refreshed after the radius or fusion changes. An unknown fusion leaves them as they were.
void prepare_reach(GelsphereBody& body) {
    const FusionInfo* info = fusion_info(body.fusion);
    if (!info) return;
    const double reach = static_cast<double>(body.radius) * info->reach_factor;
    const double r2 = reach * reach;
    body.reach2 = static_cast<float>(r2);
    body.reach4 = static_cast<float>(r2 * r2);
    body.reach6 = static_cast<float>(r2 * r2 * r2);
}

// Only objects with a sphere body are prepared; splines work out their reach on every evaluation.
void prepare_reach(Scene& scene) {
    for (uint32_t i = 0; i < scene.object_count; ++i)
        if (auto& sphere = scene.objects[i]->sphere) prepare_reach(*sphere);
}

// The value falls from strength at the centre to about zero at the reach: with d2 = r2 the bracket
// is 1 - 2.444444444 + 1.888888889 - 0.444444444, roughly 0.
double gelsphere_contribution(const GelsphereBody& body, double px, double py, double pz) {
    const double dx = px - body.centre.x, dy = py - body.centre.y, dz = pz - body.centre.z;
    const double d2 = dx * dx + dy * dy + dz * dz;
    const double r2 = body.reach2;
    if (!(d2 < r2)) return 0.0;  // also when a damaged file gave NaN values
    const double d4 = d2 * d2, d6 = d4 * d2;
    const double value = body.strength * (1.0 - 2.444444444 * d2 / r2 + 1.888888889 * d4 / double(body.reach4) -
                                          0.444444444 * d6 / double(body.reach6));
    // Any sign other than kSignPositive subtracts from the field.
    return body.sign == kSignPositive ? value : -value;
}

namespace {

double distance2(const SplineSample& s, double px, double py, double pz) {
    const double dx = px - s.centre.x, dy = py - s.centre.y, dz = pz - s.centre.z;
    return dx * dx + dy * dy + dz * dz;
}

bool inside(const Box& b, double px, double py, double pz) {
    return px >= b.x_min && px <= b.x_max && py >= b.y_min && py <= b.y_max && pz >= b.z_min && pz <= b.z_max;
}

}  // namespace

double gelspline_contribution(const GelsplineBody& body, double px, double py, double pz) {
    const uint32_t n = body.sample_count;
    // The first three and last three samples never carry field, and fewer than 8 samples leave no
    // pair to measure against. Points outside field_box give 0 without the search.
    if (n < 8 || body.samples.size() < n || !inside(body.field_box, px, py, pz)) return 0.0;
    const SplineSample* s = body.samples.data();
    // Nearest field-carrying sample.
    uint32_t i = 3;
    double best = 1.0e25;
    for (uint32_t k = 3; k <= n - 4; ++k) {
        const double d2 = distance2(s[k], px, py, pz);
        if (d2 < best) best = d2, i = k;
    }
    uint32_t j;
    // The pair is always two adjacent samples within 3..n-4. At either end of that range the only
    // inner neighbour is used; elsewhere the nearer of the two neighbours is used. With n = 8 the
    // search covers only 3 and 4, so the pair is always (3, 4).
    if (i == n - 4) {
        i = n - 5;
        j = n - 4;
    } else if (i == 3) {
        j = 4;
    } else {
        j = distance2(s[i - 1], px, py, pz) < distance2(s[i + 1], px, py, pz) ? i - 1 : i + 1;
    }
    // Closest point on the segment between the two samples.
    const SplineSample& a = s[i];
    const SplineSample& b = s[j];
    const double ex = double(b.centre.x) - a.centre.x, ey = double(b.centre.y) - a.centre.y,
                 ez = double(b.centre.z) - a.centre.z;
    const double len2 = ex * ex + ey * ey + ez * ez;
    // t is the projection of the point onto a-to-b, clamped to the segment. Coincident samples
    // give t = 0, and the distance is then measured to a.
    double t = len2 > 0 ? ((px - a.centre.x) * ex + (py - a.centre.y) * ey + (pz - a.centre.z) * ez) / len2 : 0.0;
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    const double cx = a.centre.x + t * ex, cy = a.centre.y + t * ey, cz = a.centre.z + t * ez;
    // The radius, and so the reach, is interpolated along the segment: halfway between radii 1 and
    // 3 it is 2.
    const double r = a.radius + t * (double(b.radius) - a.radius);
    const double reach = r * reach_factor(body.fusion);
    const double dx = px - cx, dy = py - cy, dz = pz - cz;
    const double d2 = dx * dx + dy * dy + dz * dz;
    const double r2 = reach * reach;
    if (!(d2 < r2)) return 0.0;
    const double q = d2 / r2;
    // The kernel receives q and its square and cube, all relative to the interpolated reach.
    const double value = body.strength * field_kernel(q, d2 * d2 / (r2 * r2), d2 * d2 * d2 / (r2 * r2 * r2));
    return body.sign == kSignPositive ? value : -value;
}

// If both bodies are set only the sphere counts; with neither, the object adds nothing.
double object_contribution(const SceneObject& object, double px, double py, double pz) {
    if (object.sphere) return gelsphere_contribution(*object.sphere, px, py, pz);
    if (object.spline) return gelspline_contribution(*object.spline, px, py, pz);
    return 0.0;
}

// Objects in a group count only through their group, and the largest group sum wins; objects in no
// group are added on top. Groups summing to 0.3 and 0.5 plus a free object of 0.2 give 0.7.
double evaluate_field(const Scene& scene, Vec3 point) {
    const double px = point.x, py = point.y, pz = point.z;
    double m = 0.0;
    for (const auto& group : scene.groups) {
        if (group->members.empty()) continue;
        double sum = 0.0;
        for (const auto& member : group->members)
            if (member.object) sum += object_contribution(*member.object, px, py, pz);
        // m starts at 0, so groups whose sums are all negative add nothing.
        if (sum > m) m = sum;
    }
    double f = m;
    for (uint32_t i = 0; i < scene.object_count; ++i) {
        const SceneObject& object = *scene.objects[i];
        if (object.group_memberships == 0) f += object_contribution(object, px, py, pz);
    }
    return f;
}

}  // namespace gelvo
