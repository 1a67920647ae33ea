// Private-profile (ini) files: sections of "key=value" lines.
//
// File names: a bare name ("meshpeek.ini") lives in the Windows folder;
// anything with a separator is a path (either separator), relative to the
// current folder unless absolute. Sections and keys are found ignoring ASCII
// case; the first of duplicates wins. Values are byte strings exactly as
// stored (Windows-1252 texts stay Windows-1252; convert with text.h for
// display). Lines the reader does not understand are kept on rewrite.
// New files are written with CR LF line ends.
//
// Each change re-reads the file under an exclusive lock and replaces it
// atomically. A damaged file (NUL bytes, a line longer than 64 KiB, over
// 16 MiB) is renamed aside ("<name>.damaged-..."), a system notice says so
// (notices.h) and the call goes on as if the file did not exist.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The native path a profile file name resolves to (creates nothing).
std::string profile_path(std::string_view file);

// The value, trimmed of blanks and of one pair of matching quotes around
// it; `default_value` when the file, section or key is missing.
std::string get_profile_string(std::string_view file, std::string_view section,
                               std::string_view key, std::string_view default_value);

// Like get_profile_string but tells a missing key apart from an empty value.
std::optional<std::string> find_profile_string(std::string_view file, std::string_view section,
                                               std::string_view key);

// Sets the key (creating file and section as needed); std::nullopt deletes
// the key. Keys and sections may not hold '=', '[', ']' or line breaks, nor
// values line breaks. Returns false, with *error when given, on failure.
bool write_profile_string(std::string_view file, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value, std::string* error = nullptr);

// Deletes a whole section with its keys.
bool delete_profile_section(std::string_view file, std::string_view section,
                            std::string* error = nullptr);

// Section names in file order; key names of one section in file order.
std::vector<std::string> profile_sections(std::string_view file);
std::vector<std::string> profile_keys(std::string_view file, std::string_view section);

// Binary structures, stored as upper-case hex of the bytes followed by one
// checksum byte (the sum of the bytes modulo 256). Reading succeeds only
// when the stored length is exactly out.size() and the checksum matches;
// otherwise `out` is left untouched and false is returned.
bool write_profile_struct(std::string_view file, std::string_view section, std::string_view key,
                          std::span<const std::uint8_t> data, std::string* error = nullptr);
bool get_profile_struct(std::string_view file, std::string_view section, std::string_view key,
                        std::span<std::uint8_t> out);

} // namespace platform
