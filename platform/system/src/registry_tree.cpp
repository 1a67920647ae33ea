// The registry in memory, and parsing and writing its text form.
#include "registry_tree.h"

#include <cstdio>

#include "quoted.h"

namespace platform::detail {
namespace {

// Holds the registry as a tree of nodes and converts it to and from a line-based text form.
// parse_registry clears the tree, checks the header line, then feeds each later line to a Parser.
// Its key lines create the path of nodes and select the current node, and its value lines add or
// replace values on that node; any error clears the tree again. format_registry walks the four
// roots in array order and writes each node as a key line followed by its values, recursing
// through children in folded-name order. Lookups go through fold_name, so names match ignoring
// ASCII case while each keeps the spelling it was first given.
constexpr std::string_view header = "gelvo-registry 1";
constexpr const char* hex_digits = "0123456789abcdef";

// --- names in key lines -------------------------------------------------

void append_key_name(std::string& out, std::string_view name) {
    // Each control byte, non-ASCII byte, '%', bracket or backslash is written as %HH with
    // lower-case digits, so a backslash becomes %5c and can sit inside one name without being
    // taken as a path separator.
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || c == '%' || c == '[' || c == ']' || c == '\\') {
            out += '%';
            out += hex_digits[b >> 4];
            out += hex_digits[b & 15];
        } else {
            out += c;
        }
    }
}

bool decode_key_name(std::string_view text, std::string& out) {
    out.clear();
    // Reverses append_key_name. Raw brackets are refused because the writer always escapes them. A
    // '%' needs two hex digits after it, so "ab%4" fails because the escape is cut short.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (text[i] == '[' || text[i] == ']')
                return false;
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// --- value data -----------------------------------------------------------

void append_hex(std::string& out, const std::vector<std::uint8_t>& data) {
    // Bytes are written as comma-separated pairs, so {0x41, 0x00} becomes "41,00". Empty data
    // writes nothing, which parse_hex_bytes reads back as empty.
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i)
            out += ',';
        out += hex_digits[data[i] >> 4];
        out += hex_digits[data[i] & 15];
    }
}

void append_value(std::string& out, const RegValue& v) {
    // The empty name is the default value and is written as @. Other names go through quote, the
    // form value_line reads back with unquote.
    out += v.name.empty() ? std::string("@") : quote(v.name);
    out += '=';
    if (v.type == RegType::String) {
        out += quote(std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size()));
    } else if (v.type == RegType::Dword && v.data.size() == 4) {
        char text[16];
        // Little-endian: {0x2a,0,0,0} gives n = 42 and the text dword:0000002a. The top byte is
        // made unsigned before the shift by 24.
        std::uint32_t n = v.data[0] | v.data[1] << 8 | v.data[2] << 16 |
                          static_cast<std::uint32_t>(v.data[3]) << 24;
        std::snprintf(text, sizeof text, "dword:%08x", n);
        out += text;
    } else {
        // Binary uses hex:; every other type uses hex(N): with the type's number in decimal, which
        // parse_type_number reads back.
        out += v.type == RegType::Binary ? "hex:"
                                         : "hex(" + std::to_string(static_cast<std::uint32_t>(v.type)) + "):";
        append_hex(out, v.data);
    }
    out += '\n';
}

bool parse_hex_bytes(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.empty())
        return true;
    // Each byte takes two digits and, except the last, a comma, so i steps by 3. For "41,00" the
    // first pass stores 0x41 and finds the comma, and the second stores 0x00 and ends exactly at
    // the size. A trailing comma or a lone digit fails the bounds test, and data stops at
    // max_value_data bytes.
    for (std::size_t i = 0;; i += 3) {
        if (i + 2 > text.size())
            return false;
        int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0 || out.size() >= max_value_data)
            return false;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        if (i + 2 == text.size())
            return true;
        if (text[i + 2] != ',')
            return false;
    }
}

bool parse_type_number(std::string_view text, std::uint32_t& type) {
    // Ten digits at most keeps n far below the 64-bit limit while it accumulates. The later check
    // rejects anything over 32 bits, such as 4294967296.
    if (text.empty() || text.size() > 10)
        return false;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n > 0xFFFFFFFFu)
        return false;
    type = static_cast<std::uint32_t>(n);
    return true;
}

bool parse_data(std::string_view text, RegValue& v) {
    if (!text.empty() && text.front() == '"') {
        std::size_t pos = 0;
        std::string s;
        if (!unquote(text, pos, s) || pos != text.size() || s.size() > max_value_data)
            return false;
        v.type = RegType::String;
        v.data.assign(s.begin(), s.end());
        return true;
    }
    if (text.starts_with("dword:")) {
        // Exactly eight hex digits are required. They are read most significant first and stored
        // little-endian, the reverse of append_value.
        std::string_view digits = text.substr(6);
        if (digits.size() != 8)
            return false;
        std::uint32_t n = 0;
        for (char c : digits) {
            int d = hex_digit(c);
            if (d < 0)
                return false;
            n = n << 4 | static_cast<std::uint32_t>(d);
        }
        v.type = RegType::Dword;
        v.data = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                  static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
        return true;
    }
    if (text.starts_with("hex:")) {
        v.type = RegType::Binary;
        return parse_hex_bytes(text.substr(4), v.data);
    }
    if (text.starts_with("hex(")) {
        // The type number is whatever lies between "hex(" and the first "):". Any 32-bit number is
        // accepted and cast to RegType as it stands.
        std::size_t close = text.find("):");
        std::uint32_t type = 0;
        if (close == std::string_view::npos || !parse_type_number(text.substr(4, close - 4), type))
            return false;
        v.type = static_cast<RegType>(type);
        return parse_hex_bytes(text.substr(close + 2), v.data);
    }
    return false;
}

// --- lines ------------------------------------------------------------------

struct Parser {
    // current is the node of the latest key line and stays null until the first one. problem holds
    // the message of the last failure, for parse_registry to report.
    RegTree& tree;
    RegNode* current = nullptr;
    std::string problem;

    bool key_line(std::string_view line) {
        if (line.back() != ']')
            return fail("a key line must end with ']'");
        std::string_view inside = line.substr(1, line.size() - 2);
        // This is a cheap bound applied before decoding: each byte of a max_key_path path may take
        // three characters as %HH, with 32 more for the root name and separator.
        if (inside.size() > 3 * max_key_path + 32)
            return fail("key path too long");
        std::vector<std::string> names;
        std::size_t start = 0;
        for (;;) {
            std::size_t end = inside.find('\\', start);
            std::string name;
            // Splitting on raw backslashes happens before decoding, so an escaped %5c stays inside
            // one name. The decoded name is then refused if it holds a NUL or a backslash.
            if (!decode_key_name(inside.substr(start, end - start), name))
                return fail("bad character escape in a key name");
            if (name.empty() || name.size() > max_key_name ||
                name.find_first_of(std::string_view("\0\\", 2)) != std::string::npos)
                return fail("empty, too long or invalid key name");
            names.push_back(std::move(name));
            // names includes the root, so up to max_key_depth levels below it are allowed.
            if (names.size() > max_key_depth + 1)
                return fail("keys nested too deeply");
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        RegNode* node = nullptr;
        // names[0] is never empty, so an empty root_name result cannot match.
        for (std::size_t r = 0; r < tree.roots.size(); ++r)
            if (names[0] == root_name(static_cast<RegRoot>(r)))
                node = &tree.roots[r];
        if (!node)
            return fail("unknown root key \"" + names[0] + "\"");
        std::size_t path_length = 0;
        // This is the length below the root, measured the way split_key_path measures it (names
        // plus separators): [HKEY_CURRENT_USER, Software, Gelvo] gives 8 + 1 + 5 = 14.
        for (std::size_t i = 1; i < names.size(); ++i)
            path_length += names[i].size() + (i > 1);
        if (path_length > max_key_path)
            return fail("key path too long");
        // add_child returns existing nodes, so a repeated key line reselects the same node and its
        // later values merge into it.
        for (std::size_t i = 1; i < names.size(); ++i)
            node = &node->add_child(names[i]);
        current = node;
        return true;
    }

    bool value_line(std::string_view line) {
        if (!current)
            return fail("a value before any key");
        RegValue v;
        std::size_t pos = 0;
        // @ names the default value, whose name stays empty. A quoted name may not be empty, since
        // that would be the same value as @.
        if (line.front() == '@') {
            pos = 1;
        } else if (!unquote(line, pos, v.name)) {
            return fail("bad value name");
        } else if (v.name.empty() || v.name.size() > max_value_name ||
                   v.name.find('\0') != std::string::npos) {
            return fail("empty, too long or invalid value name");
        }
        if (pos >= line.size() || line[pos] != '=')
            return fail("'=' expected after the value name");
        if (!parse_data(line.substr(pos + 1), v))
            return fail("bad value data");
        // A name already present, ignoring case, is replaced in place. The value keeps its first
        // position but takes the new spelling and data.
        if (RegValue* old = current->value(v.name))
            *old = std::move(v);
        else
            current->values.push_back(std::move(v));
        return true;
    }

    bool line(std::string_view text) {
        // A trailing CR is dropped, so files with CRLF line ends parse the same.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() || text.front() == ';')
            return true;
        if (text.front() == '[')
            return key_line(text);
        if (text.front() == '@' || text.front() == '"')
            return value_line(text);
        return fail("line not understood");
    }

    bool fail(std::string why) {
        problem = std::move(why);
        return false;
    }
};

// path is one shared buffer: each child appends a backslash and its escaped name, recurses, then
// resizes back, so no path is copied per node. Every node gets a key line even when it has no
// values, so empty keys survive a round trip.
void format_node(std::string& out, const RegNode& node, std::string& path) {
    out += '[';
    out += path;
    out += "]\n";
    for (const RegValue& v : node.values)
        append_value(out, v);
    for (const auto& [folded, child] : node.children) {
        std::size_t keep = path.size();
        path += '\\';
        append_key_name(path, child->name);
        format_node(out, *child, path);
        path.resize(keep);
    }
}

} // namespace

// Only A-Z change and other bytes are kept, so the length never changes; RegNode::value relies on
// this.
std::string fold_name(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

RegNode* RegNode::child(std::string_view name) const {
    auto it = children.find(fold_name(name));
    return it == children.end() ? nullptr : it->second.get();
}

RegNode& RegNode::add_child(std::string_view name) {
    // operator[] inserts an empty slot for a new folded name. The stored name is set only on
    // creation, so a later add in different case keeps the first spelling.
    auto& slot = children[fold_name(name)];
    if (!slot) {
        slot = std::make_unique<RegNode>();
        slot->name = std::string(name);
    }
    return *slot;
}

RegValue* RegNode::value(std::string_view name) {
    std::string folded = fold_name(name);
    // Lengths are compared first as a cheap reject, which is valid because folding keeps length.
    // The search is a linear scan in the order the values were first set.
    for (RegValue& v : values)
        if (v.name.size() == name.size() && fold_name(v.name) == folded)
            return &v;
    return nullptr;
}

const char* root_name(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegRoot::Users: return "HKEY_USERS";
    }
    return "";
}

bool split_key_path(std::string_view path, std::vector<std::string>& names) {
    names.clear();
    if (path.size() > max_key_path)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view name = path.substr(start, end - start);
        if (!name.empty()) {
            // At most max_key_depth names are allowed. The overall length limit was checked on the
            // raw text up front.
            if (name.size() > max_key_name || name.find('\0') != std::string_view::npos ||
                names.size() >= max_key_depth)
                return false;
            names.emplace_back(name);
        }
        start = end + 1;
    }
    return true;
}

bool parse_registry(std::string_view text, RegTree& tree, std::string& error) {
    // The tree is cleared first and again on any failure, so callers never see a partial tree.
    // Empty text is a valid empty registry.
    tree = RegTree();
    if (text.empty())
        return true;
    std::size_t end = text.find('\n');
    std::string_view first = text.substr(0, end);
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    if (first != header) {
        error = "it does not start with \"" + std::string(header) + "\"";
        return false;
    }
    Parser parser{tree, nullptr, {}};
    std::size_t number = 1;
    while (end != std::string_view::npos) {
        std::size_t start = end + 1;
        end = text.find('\n', start);
        ++number;
        if (!parser.line(text.substr(start, end == std::string_view::npos ? end : end - start))) {
            error = "line " + std::to_string(number) + ": " + parser.problem;
            tree = RegTree();
            return false;
        }
    }
    return true;
}

std::string format_registry(const RegTree& tree) {
    // A root without values writes no key line of its own, only its children's. A root with values
    // gets a line named by root_name.
    std::string out(header);
    out += '\n';
    for (std::size_t r = 0; r < tree.roots.size(); ++r) {
        const RegNode& root = tree.roots[r];
        std::string path = root_name(static_cast<RegRoot>(r));
        if (root.values.empty()) {
            for (const auto& [folded, child] : root.children) {
                std::string child_path = path + '\\';
                append_key_name(child_path, child->name);
                format_node(out, *child, child_path);
            }
        } else {
            format_node(out, root, path);
        }
    }
    return out;
}

} // namespace platform::detail
