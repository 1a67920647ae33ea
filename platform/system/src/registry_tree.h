// The registry in memory and its text form.
//
// Text form (one file):
//   gelvo-registry 1
//   [HKEY_CLASSES_ROOT\Gelvo_3D]
//   @="Gelvo 3D file"
//   "EditFlags"=hex:00,00,00,00
//   "Count"=dword:0000002a
//   "Other"=hex(7):41,00
// Key lines name the full path; bytes of names outside printable ASCII and
// the characters "%[]" are written %HH. Values follow their key; "@" is the
// default value. Blank lines and lines starting with ';' are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace platform::detail {

inline constexpr std::size_t max_key_name = 255;
inline constexpr std::size_t max_value_name = 16383;
inline constexpr std::size_t max_value_data = 1 << 20;
inline constexpr std::size_t max_key_depth = 512;
inline constexpr std::size_t max_key_path = 4096; // below the root
inline constexpr std::size_t max_registry_file = 64u << 20;

// ASCII lower case: the lookup form of a name.
std::string fold_name(std::string_view name);

struct RegNode {
    std::string name;
    std::vector<RegValue> values; // in the order first set
    std::map<std::string, std::unique_ptr<RegNode>> children; // by folded name

    RegNode* child(std::string_view name) const;
    RegNode& add_child(std::string_view name); // existing one when present
    RegValue* value(std::string_view name);
};

struct RegTree {
    std::array<RegNode, 4> roots;
    RegNode& root(RegRoot r) { return roots[static_cast<std::size_t>(r)]; }
};

const char* root_name(RegRoot root);

// Splits "a\b\c" into names, skipping empty ones. False when a name is too
// long, holds a NUL, or there are too many.
bool split_key_path(std::string_view path, std::vector<std::string>& names);

// Parses the text form; on failure `error` says which line and why.
bool parse_registry(std::string_view text, RegTree& tree, std::string& error);

std::string format_registry(const RegTree& tree);

} // namespace platform::detail
