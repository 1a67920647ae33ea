// Batch mode: option table, then load, mesh, smooth, field queries, output.
#include "batch.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "gelvo/background_image.h"
#include "gelvo/field.h"
#include "gelvo/mesh_writers.h"
#include "gelvo/png_io.h"
#include "gelvo/mesh_generation.h"
#include "gelvo/scene_file.h"
#include "gelvo/smooth.h"
#ifdef GELVO_HAVE_UI
#include "gelvo/ui/snapshot.h"
#endif

namespace gelvo {
namespace {

// Bounds of --resolution; its help and error texts spell out 6 and 512 as well, so change all of
// them together.
constexpr float kMinResolution = 6, kMaxResolution = 512;

// Accepts a string only if strtod reads it entirely, without a range error and with a finite
// result; "1e999", "inf", "nan", "3x" and "" are all refused.
bool parse_number(const char* text, double& out) {
    char* end = nullptr;
    // strtod sets errno only on failure, so errno must be cleared first.
    errno = 0;
    out = std::strtod(text, &end);
    return end != text && *end == 0 && errno == 0 && std::isfinite(out);
}

struct Option {
    const char* name;
    // How many following command-line words the parser hands to apply and then skips.
    int arguments;
    const char* argument_names;  // shown in the usage after the name
    const char* help;
    // Stores the option's arguments; returns an error text, or "" when fine.
    std::function<std::string(BatchOptions&, char**)> apply;
};

// One static table drives parsing, the help text and the argument counts; print_usage relies on
// its order staying the same between calls.
const std::vector<Option>& option_table() {
    static const std::vector<Option> table = {
        {"--resolution", 1, "R", "cells across the shortest side, 6 to 512 (default 6)",
         [](BatchOptions& o, char** a) -> std::string {
             double r;
             // parse_number already rejects NaN, so the range checks see a real number: 5 or 600
             // fails, while 12.5 is kept.
             if (!parse_number(a[0], r) || r < kMinResolution || r > kMaxResolution)
                 return "--resolution needs a number from 6 to 512";
             o.resolution = float(r);
             return "";
         }},
        {"--bounding-cube", 0, "", "mesh inside the bounding cube instead of the scene's box",
         [](BatchOptions& o, char**) -> std::string {
             o.bounding_cube = true;
             return "";
         }},
        {"--smooth", 1, "N", "smoothing passes after meshing",
         [](BatchOptions& o, char** a) -> std::string {
             double n;
             // The floor test refuses fractions such as 2.5.
             if (!parse_number(a[0], n) || n < 0 || n > 1000 || n != std::floor(n))
                 return "--smooth needs a whole number from 0 to 1000";
             o.smooth_passes = int(n);
             return "";
         }},
        {"--obj", 1, "OUT.obj", "write the mesh as Wavefront OBJ",
         [](BatchOptions& o, char** a) -> std::string {
             o.obj_path = a[0];
             return "";
         }},
        {"--export", 2, "FORMAT OUT", "write the mesh as obj, pov, dxf, x, asc, lwo, cob, c4d or qvx",
         [](BatchOptions& o, char** a) -> std::string {
             // The key is checked here, so run_steps can look it up again without a null check.
             if (!export_format_by_key(a[0])) return std::string("unknown export format ") + a[0];
             o.export_format = a[0];
             o.export_path = a[1];
             return "";
         }},
        {"--read-image", 1, "FILE", "read a BMP or TGA picture as a background is read",
         [](BatchOptions& o, char** a) -> std::string {
             o.read_image_path = a[0];
             return "";
         }},
        {"--png", 1, "OUT.png", "write the picture read by --read-image as PNG",
         [](BatchOptions& o, char** a) -> std::string {
             o.png_path = a[0];
             return "";
         }},
        {"--field", 3, "X Y Z", "print the field at a point (repeatable)",
         [](BatchOptions& o, char** a) -> std::string {
             double v[3];
             for (int k = 0; k < 3; ++k)
                 if (!parse_number(a[k], v[k])) return "--field needs three numbers";
             // Each --field appends a point, so the option can repeat; the values come out in the
             // same order.
             o.field_points.push_back({float(v[0]), float(v[1]), float(v[2])});
             return "";
         }},
        {"--dump", 0, "", "print the loaded scene",
         [](BatchOptions& o, char**) -> std::string {
             o.dump = true;
             return "";
         }},
        {"--json", 0, "", "print everything as one JSON object",
         [](BatchOptions& o, char**) -> std::string {
             o.json = true;
             return "";
         }},
        {"--snapshot", 1, "OUT.png", "write a picture of the four panes as PNG",
         [](BatchOptions& o, char** a) -> std::string {
             o.snapshot_path = a[0];
             return "";
         }},
        {"--size", 1, "WxH", "size of the snapshot (default 1024x768)",
         [](BatchOptions& o, char** a) -> std::string {
             int w = 0, h = 0;
             char x = 0, extra = 0;
             // The second %c catches trailing text: "640x480" fills three fields, "640x480px"
             // fills four and is refused, and "640*480" fails the x check.
             if (std::sscanf(a[0], "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 ||
                 w > 8192 || h > 8192)
                 return "--size needs WxH, each from 16 to 8192";
             o.snapshot_width = w, o.snapshot_height = h;
             return "";
         }},
        {"--show-mesh", 0, "", "the snapshot shows the mesh instead of the objects",
         [](BatchOptions& o, char**) -> std::string {
             o.snapshot_mesh = true;
             return "";
         }},
    };
    return table;
}

}  // namespace

void print_usage(std::FILE* to) {
    const char* forms[][2] = {{"gelvo3d [SCENE.gvf]", "opens the modeller window"},
                              {"gelvo3d --batch SCENE.gvf [options]", "loads, meshes and reports"},
                              {"gelvo3d --batch --read-image FILE [--png OUT.png]", "reads a picture"}};
    // The first line carries "usage: " and the others seven spaces of the same width, so the forms
    // line up.
    for (size_t i = 0; i < std::size(forms); ++i)
        std::fprintf(to, "%s%-49s  %s\n", i ? "       " : "usage: ", forms[i][0], forms[i][1]);
    std::fprintf(to, "options:\n");
    std::vector<std::string> heads;
    size_t width = 0;
    for (const Option& option : option_table()) {
        // Options without arguments have an empty argument_names and get no space after the name.
        heads.push_back(std::string(option.name) + (*option.argument_names ? " " : "") + option.argument_names);
        width = std::max(width, heads.back().size());
    }
    // The heads were built in table order, so index i pairs with option_table()[i].
    for (size_t i = 0; i < heads.size(); ++i)
        std::fprintf(to, "  %-*s  %s\n", int(width), heads[i].c_str(), option_table()[i].help);
}

namespace {

// Returns false (after printing why) on a bad command line.
bool parse(int argc, char** argv, BatchOptions& options) {
    // Every word from argv[0] on is parsed.
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const Option* option = nullptr;
        for (const Option& o : option_table())
            if (arg == o.name) option = &o;
        if (!option) {
            // A word that is not an option becomes the scene path, but only once and only if it
            // does not begin with "--".
            if (arg.substr(0, 2) == "--" || !options.scene_path.empty()) {
                std::fprintf(stderr, "gelvo3d: unknown option %s\n", argv[i]);
                return false;
            }
            options.scene_path = argv[i];
            continue;
        }
        // Makes sure argv holds all of the option's arguments: "--field 1 2" at i=0 with argc 3
        // needs 0+3 < 3 and so fails.
        if (i + option->arguments >= argc) {
            std::fprintf(stderr, "gelvo3d: %s needs %d argument(s)\n", option->name, option->arguments);
            return false;
        }
        if (std::string error = option->apply(options, argv + i + 1); !error.empty()) {
            std::fprintf(stderr, "gelvo3d: %s\n", error.c_str());
            return false;
        }
        // Skips the arguments that apply consumed.
        i += option->arguments;
    }
    return true;
}

// Loads, meshes and smooths; false when a step failed (already reported).
bool run_steps(BatchContext& context) {
    BatchOptions& options = context.options;
    Scene& scene = context.scene;
    // Without a scene there is nothing to do, and that counts as success.
    if (options.scene_path.empty()) return true;
    const LoadResult loaded = load_scene(scene, options.scene_path, LoadOrigin::Menu, context.reporter);
    // load_failed makes run_batch print only the error.
    if (loaded != LoadResult::Loaded) {
        context.load_failed = true;
        return false;
    }
    scene.mesh_resolution = options.resolution;
    scene.show_bounding_cube = options.bounding_cube ? 1 : 0;
    prepare_reach(scene);
    // Field values are taken before the object check, so they are reported even for a scene with
    // no objects.
    for (Vec3 p : options.field_points) context.field_values.push_back(evaluate_field(scene, p));
    // An empty scene is reported and ends the steps without meshing; whether that counts as a
    // failure depends on the message's icon in BatchReporter::show.
    if (scene.object_count == 0) {
        context.reporter.show(msg::kNoObjects);
        return true;
    }
    const int result = generate_mesh(scene);
    // Any result other than kMeshDone is reported as lack of memory, after the partial mesh is
    // freed.
    if (result != kMeshDone) {
        free_mesh(scene);
        context.reporter.show(msg::kNoMemoryMesh);
        return false;
    }
    // The first failed pass stops the remaining passes.
    for (int pass = 0; pass < options.smooth_passes; ++pass)
        if (!smooth_mesh(scene, context.reporter)) return false;
    // --obj and --export may both be given; the OBJ file is written first, and its failure skips
    // the export.
    if (!options.obj_path.empty()) {
        if (const Message* m = export_message(export_mesh(scene.mesh, ExportFormat::Obj, options.obj_path))) {
            context.reporter.show(*m);
            return false;
        }
    }
    if (!options.export_path.empty()) {
        const ExportFormatInfo* format = export_format_by_key(options.export_format);
        if (const Message* m = export_message(export_mesh(scene.mesh, format->format, options.export_path))) {
            context.reporter.show(*m);
            return false;
        }
    }
    return true;
}

// Reads a picture into a background slot, as the interface does, and writes
// it as PNG. The reader's message goes to stderr; false when it refused.
bool read_image(const BatchOptions& options, BatchReporter& reporter) {
    Scene scene;
    // A scratch Scene holds the picture in view 0's front slot, the same slot the interface fills.
    if (!load_background_image(scene, 0, kFront, options.read_image_path, reporter, nullptr)) return false;
    const BackgroundImageSlot& slot = scene.views[0].images[kFront];
    std::printf("picture: %u x %u\n", unsigned(slot.width), unsigned(slot.height));
    if (options.png_path.empty()) return true;
    // Rows are packed at three bytes per pixel, in blue-green-red order.
    std::string error = write_png(options.png_path, slot.width, slot.height, slot.pixels.data(), slot.width * 3,
                                  PixelLayout::Bgr);
    if (!error.empty()) std::fprintf(stderr, "gelvo3d: %s\n", error.c_str());
    return error.empty();
}

// The four panes as the window draws them, default cameras centred on the scene.
bool write_snapshot(const BatchContext& context) {
#ifdef GELVO_HAVE_UI
    const BatchOptions& o = context.options;
    std::string error = ui::write_snapshot(context.scene, o.snapshot_path,
                                           {o.snapshot_width, o.snapshot_height, o.snapshot_mesh});
    if (!error.empty()) std::fprintf(stderr, "gelvo3d: %s\n", error.c_str());
    return error.empty();
#else
    (void)context;
    std::fprintf(stderr, "gelvo3d: this build has no drawing; --snapshot is not available\n");
    return false;
#endif
}

}  // namespace

Answer BatchReporter::show(const Message& message) {
    std::fprintf(stderr, "%s: %s\n", message.caption, message.text);
    // Errors and warnings both count as failures, so a warning alone makes the exit code 2.
    if (message.icon == Icon::Error || message.icon == Icon::Warning) {
        failed = true;
        last_failure = message.text;
    }
    // Every question is answered Yes without asking.
    return message.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
}

int run_batch(int argc, char** argv) {
    BatchContext context;
    // --help or -h anywhere wins over every other word, even a bad one, because it is checked
    // before parsing.
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            print_usage(stdout);
            return 0;
        }
    if (!parse(argc, argv, context.options)) {
        print_usage(stderr);
        return 1;
    }
    // A picture can be read alone, exiting 0 when that worked, or together with a scene that is
    // then processed as well.
    if (!context.options.read_image_path.empty()) {
        if (!read_image(context.options, context.reporter)) return 2;
        if (context.options.scene_path.empty()) return 0;
    }
    if (context.options.scene_path.empty()) {
        std::fprintf(stderr, "gelvo3d: no scene file given\n");
        print_usage(stderr);
        return 1;
    }
    bool ok = run_steps(context);
    // The snapshot is drawn only when every step succeeded.
    if (ok && !context.options.snapshot_path.empty()) ok = write_snapshot(context);
    // Results are printed even after a failed step, but a failed load prints only its error.
    if (context.load_failed) print_load_failure(context);
    else if (context.options.json) print_json(context);
    else print_text(context);
    // 0 when the steps succeeded and nothing reported an error or warning, 2 otherwise; 1 is kept
    // for command-line errors.
    return ok && !context.reporter.failed ? 0 : 2;
}

}  // namespace gelvo
