/*
 * Loads plug-in shared libraries with dlopen and checks their four exports. It rejects a library
 * whose version generation differs from the host's, then collects its class descriptors and
 * registers them in the ClassDirectory. load_plugins scans a folder, sorts the matching file names
 * and loads each one. load_library remembers each successful path for the whole process. Every
 * failure becomes a message in the LoadReport, never an exception.
 */
#include "plugin_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "qvsdk/version.h"

namespace qvhost {
namespace {

using DescriptionFn = const char* (*)();
using NumberFn = int (*)();
using ClassDescFn = ClassDesc* (*)(int);
using VersionFn = ULONG (*)();

// Any class count above this is rejected as bad.
constexpr int kMaxClasses = 1000;

std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Calls a plug-in entry, turning an escaping exception into fallback.
template <class F, class R> R call(F&& f, R fallback) {
    try {
        return f();
    } catch (...) {
        return fallback;
    }
}

}  // namespace

// The comparison is case-sensitive, so ".DLO" does not match.
bool is_plugin_file(const std::string& path) {
    static const char* const exts[] = {".dlo", ".dlm", ".dlc", ".dlt", ".flt", ".dlu", ".dli"};
    const std::string ext = std::filesystem::path(path).extension().string();
    return std::any_of(std::begin(exts), std::end(exts), [&](const char* e) { return ext == e; });
}

bool load_library(const std::string& path, LoadReport& report) {
    // A library loads once per process; later calls report the same record.
    static std::map<std::string, LoadedLibrary> loaded;
    // A path already loaded is not opened again; its stored record is appended to this report.
    if (auto it = loaded.find(path); it != loaded.end()) {
        report.libraries.push_back(it->second);
        return true;
    }
    const std::string name = file_name(path);
    // RTLD_NOW resolves every symbol at open time, so a missing dependency fails here rather than
    // at a later call. RTLD_LOCAL keeps each library's symbols apart from the other libraries.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* err = dlerror();
        report.messages.push_back(name + ": cannot load (" + (err ? err : "unknown error") + "); skipped");
        return false;
    }
    // Closes the handle, because nothing from the library has been registered yet.
    auto skip = [&](const std::string& why) {
        report.messages.push_back(name + ": " + why + "; skipped");
        dlclose(h);
        return false;
    };
    auto desc_fn = reinterpret_cast<DescriptionFn>(dlsym(h, "LibDescription"));
    auto num_fn = reinterpret_cast<NumberFn>(dlsym(h, "LibNumberClasses"));
    auto class_fn = reinterpret_cast<ClassDescFn>(dlsym(h, "LibClassDesc"));
    auto ver_fn = reinterpret_cast<VersionFn>(dlsym(h, "LibVersion"));
    if (!desc_fn) return skip("missing export LibDescription");
    if (!num_fn) return skip("missing export LibNumberClasses");
    if (!class_fn) return skip("missing export LibClassDesc");
    if (!ver_fn) return skip("missing export LibVersion");

    LoadedLibrary lib;
    lib.path = path;
    lib.version = call(ver_fn, ULONG(0));
    // Only the generation part of the version is compared. A LibVersion that throws gives 0, and
    // that value is compared the same way.
    if (qv_version_generation(lib.version) != qv_version_generation(VERSION_QVSUITE)) {
        char b[64];
        std::snprintf(b, sizeof b, "unsupported version 0x%08X", unsigned(lib.version));
        return skip(b);
    }
    // If LibNumberClasses throws, the result is -1, which the range check below rejects.
    const int n = call(num_fn, -1);
    if (n < 0 || n > kMaxClasses) return skip("bad class count " + std::to_string(n));
    const char* d = call(desc_fn, static_cast<const char*>(nullptr));
    lib.description = d ? d : "";
    // One null descriptor rejects the whole library, and this happens before any of its classes
    // are registered.
    for (int i = 0; i < n; ++i) {
        ClassDesc* cd = call([&] { return class_fn(i); }, static_cast<ClassDesc*>(nullptr));
        if (!cd) return skip("null descriptor for class " + std::to_string(i));
        lib.classes.push_back({i, cd});
    }
    // Registered only once the whole library checked out.
    for (const LoadedClass& c : lib.classes)
        if (!ClassDirectory::instance().add(c.desc, path))
            report.messages.push_back(name + ": class " + std::to_string(c.index) + " (" + c.desc->ClassName() +
                                      ") has the ids of a class already loaded; not registered");
    // Only libraries that pass every check are remembered, so a failed path is tried again on the
    // next call.
    loaded[path] = lib;
    report.libraries.push_back(std::move(lib));
    return true;
}

LoadReport load_plugins(const std::string& dir) {
    LoadReport report;
    std::error_code ec;
    std::vector<std::string> files;
    // With an error code instead of an exception, an unreadable folder yields no files and a
    // single message.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && is_plugin_file(e.path().string())) files.push_back(e.path().string());
    if (ec) report.messages.push_back(dir + ": cannot read the plug-in folder (" + ec.message() + ")");
    // Sorting makes the load order independent of directory order. It therefore also decides which
    // library's class is the first with given ids; later duplicates are reported and left
    // unregistered.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) load_library(f, report);
    return report;
}

std::string default_plugin_dir() {
    // An empty QVHOST_PLUGINS is treated as unset.
    if (const char* env = std::getenv("QVHOST_PLUGINS"); env && *env) return env;
    return QV_DEFAULT_PLUGIN_DIR;
}

}  // namespace qvhost
