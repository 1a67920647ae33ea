// Small scenes and helpers shared by the core tests.
#pragma once

#include <string>
#include <vector>

#include "gelvo/field.h"
#include "gelvo/progress.h"
#include "gelvo/scene.h"

namespace gelvo::test {

// Creates a gelsphere and applies the given fusion and sign, then calls prepare_reach last, once
// both settings are in place. With the defaults the sphere is positive and blanda.
inline SceneObject& add_sphere(Scene& scene, Vec3 centre, float radius, uint32_t fusion = kFusionBlanda,
                               uint32_t sign = kSignPositive) {
    SceneObject* object = create_gelsphere(scene, centre, radius);
    set_fusion(scene, *object, fusion);
    set_sign(scene, *object, sign);
    prepare_reach(scene);
    return *object;
}

// Unlike add_sphere, this only creates the gelspline: it sets no fusion or sign and does not call
// prepare_reach.
inline SceneObject& add_spline(Scene& scene, std::vector<Vec3> points, std::vector<float> radii) {
    return *create_gelspline(scene, points, radii);
}

// Records what long operations report and cancels on request.
class RecordingProgress final : public ProgressSink {
public:
    void set_title(std::string_view t) override { titles.emplace_back(t); }
    void set_text(std::string_view t) override { texts.emplace_back(t); }
    void set_detail(std::string_view t) override { details.emplace_back(t); }
    // Each range gets its own step counter, starting at zero, so steps[i] counts the step() calls
    // made after the i-th set_range.
    void set_range(uint32_t r) override { ranges.push_back(r), steps.push_back(0); }
    void step() override { ++steps.back(); }
    // Every call is counted. With cancel_at_pump = 3, calls 1 and 2 return false, and call 3 and
    // every later call return true. With 0, it never cancels.
    bool pump() override { return ++pumps >= cancel_at_pump && cancel_at_pump > 0; }
    void drop_message() override { ++dropped; }

    std::vector<std::string> titles, texts, details;
    std::vector<uint32_t> ranges, steps;  // steps made after each set_range
    int pumps = 0;
    int cancel_at_pump = 0;  // 0: never cancel
    int dropped = 0;
};

}  // namespace gelvo::test
