// An ini file as a list of lines.
#include "ini_document.h"

#include <strings.h>

namespace platform::detail {

// Sizes are compared first, so a prefix never matches: "Gelvo" against "gelvo3d" is false.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Only blanks and tabs are trimmed, not CR, which is why parse strips the CR itself; all-blank
// text gives an empty view.
std::string_view trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Blank lines and ';' lines stay Other; a '[' line with a ']' is a Section; otherwise the first
// '=' makes an Entry. A '[' line without ']', or a line without '=', stays Other. The text field
// always keeps the line unchanged.
IniLine make_line(std::string text) {
    IniLine line;
    line.text = std::move(text);
    std::string_view body = trim(line.text);
    if (body.empty() || body.front() == ';')
        return line;
    if (body.front() == '[') {
        std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            line.kind = IniLine::Kind::Section;
            // Only what lies between '[' and the first ']' counts, trimmed: "[ rename ] x" is
            // section "rename".
            line.name = trim(body.substr(1, close - 1));
        }
        return line;
    }
    std::size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        line.kind = IniLine::Kind::Entry;
        line.name = trim(body.substr(0, eq));
        // The value is everything after the first '=', so "a=b=c" gives key "a" and value "b=c".
        line.value = trim(body.substr(eq + 1));
    }
    return line;
}

bool IniDocument::parse(std::string_view text, IniDocument& doc, std::string& problem) {
    // doc is reset first, so the caller gets an empty document on every failure.
    doc = IniDocument();
    if (text.find('\0') != std::string_view::npos) {
        problem = "it holds NUL bytes";
        return false;
    }
    if (text.size() > max_ini_file) {
        problem = "it is larger than 16 MiB";
        return false;
    }
    // Only the first line decides the line end: a first '\n' with no CR before it switches the
    // document to LF, and text without any '\n' keeps CR LF.
    std::size_t newline = text.find('\n');
    if (newline != std::string_view::npos && (newline == 0 || text[newline - 1] != '\r'))
        doc.m_line_end = "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The piece after the last '\n' is a line too; text ending in '\n' adds no empty line,
        // because start then equals the size and the loop stops.
        std::string_view body = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!body.empty() && body.back() == '\r')
            body.remove_suffix(1);
        if (body.size() > max_ini_line) {
            // Lines are counted from 1 in the message.
            problem = "line " + std::to_string(doc.m_lines.size() + 1) + " is longer than 64 KiB";
            doc = IniDocument();
            return false;
        }
        doc.m_lines.push_back(make_line(std::string(body)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Every line gets a line end, the last one included, so a file that lacked a final newline gains
// one when it is rewritten.
std::string IniDocument::format() const {
    std::string out;
    for (const IniLine& line : m_lines) {
        out += line.text;
        out += m_line_end;
    }
    return out;
}

// Only blank lines, or no lines at all, count as empty; a single comment line keeps the document
// non-empty.
bool IniDocument::empty() const {
    for (const IniLine& line : m_lines)
        if (!trim(line.text).empty())
            return false;
    return true;
}

std::optional<std::size_t> IniDocument::find_section(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == IniLine::Kind::Section && same_name(m_lines[i].name, section))
            return i;
    return std::nullopt;
}

// Runs until the next header of any name or the end of the document; a second header of the same
// name begins a separate section.
std::size_t IniDocument::section_end(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != IniLine::Kind::Section)
        ++i;
    return i;
}

// Only the first section of that name is searched, and the first matching entry in it wins.
std::optional<std::size_t> IniDocument::find_entry(std::string_view section, std::string_view key) const {
    std::optional<std::size_t> header = find_section(section);
    if (!header)
        return std::nullopt;
    for (std::size_t i = *header + 1; i < section_end(*header); ++i)
        if (m_lines[i].kind == IniLine::Kind::Entry && same_name(m_lines[i].name, key))
            return i;
    return std::nullopt;
}

// After the section's last non-blank line, so blank separators stay below.
std::size_t IniDocument::insert_point(std::size_t header) const {
    // Example: lines "[a]", "x=1", "", "" and then "[b]" give section_end 4 for header 0; the loop
    // steps back to 2, so a new entry goes right after "x=1".
    std::size_t at = section_end(header);
    while (at > header + 1 && trim(m_lines[at - 1].text).empty())
        --at;
    return at;
}

std::size_t IniDocument::ensure_section(std::string_view section) {
    if (std::optional<std::size_t> header = find_section(section))
        return *header;
    // Trailing blank lines are dropped and exactly one blank line separates the new header from
    // the text above it; an empty document gets the header as its first line.
    while (!m_lines.empty() && trim(m_lines.back().text).empty())
        m_lines.pop_back();
    if (!m_lines.empty())
        m_lines.push_back(make_line(""));
    m_lines.push_back(make_line("[" + std::string(section) + "]"));
    return m_lines.size() - 1;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    if (std::optional<std::size_t> at = find_entry(section, key)) {
        // The stored spelling of the key stays.
        m_lines[*at] = make_line(m_lines[*at].name + "=" + std::string(value));
        return;
    }
    append(section, key, value);
}

void IniDocument::append(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t header = ensure_section(section);
    std::size_t at = insert_point(header);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   make_line(std::string(key) + "=" + std::string(value)));
}

bool IniDocument::remove_entry(std::string_view section, std::string_view key) {
    std::optional<std::size_t> at = find_entry(section, key);
    if (!at)
        return false;
    // Only the first matching entry is removed; a later duplicate stays and is then the one found.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool IniDocument::remove_section(std::string_view section) {
    std::optional<std::size_t> header = find_section(section);
    if (!header)
        return false;
    // Erases the header and every line up to the next header, blank and comment lines included;
    // later sections of the same name stay.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(section_end(*header)));
    return true;
}

} // namespace platform::detail
