// One smoothing pass over the generated mesh.
#pragma once

#include "gelvo/messages.h"
#include "gelvo/progress.h"
#include "gelvo/scene.h"

namespace gelvo {

// Moves every vertex toward its neighbours (one pass), then recomputes face
// and vertex normals. Shows "No hay ninguna malla creada." when there is no
// mesh, and the out-of-memory message when a neighbour list cannot grow.
// Returns true when the pass ran.
bool smooth_mesh(Scene& scene, Reporter& reporter, ProgressSink* progress = nullptr);

}  // namespace gelvo
