// `meshpeek --snapshot OUT.png [--size WxH] [--frames N] FILE`: renders the
// view after N idle frames without a display, writes it as PNG and prints the
// window title.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "meshpeek/Drawobj.h"

namespace meshpeek {

struct SnapshotArgs {
    std::string out;
    int width = 400, height = 300;
    int frames = 0;
    std::string model;
};

// Parses the arguments after the program name; false with `error` set on a
// usage error.
bool parse_snapshot_args(const std::vector<std::string>& args, SnapshotArgs& out, std::string& error);

// Writes the image in its palette colours. Returns "" or the error text.
std::string write_image_png(const std::string& path, const Image& image);

// Runs the whole mode; returns the exit code (0 ok, 1 can't load or write,
// 2 usage, 10 out of memory). `file_title` names the model in the title.
int run_snapshot(const SnapshotArgs& args, const std::string& file_title, std::ostream& out,
                 std::ostream& err);

}  // namespace meshpeek
