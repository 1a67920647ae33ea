// Gelspline curve: quadratic B-spline samples, radii between the control
// points' radii, end caps, display rings and boxes; Gelsphere display points.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gelvo/alloc.h"
#include "gelvo/field.h"

namespace gelvo {
namespace {

// Multiplier that turns the radians from std::acos into the degrees that bend_angle returns and
// fill_span compares with 160.
constexpr double kDegrees = 57.29577952383886;
constexpr double kPi = 3.14159265358979323846;

// Working vector in double: sums, cross products and normalisations run in double and are narrowed
// to a float Vec3 only when stored through f3.
struct D3 {
    double x, y, z;
};
D3 d3(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 f3(double x, double y, double z) { return {float(x), float(y), float(z)}; }
double length(D3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Cox–de Boor basis N(p, k, t); terms with a zero knot difference drop out.
double basis(const std::vector<uint32_t>& knot, uint32_t p, uint32_t k, double t) {
    // Order one uses the half-open interval [knot[p], knot[p+1]), so at t equal to the last knot
    // every basis is zero; sample_curve therefore stops short of that t and places the final
    // sample itself.
    if (k == 1) return (knot[p] <= t && t < knot[p + 1]) ? 1.0 : 0.0;
    double value = 0.0;
    // Example with knots 0, 0, 0, 1 at t = 0: N(0,3) keeps only its second term, 1 × N(1,2) = 1 ×
    // N(2,1) = 1, so the first sample lands on the first control point.
    const double d1 = double(knot[p + k - 1]) - knot[p];
    const double d2 = double(knot[p + k]) - knot[p + 1];
    if (d1 != 0) value += (t - knot[p]) / d1 * basis(knot, p, k - 1, t);
    if (d2 != 0) value += (knot[p + k] - t) / d2 * basis(knot, p + 1, k - 1, t);
    return value;
}

// Angle in degrees at control point c+1 between the vectors to c and c+2.
double bend_angle(const GelsplineBody& body, uint32_t c) {
    // Needs c + 2 below the control point count; build_radii_and_caps calls it only for spans that
    // have a control point after their end.
    const D3 p0 = d3(body.control_points[c].position), p1 = d3(body.control_points[c + 1].position),
             p2 = d3(body.control_points[c + 2].position);
    const D3 a{p0.x - p1.x, p0.y - p1.y, p0.z - p1.z}, b{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const double la = length(a), lb = length(b);
    // A control point on top of its neighbour reports 0 degrees, which sends fill_span down its
    // linear path.
    if (la == 0 || lb == 0) return 0.0;
    const double cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
    // Rounding can push the cosine just past ±1, where std::acos would give NaN; 180 means the
    // three points are in a straight line.
    if (cosine >= 1) return 0.0;
    if (cosine <= -1) return 180.0;
    return std::acos(cosine) * kDegrees;
}

// Reads the radii already at s[a] and s[a + steps] and overwrites only the samples strictly
// between them, so steps of 1 change nothing. In the linear case r0 = 1, r1 = 2 and steps = 4 give
// a step of 0.25 and radii 1.25, 1.5 and 1.75.
void fill_span(std::vector<SplineSample>& s, uint32_t a, uint32_t steps, bool last_span, double angle) {
    if (steps == 0) return;
    const double r0 = s[a].radius, r1 = s[a + steps].radius;
    if (angle < 160.0) {
        const double step = (r1 - r0) / steps;
        for (uint32_t j = 1; j < steps; ++j) s[a + j].radius = float(s[a + j - 1].radius + step);
        return;
    }
    // Nearly straight: ease in over the first half, out over the second.
    const double h = (r1 - r0) / steps, g = h / (steps * 0.5);
    // Each sample adds a growing increment u to the previous radius; past `half`, u restarts at g
    // and the increment becomes 2h − u. Example: r0 = 0, r1 = 4 and steps = 4 give h = 1, g = 0.5
    // and half = 3 (2 on the last span), and both cases yield 0.5, 1.5 and 3.0 before the 4 at the
    // span's end.
    const uint32_t half = steps / 2 + (last_span ? 0 : 1);
    double u = g;
    bool reset = false;
    for (uint32_t j = 1; j < steps; ++j) {
        const double previous = s[a + j - 1].radius;
        if (j <= half) {
            s[a + j].radius = float(previous + u);
        } else {
            if (!reset) u = g, reset = true;
            s[a + j].radius = float(previous + 2 * h - u);
        }
        u += g;
    }
}

// Writes three cap samples from index `out` stepping by `dir`, along the unit direction from
// `inner` to `end`. With r the end sample's radius, the first lies r beyond the end with radius 0,
// the next 0.85r beyond with radius 0.5r, and the last 0.5r beyond with radius 0.875r.
void end_cap(std::vector<SplineSample>& s, uint32_t end, uint32_t inner, uint32_t out, int dir) {
    const D3 e = d3(s[end].centre), in = d3(s[inner].centre);
    D3 w{e.x - in.x, e.y - in.y, e.z - in.z};
    const double len = length(w);
    // When end and inner coincide, w stays zero and all three cap samples sit on the end centre.
    if (len > 0) w = {w.x / len, w.y / len, w.z / len};
    const double r = s[end].radius;
    const double offset[3] = {1.0, 0.85, 0.5}, radius[3] = {0.0, 0.5, 0.875};
    for (int k = 0; k < 3; ++k) {
        SplineSample& cap = s[out + dir * k];
        cap.centre = f3(e.x + offset[k] * r * w.x, e.y + offset[k] * r * w.y, e.z + offset[k] * r * w.z);
        cap.radius = float(radius[k] * r);
    }
}

D3 cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Returns the zero vector for a zero input; callers detect that case with length(...) > 0.
D3 unit(D3 v) {
    const double len = length(v);
    return len > 0 ? D3{v.x / len, v.y / len, v.z / len} : D3{0, 0, 0};
}

// A unit vector perpendicular to the unit vector `axis`: the start of the
// first ring.
D3 first_reference(D3 axis) {
    // Crosses with x unless |axis.x| reaches 0.9, where the axis is close to x and the cross
    // product would be short; y is used instead.
    const D3 ref = std::fabs(axis.x) < 0.9 ? D3{1, 0, 0} : D3{0, 1, 0};
    return unit(cross(axis, ref));
}

// Parallel transport: `u` (perpendicular to `from`) turned by the rotation
// that takes the unit vector `from` to `to`, so consecutive rings never twist
// about the curve.
D3 transport(D3 u, D3 from, D3 to) {
    // k has the length of the turn's sine and from·to is its cosine; the update is Rodrigues'
    // rotation about k / s. When k is shorter than 1e-12, u passes through unrotated.
    const D3 k = cross(from, to);
    const double s = length(k), c = dot(from, to);
    if (s > 1e-12) {
        const D3 a = {k.x / s, k.y / s, k.z / s}, au = cross(a, u);
        const double along = dot(a, u) * (1 - c);
        u = {u.x * c + au.x * s + a.x * along, u.y * c + au.y * s + a.y * along, u.z * c + au.z * s + a.z * along};
    }
    // Rounding: back into the ring's plane.
    const double off = dot(u, to);
    const D3 p = unit({u.x - off * to.x, u.y - off * to.y, u.z - off * to.z});
    return length(p) > 0 ? p : first_reference(to);
}

// Axis direction of every sample: towards the next sample (the last one away
// from the one before). A sample on top of its neighbour takes the nearest
// direction there is; a curve with no length at all looks along z.
std::vector<D3> sample_axes(const GelsplineBody& body) {
    const uint32_t count = body.sample_count;
    std::vector<D3> axes(count, D3{0, 0, 0});
    // The count > 1 test leaves every axis zero for a single sample, and the last pass below turns
    // it into z.
    for (uint32_t i = 0; i < count && count > 1; ++i) {
        const D3 c = d3(body.samples[i].centre);
        // The last sample uses the one before it, with the difference reversed, so it still points
        // along the curve's direction of travel.
        const D3 o = d3(body.samples[i + 1 < count ? i + 1 : i - 1].centre);
        axes[i] = unit(i + 1 < count ? D3{o.x - c.x, o.y - c.y, o.z - c.z} : D3{c.x - o.x, c.y - o.y, c.z - o.z});
    }
    // Fill the gaps forwards, then the leading ones backwards.
    D3 last{0, 0, 0};
    // Example: axes [0, A, 0, B] become [0, A, A, B] after the forward pass and [A, A, A, B] after
    // the backward one.
    for (D3& a : axes) {
        if (length(a) > 0) last = a;
        else a = last;
    }
    for (uint32_t i = count; i-- > 0;) {
        if (length(axes[i]) > 0) last = axes[i];
        else axes[i] = last;
    }
    for (D3& a : axes)
        if (length(a) == 0) a = {0, 0, 1};
    return axes;
}

}  // namespace

// Returns false for fewer than three control points or zero samples_per_segment. Both arrays are
// sized in locals and moved in only when both succeed, so a failed allocation leaves the body's
// old arrays. Example: 4 control points at 8 per segment give 7 knots and 24 curve samples plus 2
// × kEndCapSamples.
bool allocate_spline_arrays(GelsplineBody& body) {
    const uint32_t m = body.control_point_count();
    if (m < 3 || body.samples_per_segment == 0) return false;
    const size_t total = size_t(m - 1) * body.samples_per_segment + 2 * kEndCapSamples;
    std::vector<uint32_t> knots;
    std::vector<SplineSample> samples;
    if (!try_resize(knots, m + 3) || !try_resize(samples, total)) return false;
    body.knots = std::move(knots);
    body.samples = std::move(samples);
    // Counts only the curve samples; build_radii_and_caps adds the caps once they are written.
    body.sample_count = uint32_t(total - 2 * kEndCapSamples);
    return true;
}

void sample_curve(GelsplineBody& body) {
    const uint32_t m = body.control_point_count(), n = body.samples_per_segment;
    const uint32_t total = (m - 1) * n;
    // Clamped knots: three zeros, then k − 2, then m − 2 repeated. With m = 4 that is 0, 0, 0, 1,
    // 2, 2, 2, so the curve starts on the first control point and ends on the last.
    for (uint32_t k = 0; k < m + 3; ++k) body.knots[k] = k < 3 ? 0 : (k <= m - 1 ? k - 2 : m - 2);
    // Spacing that would put sample total − 1 on the last knot m − 2; with m = 4 and n = 8, s =
    // 2/23. Curve samples are stored from index 3, after the slots the leading cap fills.
    const double s = total > 1 ? double(m - 2) / (total - 1) : 0.0;
    for (uint32_t i = 0; i + 1 < total; ++i) {
        const double t = i * s;
        double x = 0, y = 0, z = 0;
        for (uint32_t p = 0; p < m; ++p) {
            const double w = basis(body.knots, p, 3, t);
            if (w == 0) continue;
            const Vec3 q = body.control_points[p].position;
            x += w * q.x, y += w * q.y, z += w * q.z;
        }
        body.samples[3 + i].centre = f3(x, y, z);
    }
    // The loop stops before t = m − 2, where the half-open basis is zero everywhere, so the last
    // curve sample is set to the last control point directly.
    body.samples[total + 2].centre = body.control_points[m - 1].position;
}

// Span c runs from sample 3 + c·n over n steps; the last span takes n − 1 steps, so it ends on
// sample total + 2, the last curve sample. This must follow sample_curve, because the caps read
// sample centres.
void build_radii_and_caps(GelsplineBody& body) {
    const uint32_t m = body.control_point_count(), n = body.samples_per_segment;
    const uint32_t total = (m - 1) * n;
    auto& s = body.samples;
    double angle = 0.0;
    for (uint32_t c = 0; c + 1 < m; ++c) {
        const bool last = c + 2 == m;
        // The last span has no control point after its end, so it reuses the previous span's bend
        // angle.
        if (!last) angle = bend_angle(body, c);
        fill_span(s, 3 + c * n, last ? n - 1 : n, last, angle);
    }
    // Leading cap in samples 0..2 with its tip at 0; trailing cap in total + 5 down to total + 3
    // with its tip at total + 5.
    end_cap(s, 3, 4, 0, 1);
    end_cap(s, total + 2, total + 1, total + 5, -1);
    // From here sample_count covers the caps, so the rings and boxes include them.
    body.sample_count = total + 2 * kEndCapSamples;
}

void build_rings(GelsplineBody& body) {
    const uint32_t count = body.sample_count;
    if (count == 0) return;
    const std::vector<D3> axes = sample_axes(body);
    // u starts perpendicular to the first axis and is carried along by transport, so the frame u,
    // v = axis × u stays perpendicular to the axis at every sample.
    D3 u = first_reference(axes[0]);
    for (uint32_t i = 0; i < count; ++i) {
        SplineSample& s = body.samples[i];
        if (i > 0) u = transport(u, axes[i - 1], axes[i]);
        const D3 c = d3(s.centre), v = cross(axes[i], u);
        for (int k = 0; k < kRingPoints; ++k) {
            const double a = k * 0.5235988;
            const double ox = s.radius * (std::cos(a) * u.x + std::sin(a) * v.x),
                         oy = s.radius * (std::cos(a) * u.y + std::sin(a) * v.y),
                         oz = s.radius * (std::cos(a) * u.z + std::sin(a) * v.z);
            s.ring[k] = f3(c.x + ox, c.y + oy, c.z + oz);
            // The normal is taken from the stored float point, not the double offset, so it points
            // from the centre to the point as actually kept.
            const D3 d{double(s.ring[k].x) - c.x, double(s.ring[k].y) - c.y, double(s.ring[k].z) - c.z};
            const double len = length(d);
            // len is zero only when d is zero, as on a cap tip of radius 0; dividing by 5e-5 then
            // gives a zero normal instead of NaN.
            const double div = len > 0 ? len : 5e-5;
            s.normals[k] = f3(d.x / div, d.y / div, d.z / div);
        }
        if (i == 0 || i + 1 == count) {
            // The tube's end carries its axis direction, pointing outwards.
            const double sign = i == 0 ? -1.0 : 1.0;
            s.normals[0] = f3(sign * axes[i].x, sign * axes[i].y, sign * axes[i].z);
        }
    }
}

void update_spline_boxes(GelsplineBody& body) {
    // Both boxes start inverted so that the first sample sets them; with no samples they stay
    // inverted. The field box grows around each sample by 1.6 times its radius.
    Box box{1e25f, -1e25f, 1e25f, -1e25f, 1e25f, -1e25f}, field = box;
    auto widen = [](Box& b, Vec3 c, double r) {
        b.x_min = std::min(b.x_min, float(c.x - r)), b.x_max = std::max(b.x_max, float(c.x + r));
        b.y_min = std::min(b.y_min, float(c.y - r)), b.y_max = std::max(b.y_max, float(c.y + r));
        b.z_min = std::min(b.z_min, float(c.z - r)), b.z_max = std::max(b.z_max, float(c.z + r));
    };
    for (uint32_t i = 0; i < body.sample_count; ++i) {
        const SplineSample& s = body.samples[i];
        widen(box, s.centre, s.radius);
        widen(field, s.centre, 1.6 * s.radius);
    }
    body.box = box;
    body.field_box = field;
}

void rebuild_spline(GelsplineBody& body) {
    // The order matters: rings need the caps and the enlarged sample_count, and boxes need the
    // final radii; centres must already come from sample_curve.
    build_radii_and_caps(body);
    build_rings(body);
    update_spline_boxes(body);
}

void update_gelsphere(GelsphereBody& body) {
    const Vec3 c = body.centre;
    const double r = body.radius;
    body.box = {float(c.x - r), float(c.x + r), float(c.y - r), float(c.y + r), float(c.z - r), float(c.z + r)};
    // The drawing's unit-sphere template scaled and moved: its normals and
    // winding must fit these points.
    auto& p = body.surface_points;
    // Sixty-two points with y as the pole axis: the top pole at 0, five latitude rings of 12 at
    // polar angles ring·π/6 from index 1, and the bottom pole at 61.
    p[0] = f3(c.x, c.y + r, c.z);
    for (int ring = 1; ring <= 5; ++ring) {
        const double polar = ring * kPi / 6;
        for (int k = 0; k < 12; ++k) {
            const double a = k * kPi / 6;
            p[1 + (ring - 1) * 12 + k] = f3(c.x - r * std::sin(polar) * std::cos(a), c.y + r * std::cos(polar),
                                            c.z + r * std::sin(polar) * std::sin(a));
        }
    }
    p[61] = f3(c.x, c.y - r, c.z);
    prepare_reach(body);
}

}  // namespace gelvo
