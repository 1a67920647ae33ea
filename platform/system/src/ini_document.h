// An ini file as a list of lines, so that a change touches only the lines
// it must and keeps comments, odd lines and foreign entries as they were.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

inline constexpr std::size_t max_ini_file = 16u << 20;
inline constexpr std::size_t max_ini_line = 64u << 10;

struct IniLine {
    enum class Kind { Other, Section, Entry };
    Kind kind = Kind::Other;
    std::string text;  // the line as stored, without its line end
    std::string name;  // section name or key, trimmed
    std::string value; // entry value, trimmed (quotes kept)
};

class IniDocument {
public:
    // False (with the reason) for text that is not an ini file: NUL bytes,
    // over-long lines.
    static bool parse(std::string_view text, IniDocument& doc, std::string& problem);
    std::string format() const;
    bool empty() const;

    // Index of the first section header of that name.
    std::optional<std::size_t> find_section(std::string_view section) const;
    // One past the last line of the section that starts at `header`.
    std::size_t section_end(std::size_t header) const;
    std::optional<std::size_t> find_entry(std::string_view section, std::string_view key) const;

    // Replaces the first entry of the key or appends one to the section
    // (creating the section at the end).
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Always appends a new entry, even when the key exists (lists such as
    // the pending deletions hold many entries of one key).
    void append(std::string_view section, std::string_view key, std::string_view value);
    bool remove_entry(std::string_view section, std::string_view key);
    bool remove_section(std::string_view section);

    std::vector<IniLine>& lines() { return m_lines; }
    const std::vector<IniLine>& lines() const { return m_lines; }

private:
    std::size_t insert_point(std::size_t header) const;
    std::size_t ensure_section(std::string_view section);

    std::vector<IniLine> m_lines;
    const char* m_line_end = "\r\n";
};

// Names compare ignoring ASCII case.
bool same_name(std::string_view a, std::string_view b);
std::string_view trim(std::string_view text);
IniLine make_line(std::string text);

} // namespace platform::detail
