/*
 * Builds the benchmark's Gelvo scenes from fixed-seed Mersenne Twister generators, so every run
 * gets the same objects in the same order. random_point draws each coordinate uniformly from -100
 * to 100. sphere_scene places `count` Gelspheres with it. mixed_scene adds splines, then sets
 * fusion types, negative signs and groups over the same object list before preparing reach. All
 * draws come in sequence from one generator, so moving or adding a call changes every object after
 * it.
 */
#include "bench_scenes.h"

#include <random>

#include "gelvo/field.h"

namespace bench {
namespace {

// Cycled by object index in mixed_scene, so object n gets entry n % 4.
constexpr uint32_t kFusions[] = {gelvo::kFusionBlanda, gelvo::kFusionMenosBlanda, gelvo::kFusionMenosDura,
                                 gelvo::kFusionDura};

gelvo::Vec3 random_point(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-100.0f, 100.0f);
    // Braced initialisation evaluates its elements left to right, so x, y and z take successive
    // draws from the generator.
    return {pos(rng), pos(rng), pos(rng)};
}

}  // namespace

void sphere_scene(gelvo::Scene& scene, int count) {
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<float> radius(5.0f, 20.0f);
    for (int i = 0; i < count; ++i) {
        const gelvo::Vec3 c = random_point(rng);
        gelvo::create_gelsphere(scene, c, radius(rng));
    }
}

void mixed_scene(gelvo::Scene& scene) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> radius(5.0f, 20.0f), unit(0.0f, 1.0f), step(-30.0f, 30.0f);
    std::vector<gelvo::SceneObject*> objects;
    for (int i = 0; i < 200; ++i) {
        const gelvo::Vec3 c = random_point(rng);
        objects.push_back(gelvo::create_gelsphere(scene, c, radius(rng)));
    }
    for (int i = 0; i < 20; ++i) {
        std::vector<gelvo::Vec3> points{random_point(rng)};
        // unit draws from [0, 1), so a spline has 3 to 6 points; for example, a draw of 0.8 gives
        // 3 + int(3.2) = 6.
        const int count = 3 + int(unit(rng) * 4);
        for (int k = 1; k < count; ++k) {
            const gelvo::Vec3 p = points.back();
            points.push_back({p.x + step(rng), p.y + step(rng), p.z + step(rng)});
        }
        std::vector<float> radii;
        // One radius per point, each from 3 to 9.
        for (int k = 0; k < count; ++k) radii.push_back(3 + 6 * unit(rng));
        objects.push_back(gelvo::create_gelspline(scene, points, radii));
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        gelvo::set_fusion(scene, *objects[i], kFusions[i % 4]);
        // About 15 percent of objects turn negative. These draws come after all geometry draws, so
        // they do not move any object.
        if (unit(rng) < 0.15f) gelvo::set_sign(scene, *objects[i], gelvo::kSignNegative);
    }
    for (int g = 0; g < 4; ++g) {
        gelvo::Group& group = *gelvo::create_group(scene);
        // With 220 objects the groups start at indices 0, 37, 74 and 111 and step by 5; group 1,
        // for example, takes 37, 42, ..., 92, and no group wraps past the end.
        for (int k = 0; k < 12; ++k) gelvo::add_to_group(scene, group, *objects[(g * 37 + k * 5) % objects.size()]);
    }
    // Runs after every object, fusion, sign and group change has been made.
    gelvo::prepare_reach(scene);
}

}  // namespace bench
