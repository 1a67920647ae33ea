// Smooth gradient noise of the host: values in [-1, 1], zero on the integer
// lattice; the fourth coordinate of noise4 is a phase that varies the pattern
// smoothly.
#pragma once

#include "qvsdk/geometry.h"

float noise3(const Point3& p);
float noise4(const Point3& p, float phase);

// The host's fixed permutation table of 0..255, also used by plug-ins for
// hashing lattice cells. Index with any int; it wraps modulo 256.
int Perm(int i);
