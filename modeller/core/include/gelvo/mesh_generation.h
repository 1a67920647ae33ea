// Marching cubes over the scene's field: the mesh of the iso surface.
#pragma once

#include <string>

#include "gelvo/progress.h"
#include "gelvo/scene.h"

namespace gelvo {

// Result codes, as the progress dialog ends.
enum MeshResult : int { kMeshDone = 4, kMeshOutOfMemory = 5, kMeshCancelled = 6 };

// The grid mesh generation lays over the scene.
struct MeshGrid {
    Box box;           // after the margin or the bounding cube
    double cell = 0;   // cell size c
    uint32_t columns = 0, rows = 0, slices = 0;
    bool too_large = false;  // more cells than can be held: out of memory
};
MeshGrid mesh_grid(const Scene& scene);

// Prepares the reach values and builds scene.mesh in four phases. On
// kMeshDone the mesh-exists flag is set; on 5 or 6 the partial mesh stays
// (free it with free_mesh). Without a sink: no progress and no cancel.
int generate_mesh(Scene& scene, ProgressSink* progress = nullptr);

// Frees the mesh; counts and the mesh-exists flag become 0.
void free_mesh(Scene& scene);

// The scene tree's summary of a mesh: "Malla" with "Caras: N" and "Vértices: N".
struct MeshSummary {
    std::string root;
    std::string faces;
    std::string vertices;
};
MeshSummary mesh_summary(const GeneratedMesh& mesh);

}  // namespace gelvo
