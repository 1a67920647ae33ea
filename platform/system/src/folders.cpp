// The desktop root and its special folders.
#include "platform/folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

// An unset variable and an empty one both read as "".
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $HOME comes first; the password database is used only when it is unset or empty.
std::string home_folder() {
    std::string home = env("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "";
}

// Names below the desktop root; Current is not below it, and special_folder handles it before this
// is reached.
const char* relative_name(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::Windows: return "Windows";
    case SpecialFolder::Temp: return "Windows/Temp";
    case SpecialFolder::ProgramFiles: return "Program Files";
    case SpecialFolder::Programs: return "Windows/Start Menu/Programs";
    case SpecialFolder::Current: break;
    }
    return "";
}

} // namespace

// The first usable source wins: $GELVO_DESKTOP_ROOT as given (it may be relative), then
// $XDG_DATA_HOME/gelvo-desktop only when that value is absolute, then the home folder's
// .local/share/gelvo-desktop; with none of them the result is "".
std::string desktop_root() {
    std::filesystem::path root;
    if (std::string chosen = env("GELVO_DESKTOP_ROOT"); !chosen.empty())
        root = chosen;
    else if (std::string data = env("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        root = std::filesystem::path(data) / "gelvo-desktop";
    else if (std::string home = home_folder(); !home.empty())
        root = std::filesystem::path(home) / ".local/share/gelvo-desktop";
    else
        return "";
    // If making the path absolute fails, the path as given is still normalised and returned.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(root, ec);
    return (ec ? root : absolute).lexically_normal().string();
}

std::string special_folder(SpecialFolder folder, std::string* error) {
    std::error_code ec;
    // Current is the process's current folder; it is only read, never created.
    if (folder == SpecialFolder::Current) {
        std::filesystem::path current = std::filesystem::current_path(ec);
        if (ec && error)
            *error = "Cannot read the current folder: " + ec.message();
        return ec ? "" : current.string();
    }
    std::string root = desktop_root();
    if (root.empty()) {
        if (error)
            *error = "No desktop folder: set GELVO_DESKTOP_ROOT or HOME.";
        return "";
    }
    std::filesystem::path path = std::filesystem::path(root) / relative_name(folder);
    // The folder and any missing parents are created on every call; a folder that already exists
    // is no error.
    std::filesystem::create_directories(path, ec);
    // The is_directory check catches a non-folder of that name even when the call itself reports
    // success; the message then blames a file in the way.
    if (ec || !std::filesystem::is_directory(path)) {
        if (error)
            *error = "Cannot create the folder " + path.string() + ": " +
                     (ec ? ec.message() : std::string("a file of that name is in the way"));
        return "";
    }
    std::string out = path.string();
    // A trailing '/' is dropped, but a bare "/" is kept.
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace platform
