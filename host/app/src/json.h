// A small JSON writer for qvhost's machine-readable output.
#pragma once

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace qvhost {

inline std::string json_str(const std::string& s) {
    std::string r = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') r += '\\', r += char(c);
        else if (c == '\n') r += "\\n";
        else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            r += b;
        } else r += char(c);
    }
    return r + "\"";
}

// NaN and infinities become null because JSON has no literal for them. %.9g keeps nine significant
// digits.
inline std::string json_num(double v) {
    if (!std::isfinite(v)) return "null";
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// Gives a quoted string: 255 becomes "0x000000FF".
inline std::string json_hex(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "\"0x%08X\"", v);
    return b;
}

// Builds {"k": v, ...} from raw JSON values.
class JsonObject {
public:
    // raw is inserted unchecked and must already be valid JSON. Keys keep the order they were
    // added in, and duplicates are not merged.
    JsonObject& add(const std::string& k, const std::string& raw) {
        m_parts.push_back(json_str(k) + ": " + raw);
        return *this;
    }
    JsonObject& str(const std::string& k, const std::string& v) { return add(k, json_str(v)); }
    JsonObject& num(const std::string& k, double v) { return add(k, json_num(v)); }
    std::string text() const {
        std::string r = "{";
        for (size_t i = 0; i < m_parts.size(); ++i) r += (i ? ", " : "") + m_parts[i];
        return r + "}";
    }

private:
    std::vector<std::string> m_parts;
};

inline std::string json_array(const std::vector<std::string>& raw) {
    std::string r = "[";
    for (size_t i = 0; i < raw.size(); ++i) r += (i ? ", " : "") + raw[i];
    return r + "]";
}

// The first element gets no separator, because at that point r holds only "[".
inline std::string json_numbers(std::initializer_list<double> values) {
    std::string r = "[";
    for (double v : values) {
        if (r.size() > 1) r += ", ";
        r += json_num(v);
    }
    r += "]";
    return r;
}

template <class P> std::string json_point(const P& p) { return json_numbers({p.x, p.y, p.z}); }

}  // namespace qvhost
