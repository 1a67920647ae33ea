// Fuzz target for the QVX loader: any bytes must load (or fail cleanly),
// and the result must build edges and render without faults.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meshpeek/Drawobj.h"
#include "meshpeek/Readqvx.h"
#include "meshpeek/View.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    meshpeek::Model model;
    if (!meshpeek::load_model_bytes(data, size, model).ok()) return 0;
    std::vector<meshpeek::Edge> edges;
    if (meshpeek::build_edges(model, edges) != 0) return 0;
    meshpeek::ViewState view = meshpeek::initial_view(meshpeek::kDefaultZ);
    view.image_ready = true;
    meshpeek::idle_step(view);
    meshpeek::Image image(40, 30);
    std::vector<meshpeek::ProjectedPoint> points;
    meshpeek::render_frame(model, edges, view.cam, points, image.canvas());
    return 0;
}
