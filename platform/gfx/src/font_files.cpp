// Locates the DejaVu Sans faces: the usual Debian path first, then a search
// of the common font folders.
#include "font_files.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Lists the system-wide folders first, then the two per-user folders under HOME only when HOME is
// set. The search below follows this order, so a system copy of a face is found before a user
// copy.
std::vector<fs::path> font_roots() {
    std::vector<fs::path> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        roots.emplace_back(fs::path(home) / ".local/share/fonts");
        roots.emplace_back(fs::path(home) / ".fonts");
    }
    return roots;
}

// Walks root depth first and returns the full path of the first entry whose file name equals name
// exactly. A missing or unreadable root sets ec and gives "" instead of throwing, and folders that
// deny permission are skipped.
std::string search(const fs::path& root, const std::string& name) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // increment(ec) ends the walk on any iteration error rather than throwing.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name) return it->path().string();
    return {};
}

}  // namespace

std::string find_ui_font_file(FontWeight weight) {
    const std::string name = weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    fs::path usual = fs::path("/usr/share/fonts/truetype/dejavu") / name;
    std::error_code ec;
    // The error_code overload turns a missing Debian folder into a plain false, so the search
    // below still runs.
    if (fs::is_regular_file(usual, ec)) return usual.string();
    for (const auto& root : font_roots())
        if (std::string found = search(root, name); !found.empty()) return found;
    return {};
}

}  // namespace platform
