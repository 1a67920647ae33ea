// meshpeek: the window program, or --snapshot for scripts and tests.
#include <iostream>
#include <string>
#include <vector>

#include <platform/paths.h>

#include "meshpeek/Snapshot.h"

#ifdef MESHPEEK_HAS_WINDOW
#include "meshpeek/Generic.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--snapshot") {
        meshpeek::SnapshotArgs snap;
        std::string error;
        if (!meshpeek::parse_snapshot_args(args, snap, error)) {
            std::cerr << "meshpeek: " << error << "\n";
            return 2;
        }
        return meshpeek::run_snapshot(snap, platform::file_name_of(snap.model), std::cout, std::cerr);
    }
    // The rest is the command-line text, as one string.
    std::string text;
    for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
#ifdef MESHPEEK_HAS_WINDOW
    return meshpeek::run_window_program(text);
#else
    std::cerr << "meshpeek: this build has no window; use --snapshot\n";
    return 2;
#endif
}
