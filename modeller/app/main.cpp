// gelvo3d: `--batch ...` runs the batch mode; anything else opens the window.
#include <cstdio>
#include <cstring>

#include "batch.h"

#ifdef GELVO_HAVE_UI
#include "gelvo/ui/window_main.h"
#endif

int main(int argc, char** argv) {
    // "--batch" counts only as the first argument; the program name and the flag are dropped, so
    // run_batch sees just the options after it.
    if (argc > 1 && std::strcmp(argv[1], "--batch") == 0) return gelvo::run_batch(argc - 2, argv + 2);
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        gelvo::print_usage(stdout);
        return 0;
    }
#ifdef GELVO_HAVE_UI
    return run_window(argc, argv);
#else
    // Without a window program, every call except --batch and --help ends here with exit code 1.
    std::fprintf(stderr,
                 "gelvo3d: this build has no window program; use\n"
                 "  gelvo3d --batch SCENE.gvf [options]   (gelvo3d --batch --help lists them)\n");
    return 1;
#endif
}
