/*
 * Runs the viewer without a window: parses the --snapshot command line, loads the model, builds
 * its edge list, advances the idle animation a given number of frames, renders one frame to a PNG
 * and prints the title the window would show. The exit code is 1 when the model can't be opened or
 * the PNG can't be written, 10 when loading or edge building fails, and 0 otherwise.
 */
#include "meshpeek/Snapshot.h"

#include <charconv>
#include <cstdio>

#include <gelvo/png_io.h>

#include "meshpeek/Readqvx.h"
#include "meshpeek/View.h"

namespace meshpeek {

namespace {

bool parse_int(const std::string& s, int& v) {
    const char* end = s.data() + s.size();
    // The whole string must be a number: "12" passes, "12a" stops early and "" gives an error
    // code.
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

bool parse_size(const std::string& s, int& w, int& h) {
    // Splits at the first 'x': "640x480" gives 640 and 480, while "640x" fails on the empty
    // height.
    const std::size_t x = s.find('x');
    return x != std::string::npos && parse_int(s.substr(0, x), w) && parse_int(s.substr(x + 1), h) &&
           w >= 1 && w <= 1600 && h >= 1 && h <= 1200;
}

}  // namespace

bool parse_snapshot_args(const std::vector<std::string>& args, SnapshotArgs& out, std::string& error) {
    std::size_t i = 0;
    if (args.size() < 2 || args[0] != "--snapshot") {
        error = "usage: meshpeek --snapshot OUT.png [--size WxH] [--frames N] FILE";
        return false;
    }
    out.out = args[1];
    // Options come in name and value pairs and end at the first argument not starting with "--"; a
    // repeated option keeps its last value.
    for (i = 2; i < args.size() && args[i].starts_with("--"); i += 2) {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        if (args[i] == "--size") {
            if (!parse_size(args[i + 1], out.width, out.height)) {
                error = "bad --size " + args[i + 1] + " (WxH, 1..1600 x 1..1200)";
                return false;
            }
        } else if (args[i] == "--frames") {
            if (!parse_int(args[i + 1], out.frames) || out.frames < 0) {
                error = "bad --frames " + args[i + 1];
                return false;
            }
        } else {
            error = "unknown option " + args[i];
            return false;
        }
    }
    // The rest is the model path, as the window program takes its command line.
    std::string text;
    // The remaining words are joined with single spaces, so a path spread over several arguments
    // is rebuilt before any quotes are stripped.
    for (; i < args.size(); ++i) text += (text.empty() ? "" : " ") + args[i];
    out.model = path_from_command_line(text);
    if (out.model.empty()) {
        error = "no model file given";
        return false;
    }
    return true;
}

std::string write_image_png(const std::string& path, const Image& image) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgb c = palette_colour(image.pixels[i]);
        rgb[i * 3] = c.r, rgb[i * 3 + 1] = c.g, rgb[i * 3 + 2] = c.b;
    }
    // Pixels hold palette indices; bottom_up tells the writer that row 0 of the buffer is the
    // bottom of the picture.
    return gelvo::write_png(path, image.width, image.height, rgb.data(), image.width * 3,
                            gelvo::PixelLayout::Rgb, /*bottom_up=*/true);
}

int run_snapshot(const SnapshotArgs& args, const std::string& file_title, std::ostream& out,
                 std::ostream& err) {
    Model model;
    const LoadResult loaded = load_model(args.model, model);
    if (loaded.status == LoadStatus::CantOpen) {
        err << loaded.text << "\n";
        return 1;
    }
    std::vector<Edge> edges;
    // build_edges gives 0 on success and otherwise a line number, which the message pairs with the
    // module name.
    const int failed_line = loaded.ok() ? build_edges(model, edges) : loaded.line;
    if (!loaded.ok() || failed_line) {
        err << "Err at line " << failed_line << " of file " << (loaded.ok() ? "Drawobj" : loaded.module) << "\n";
        return 10;
    }
    ViewState view = initial_view(kDefaultZ);
    // Marking the image ready lets idle_step drive the automatic wobble, so --frames N matches N
    // idle frames of the window.
    view.image_ready = true;
    for (int i = 0; i < args.frames; ++i) idle_step(view);
    Image image(args.width, args.height);
    std::vector<ProjectedPoint> points;
    render_frame(model, edges, view.cam, points, image.canvas());
    if (const std::string e = write_image_png(args.out, image); !e.empty()) {
        err << "can't write " << args.out << ": " << e << "\n";
        return 1;
    }
    out << window_title(file_title, model.face_count(), model.vertex_count()) << "\n";
    return 0;
}

}  // namespace meshpeek
