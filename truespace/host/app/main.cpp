// tshost: loads a tsx plug-in, puts meshes into its scene and lets a user,
// a script or both drive the plug-in. See README.md beside this folder.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "commands.h"
#include "dialog_access.h"
#include "host_window.h"
#include "platform/headless.h"
#include "platform/queue.h"
#include "platform/ui.h"
#include "tsx/host.h"
#include "tsx/obj.h"

namespace {

// Collected from the command line. The mesh and placement words become the first script line,
// "load MESH words...".
struct Options {
    std::string plugin;
    tshost::Version version;
    bool headless = false;
    std::string script;
    std::vector<std::string> commands;
    std::string mesh;
    std::vector<std::string> placement; // words for "load"
    bool echo_fields = false;
    std::string write_on_exit;
};

constexpr const char* kUsage =
    "usage: tshost [--plugin FILE] [--host-version X.Y[.Z]] [--headless] [--script FILE]\n"
    "              [-e COMMAND]... [--scale S] [--rotate X Y Z] [--translate X Y Z]\n"
    "              [--echo-fields] [--write-on-exit FILE] [MESH.obj]\n";

// readlink does not add a terminator, so only n bytes are used. If it fails, argv0 is used
// instead. For "/opt/t/tshost" the result is "/opt/t/polytally.tsx". A path with no '/' gives
// find_last_of == npos, and npos + 1 wraps to 0, leaving just "polytally.tsx".
std::string default_plugin(const char* argv0) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self = n > 0 ? std::string(buf, std::size_t(n)) : std::string(argv0);
    return self.substr(0, self.find_last_of('/') + 1) + "polytally.tsx";
}

bool parse_version(const std::string& s, tshost::Version& v) {
    v = {0, 0, 0};
    // At least major and minor are required: "3.2" gives 3, 2, 0 and "3.2.1" gives all three,
    // while "3" fails.
    return std::sscanf(s.c_str(), "%d.%d.%d", &v.major, &v.minor, &v.subminor) >= 2;
}

bool parse_args(int argc, char** argv, Options& o) {
    o.plugin = default_plugin(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Checks that count more arguments follow. If they do not, the flag matches no branch and
        // ends in the final else as a usage error.
        auto value = [&](int count) {
            if (i + count >= argc)
                return false;
            return true;
        };
        if (a == "--plugin" && value(1)) {
            o.plugin = argv[++i];
        } else if (a == "--host-version" && value(1)) {
            if (!parse_version(argv[++i], o.version))
                return false;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script" && value(1)) {
            o.script = argv[++i];
        } else if (a == "-e" && value(1)) {
            o.commands.push_back(argv[++i]);
        } else if (a == "--scale" && value(1)) {
            o.placement.insert(o.placement.end(), {"scale", argv[i + 1]});
            i += 1;
        } else if ((a == "--rotate" || a == "--translate") && value(3)) {
            // The flag minus its leading "--" becomes the keyword, so "--rotate 0 90 0" adds
            // "rotate 0 90 0" to the load line.
            o.placement.insert(o.placement.end(), {a.substr(2), argv[i + 1], argv[i + 2], argv[i + 3]});
            i += 3;
        } else if (a == "--echo-fields") {
            o.echo_fields = true;
        } else if (a == "--write-on-exit" && value(1)) {
            o.write_on_exit = argv[++i];
        } else if (!a.empty() && a[0] != '-' && o.mesh.empty()) {
            o.mesh = a;
        } else {
            return false;
        }
    }
    return true;
}

// Headless boxes are answered by closing them; they are printed instead.
void print_new_boxes(std::ostream& out, std::size_t& seen) {
    const auto& boxes = platform::headless::Script::get().boxes();
    for (; seen < boxes.size(); ++seen)
        out << "box: " << boxes[seen].caption << ": " << boxes[seen].text << "\n";
}

// Order: the load line, then the script's lines, then every -e command. "--script -" reads
// standard input. An unreadable script clears ok, but the other lines are still returned; main
// then runs none of them.
std::vector<std::string> all_commands(const Options& o, bool& ok) {
    std::vector<std::string> lines;
    ok = true;
    if (!o.mesh.empty()) {
        std::string load = "load " + o.mesh;
        for (const auto& w : o.placement)
            load += " " + w;
        lines.push_back(load);
    }
    if (!o.script.empty()) {
        std::ifstream in(o.script == "-" ? "/dev/stdin" : o.script);
        if (!in) {
            std::cerr << "tshost: cannot read " << o.script << "\n";
            ok = false;
        }
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    lines.insert(lines.end(), o.commands.begin(), o.commands.end());
    return lines;
}

// Window mode: the loop, printing the dialog's fields when they change.
int run_loop(bool echo) {
    std::string last;
    platform::Message m;
    for (;;) {
        // Fields are compared only when the queue is empty, so output reflects settled state. last
        // is updated even to an empty string, so a dialog that is reopened prints its fields
        // again.
        if (echo && !platform::has_pending()) {
            std::string now;
            for (const auto& [label, value] : tshost::dialog_fields(tshost::find_dialog("polytally")))
                now += label + ": " + value + "; ";
            if (now != last && !now.empty())
                std::cout << "fields: " << now << std::endl;
            last = now;
        }
        // get reports false for the quit message, whose id is the code given to post_quit. That
        // becomes tshost's exit status.
        if (!platform::get(m))
            return m.id;
        platform::translate(m);
        platform::dispatch(m);
    }
}

bool write_selection(const std::string& path) {
    tsxGNODE* sel = tsxGetCurrentSelection();
    // Only a selected polyhedron is written, with its vertices moved to world space by world_mesh.
    if (!sel || tsxSobjGetType(sel) != tsxSOBJTYPE_POLYHEDRON || !tshost::write_obj(path, tshost::world_mesh(sel))) {
        std::cerr << "tshost: cannot write the selected mesh to " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

// Exit codes: 2 for bad arguments, 4 when the platform or the window cannot start, 3 when the
// plug-in does not load, 1 when a command or the final write fails, otherwise the message loop's
// code.
int main(int argc, char** argv) {
    Options o;
    if (!parse_args(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    if (o.headless)
        setenv("GELVO_PLATFORM", "headless", 1);
    if (!platform::init("tshost")) {
        std::cerr << "tshost: use --headless for scripts\n";
        return 4;
    }
    const bool headless = platform::backend() == platform::BackendKind::Headless;
    auto& script = platform::headless::Script::get();
    // Unexpected message boxes are not reported as errors, because print_new_boxes prints them as
    // "box:" lines. rfind with position 0 is a prefix test.
    if (headless)
        script.set_failure_handler([](const std::string& what) {
            if (what.rfind("unexpected message box", 0) != 0)
                std::cerr << "tshost: " << what << "\n";
        });
    tshost::set_version(o.version);

    std::size_t boxes_seen = 0;
    tshost::LoadedPlugin plugin;
    if (!plugin.load(o.plugin, 1)) {
        if (headless)
            print_new_boxes(std::cout, boxes_seen);
        std::cerr << "tshost: " << plugin.error() << "\n";
        return 3;
    }
    bool ok = true;
    std::vector<std::string> lines = all_commands(o, ok);
    // The window is opened before any command runs, so commands that open dialogs or redraw find
    // it in place.
    if (!headless && !tshost::open_host_window(plugin)) {
        std::cerr << "tshost: cannot open the window\n";
        return 4;
    }
    tshost::CommandContext ctx{&plugin, &std::cout, headless};
    // Execution stops at the first failing line. Boxes are printed after every line, including the
    // failing one, so their output is interleaved with the command's output.
    for (std::size_t i = 0; i < lines.size() && ok; ++i) {
        std::string error;
        ok = tshost::run_command(ctx, lines[i], error);
        if (headless)
            print_new_boxes(std::cout, boxes_seen);
        if (!ok)
            std::cerr << "tshost: " << lines[i] << ": " << error << "\n";
    }
    int code = ok ? 0 : 1;
    // The interactive loop runs only when every command succeeded. The label is refreshed first
    // because the commands may have changed the selection.
    if (ok && !headless) {
        tshost::refresh_host_window();
        code = run_loop(o.echo_fields);
    }
    // The plug-in is deactivated before the selection is written and the platform is shut down, so
    // it is still loaded while it cleans up.
    plugin.deactivate();
    if (!o.write_on_exit.empty() && !write_selection(o.write_on_exit))
        code = 1;
    std::cout.flush();
    platform::shutdown();
    return code;
}
