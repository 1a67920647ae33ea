// Batch mode of gelvo3d: load a scene, make its mesh and report, without a
// display. Options are parsed by one table (batch.cpp); the loaded scene and
// its mesh live in BatchContext for every step that follows.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gelvo/messages.h"
#include "gelvo/scene.h"

namespace gelvo {

struct BatchOptions {
    std::string scene_path;
    float resolution = 6.0f;
    bool bounding_cube = false;
    int smooth_passes = 0;
    std::string obj_path;
    std::string export_format, export_path;  // --export FORMAT OUT
    std::string read_image_path, png_path;   // --read-image FILE --png OUT.png
    std::vector<Vec3> field_points;
    bool dump = false;
    bool json = false;
    std::string snapshot_path;  // --snapshot OUT.png [--size WxH] [--show-mesh]
    int snapshot_width = 1024, snapshot_height = 768;
    bool snapshot_mesh = false;
};

// Prints the system's messages as "caption: text" on stderr and remembers
// whether one reported a failure.
class BatchReporter final : public Reporter {
public:
    Answer show(const Message& message) override;
    bool failed = false;
    std::string last_failure;  // text of the last failure reported
};

struct BatchContext {
    BatchOptions options;
    Scene scene;  // the loaded scene; scene.mesh holds the generated mesh
    BatchReporter reporter;
    std::vector<double> field_values;  // one per options.field_points
    bool load_failed = false;          // nothing to report but the error
};

int run_batch(int argc, char** argv);
// Both command lines (window and batch) and the batch options.
void print_usage(std::FILE* to);

// Output of the results (batch_output.cpp).
void print_text(const BatchContext& context);
void print_json(const BatchContext& context);
// After a failed load: only the error, as {"error": TEXT} in JSON (nothing on
// stdout otherwise; the message is already on stderr).
void print_load_failure(const BatchContext& context);

}  // namespace gelvo
