// Private-profile (ini) strings and binary structures.
#include "platform/profile.h"

#include <algorithm>

#include "ini_file.h"
#include "quoted.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace platform {

using detail::IniChange;
using detail::IniDocument;
using detail::IniLine;

namespace {

// Both names must be non-blank after trimming and free of brackets and line breaks. Keys also may
// not hold '=' or begin with ';'.
bool names_ok(std::string_view section, std::string_view key) {
    auto clean = [](std::string_view s, const char* banned) {
        return !detail::trim(s).empty() && s.find_first_of(banned) == std::string_view::npos;
    };
    return clean(section, "[]\r\n") && clean(key, "=[]\r\n") && key.front() != ';';
}

bool fail(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

// Reads the document of a profile file, quietly empty on failure.
IniDocument read_profile(std::string_view file) {
    // Load errors are dropped (error is null), so to every reader below an unreadable file looks
    // empty. A damaged file is still put aside by load_ini.
    IniDocument doc;
    std::string path = profile_path(file);
    if (!path.empty())
        detail::load_ini(path, doc, nullptr);
    return doc;
}

std::string unquoted(std::string_view value) {
    // Strips one matching pair of outer quotes of either kind. "'a'" gives a, while "'a\"" or a
    // lone quote comes back unchanged.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool change_profile(std::string_view file, std::string* error,
                    const std::function<IniChange(IniDocument&)>& change) {
    std::string path = profile_path(file);
    if (path.empty())
        return fail(error, "No settings file name given.");
    return detail::change_ini(path, change, error);
}

} // namespace

std::string profile_path(std::string_view file) {
    // An empty result means there is no usable path, which change_profile turns into an error.
    if (file.empty())
        return "";
    // A bare name with no separator goes in the Windows special folder. Anything with a separator
    // is only normalised by native_path.
    if (file.find_first_of("/\\") == std::string_view::npos) {
        std::string windows = special_folder(SpecialFolder::Windows);
        return windows.empty() ? "" : windows + "/" + std::string(file);
    }
    return native_path(file);
}

std::optional<std::string> find_profile_string(std::string_view file, std::string_view section,
                                               std::string_view key) {
    // Absent file, section or key all give nullopt. A present but empty value gives an empty
    // string, so callers can tell the two apart.
    IniDocument doc = read_profile(file);
    std::optional<std::size_t> at = doc.find_entry(section, key);
    if (!at)
        return std::nullopt;
    return unquoted(doc.lines()[*at].value);
}

std::string get_profile_string(std::string_view file, std::string_view section, std::string_view key,
                               std::string_view default_value) {
    return find_profile_string(file, section, key).value_or(std::string(default_value));
}

bool write_profile_string(std::string_view file, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value, std::string* error) {
    // All checks run before any lock is taken or the file is read.
    if (!names_ok(section, key))
        return fail(error, "The section or key name is not valid in a settings file.");
    if (value && value->find_first_of("\r\n") != std::string_view::npos)
        return fail(error, "A settings value cannot hold a line break.");
    // The key, the '=' and the value together must fit in max_ini_line.
    if (value && value->size() > detail::max_ini_line - key.size() - 1)
        return fail(error, "The settings value is too long.");
    // The trimmed names, not the raw ones, are used for matching and writing.
    std::string s(detail::trim(section)), k(detail::trim(key));
    return change_profile(file, error, [&](IniDocument& doc) {
        // A missing value means remove the key. Only a removal that found something rewrites the
        // file.
        if (!value)
            return doc.remove_entry(s, k) ? IniChange::Write : IniChange::None;
        doc.set(s, k, *value);
        return IniChange::Write;
    });
}

// Still returns true when the section did not exist, because None counts as success.
bool delete_profile_section(std::string_view file, std::string_view section, std::string* error) {
    std::string s(detail::trim(section));
    return change_profile(file, error, [&](IniDocument& doc) {
        return doc.remove_section(s) ? IniChange::Write : IniChange::None;
    });
}

std::vector<std::string> profile_sections(std::string_view file) {
    std::vector<std::string> names;
    IniDocument doc = read_profile(file);
    // Section names in document order.
    for (const IniLine& line : doc.lines())
        if (line.kind == IniLine::Kind::Section)
            names.push_back(line.name);
    return names;
}

std::vector<std::string> profile_keys(std::string_view file, std::string_view section) {
    std::vector<std::string> names;
    IniDocument doc = read_profile(file);
    std::optional<std::size_t> header = doc.find_section(section);
    if (!header)
        return names;
    // Scans from just after the header up to section_end and keeps only entry lines.
    for (std::size_t i = *header + 1; i < doc.section_end(*header); ++i)
        if (doc.lines()[i].kind == IniLine::Kind::Entry)
            names.push_back(doc.lines()[i].name);
    return names;
}

// Each byte becomes two upper-case hex digits, followed by a checksum: the low 8 bits of the byte
// sum. {0x12, 0xF0} sums to 0x102 and is written as "12F002".
bool write_profile_struct(std::string_view file, std::string_view section, std::string_view key,
                          std::span<const std::uint8_t> data, std::string* error) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    unsigned sum = 0;
    for (std::uint8_t b : data) {
        text += digits[b >> 4];
        text += digits[b & 15];
        sum += b;
    }
    text += digits[(sum >> 4) & 15];
    text += digits[sum & 15];
    return write_profile_string(file, section, key, text, error);
}

bool get_profile_struct(std::string_view file, std::string_view section, std::string_view key,
                        std::span<std::uint8_t> out) {
    std::optional<std::string> text = find_profile_string(file, section, key);
    // The text needs exactly two digits per output byte plus two for the checksum, so a 2-byte out
    // needs 6 characters. On any mismatch out is left untouched.
    if (!text || text->size() != 2 * (out.size() + 1))
        return false;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text->size(); i += 2) {
        int hi = detail::hex_digit((*text)[i]), lo = detail::hex_digit((*text)[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        sum += bytes[i];
    // The low 8 bits of the sum over the data bytes must equal the trailing checksum byte.
    if ((sum & 0xFF) != bytes.back())
        return false;
    // Copies every byte except the last, which is the checksum.
    std::copy(bytes.begin(), bytes.end() - 1, out.begin());
    return true;
}

} // namespace platform
