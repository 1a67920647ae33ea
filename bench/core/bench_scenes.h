// The benchmark's scenes, made from a fixed seed.
#pragma once

#include <string>

#include "gelvo/scene.h"

namespace bench {

// `count` positive "Blanda" Gelspheres of radius 5 to 20 in a 200-unit box.
void sphere_scene(gelvo::Scene& scene, int count);
// 200 Gelspheres and 20 Gelsplines, all four fusion types, some negative,
// four groups and free objects.
void mixed_scene(gelvo::Scene& scene);

}  // namespace bench
