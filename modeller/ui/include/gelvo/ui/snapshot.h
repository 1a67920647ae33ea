// A picture of the four panes without a window: the same drawing as the
// window program, default cameras centred on the scene, written as PNG.
#pragma once

#include <string>

#include "gelvo/scene.h"

namespace gelvo::ui {

struct SnapshotOptions {
    int width = 1024;
    int height = 768;
    bool show_mesh = false;  // the mesh (when there is one) instead of the objects
};

// Returns an empty string or the error text.
std::string write_snapshot(const Scene& scene, const std::string& path, const SnapshotOptions& options);

}  // namespace gelvo::ui
