/*
 * Reads and writes Wavefront OBJ meshes. parse_obj walks the text line by line, splits each line
 * into whitespace tokens with next_token, and handles only "v" and "f" lines. Numbers go through
 * parse_float and corners through corner_index. The first error discards the whole mesh and
 * reports "line N: what". read_obj loads a file and passes its text to parse_obj; write_obj is the
 * reverse and emits 1-based indices.
 */
#include "tsx/obj.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace tshost {

namespace {

// Vertex and face counts are capped here so every index fits the int used by faces and the tsx
// calls.
constexpr std::size_t kMaxCount = std::size_t(std::numeric_limits<int>::max());

// Consumes the token from line and leaves the rest. An empty result means the line has no more
// tokens. '\r' counts as a separator, so CRLF files parse the same.
std::string_view next_token(std::string_view& line) {
    std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        line = {};
        return {};
    }
    std::size_t e = line.find_first_of(" \t\r", b);
    std::string_view tok = line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
    line = e == std::string_view::npos ? std::string_view{} : line.substr(e);
    return tok;
}

bool parse_float(std::string_view tok, float& out) {
    // strtof accepts forms from_chars may not (leading '+'); bound the copy.
    if (tok.empty() || tok.size() > 64)
        return false;
    std::string s(tok);
    char* end = nullptr;
    // The value is parsed as double and then range-checked. "1e39" is a finite double but larger
    // than any float, so it is refused instead of turning into infinity.
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = float(v);
    return true;
}

// The vertex part of a corner, resolved to a 0-based index; -1 when bad.
long corner_index(std::string_view tok, std::size_t vertex_count) {
    std::string_view head = tok.substr(0, tok.find('/'));
    long i = 0;
    auto [p, ec] = std::from_chars(head.data(), head.data() + head.size(), i);
    if (ec != std::errc{} || p != head.data() + head.size() || i == 0)
        return -1;
    long n = long(vertex_count);
    long idx = i > 0 ? i - 1 : n + i;
    return idx >= 0 && idx < n ? idx : -1;
}

std::string at_line(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

ObjResult parse_obj(std::string_view text) {
    ObjResult r;
    std::size_t line_no = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        // When there is no '\n', nl is npos and the rest of the text is the last line. Lines are
        // counted from 1.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        std::string_view kind = next_token(line);
        if (kind == "v") {
            CtsxVector3f v;
            if (!parse_float(next_token(line), v.x) || !parse_float(next_token(line), v.y) ||
                !parse_float(next_token(line), v.z))
                return {{}, at_line(line_no, "a vertex needs three finite numbers")};
            if (r.mesh.vxs.size() >= kMaxCount)
                return {{}, at_line(line_no, "too many vertices")};
            r.mesh.vxs.push_back(v);
        } else if (kind == "f") {
            std::vector<int> face;
            for (std::string_view tok = next_token(line); !tok.empty(); tok = next_token(line)) {
                long idx = corner_index(tok, r.mesh.vxs.size());
                if (idx < 0)
                    return {{}, at_line(line_no, "corner \"" + std::string(tok) + "\" names no vertex")};
                face.push_back(int(idx));
            }
            if (face.size() < 3)
                return {{}, at_line(line_no, "a face needs at least three corners")};
            if (r.mesh.faces.size() >= kMaxCount)
                return {{}, at_line(line_no, "too many faces")};
            r.mesh.faces.push_back(std::move(face));
        }
    }
    // A file with vertices but no faces comes back with its vertices and the error "no faces".
    if (r.mesh.faces.empty())
        r.error = "no faces";
    return r;
}

ObjResult read_obj(const std::string& path) {
    // Binary mode hands the bytes to parse_obj unchanged; '\r' is handled there.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {{}, "cannot open " + path};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return {{}, "cannot read " + path};
    ObjResult r = parse_obj(text.str());
    if (!r.error.empty())
        r.error = path + ": " + r.error;
    return r;
}

bool write_obj(const std::string& path, const PolyMesh& mesh) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // ok is chained so that after the first failed write nothing more is written. The file is
    // still closed.
    bool ok = std::fprintf(f, "# %zu vertices, %zu faces\n", mesh.vxs.size(), mesh.faces.size()) > 0;
    for (const auto& v : mesh.vxs)
        ok = ok && std::fprintf(f, "v %.9g %.9g %.9g\n", double(v.x), double(v.y), double(v.z)) > 0;
    for (const auto& face : mesh.faces) {
        ok = ok && std::fputc('f', f) != EOF;
        for (int c : face)
            ok = ok && std::fprintf(f, " %d", c + 1) > 0;
        ok = ok && std::fputc('\n', f) != EOF;
    }
    // fclose flushes buffered output, so a failure while flushing also makes the result false.
    return std::fclose(f) == 0 && ok;
}

} // namespace tshost
