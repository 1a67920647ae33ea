// The scene's nodes behind the opaque handles of tsxapi.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tsx/host.h"

struct tsxGNODE {
    std::string name;
    int type = 0;
    std::vector<CtsxVector3f> vxs;
    std::vector<int> corners;     // every face's corners, one after another
    std::vector<tsxFACE> faces;   // point into corners
    float scale = 1;
    float rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CtsxVector3f translate{0, 0, 0};
};

namespace tshost {

struct Scene {
    std::vector<std::unique_ptr<tsxGNODE>> nodes;
    tsxGNODE* selection = nullptr;
    Version version;
    std::function<void(tsxGNODE*)> redraw;
    int redraws = 0;
};

Scene& scene();
bool is_node(const tsxGNODE* node);
CtsxTxmx3f vertex_txmx(const tsxGNODE& node);

} // namespace tshost
