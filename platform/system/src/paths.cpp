// Classic path texts to native paths.
#include "platform/paths.h"

namespace platform {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::size_t last_separator(std::string_view path) {
    return path.find_last_of("/\\");
}

} // namespace

// Both slash kinds become '/', runs of separators collapse to one, and a trailing one is dropped
// except for a bare "/". Only a leading '/' makes the result absolute: "\\x" gives "x", and
// "a\\\\b/" gives "a/b".
std::string native_path(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute)
        out += '/';
    for (char c : path) {
        if (is_separator(c)) {
            if (!out.empty() && out.back() != '/')
                out += '/';
        } else {
            out += c;
        }
    }
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// A leading '/' on tail is dropped so tail is appended under folder instead of replacing it. For
// example, join_path("a\\", "/b") gives "a/b".
std::string join_path(std::string_view folder, std::string_view tail) {
    std::string base = native_path(folder);
    std::string rest = native_path(tail);
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    if (base.empty())
        return rest;
    if (rest.empty())
        return base;
    if (base.back() != '/')
        base += '/';
    return base + rest;
}

// Works on the raw text, not on native_path. "a/" gives folder "a" and file name "", and "/x"
// gives an empty folder.
std::string folder_of(std::string_view path) {
    std::size_t at = last_separator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string file_name_of(std::string_view path) {
    std::size_t at = last_separator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

bool is_absolute_path(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

} // namespace platform
