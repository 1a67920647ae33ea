// The registry: keys under four roots, each key with a default value and
// named values of string, binary or 32-bit type.
//
// Storage: one text file, <desktop root>/registry.txt. Every call reads the
// file afresh (so other processes' changes are seen at once); every change
// re-reads it under an exclusive advisory lock, applies the change and
// replaces the file atomically, so concurrent writers lose nothing. A file
// that cannot be read is renamed aside ("registry.txt.damaged-..."), a
// system notice explains it (see notices.h) and a fresh registry starts.
//
// Names: key and value names are compared ignoring ASCII case and keep the
// case they were created with. Sub-key paths use '\' between names. Names
// and data are byte strings, stored as given (no code-page conversion).
// The empty value name is the key's default value.
//
// A fresh registry already holds the values the setup programs look up:
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell
// Folders "Programs" and, under HKEY_LOCAL_MACHINE,
// SOFTWARE\Microsoft\Windows\CurrentVersion "ProgramFilesDir", naming the
// special folders (folders.h).
//
// Handles (RegKey) are plain values: nothing to close. A handle names a key
// that existed when it was opened; if the key is deleted later, calls on it
// answer NotFound (and writes do not bring it back).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// Value types with their classic numbers.
enum class RegType : std::uint32_t { String = 1, Binary = 3, Dword = 4 };

enum class RegStatus {
    Ok,
    NotFound,      // key or value does not exist
    InvalidHandle, // default-constructed RegKey
    InvalidName,   // empty, too long (key 255, value 16383 bytes) or has a NUL
    TooLarge,      // value data over 1 MiB
    WrongType,     // query of a value that has another type
    HasSubkeys,    // reg_delete_key on a key that has sub-keys
    IoError,       // the registry file could not be written
};

// English text for a status, for logs and messages.
const char* reg_status_text(RegStatus status);

class RegKey {
public:
    RegKey() = default;                 // invalid handle
    explicit RegKey(RegRoot root) : m_valid(true), m_root(root) {}

    bool valid() const { return m_valid; }
    RegRoot root() const { return m_root; }
    // Names below the root joined by '\' ("" for the root itself), in the
    // case they were opened with.
    const std::string& path() const { return m_path; }
    // "HKEY_CLASSES_ROOT\Gelvo_3D"-style name for messages.
    std::string full_name() const;

private:
    friend class RegistryAccess;
    bool m_valid = false;
    RegRoot m_root = RegRoot::ClassesRoot;
    std::string m_path;
};

struct RegValue {
    std::string name;   // "" for the default value
    RegType type = RegType::String;
    std::vector<std::uint8_t> data;
};

// Opens an existing key below `parent`; an empty `sub_key` opens `parent`
// itself. NotFound when it does not exist.
RegStatus reg_open_key(const RegKey& parent, std::string_view sub_key, RegKey& out);

// Opens the key, creating it and any missing keys on its path. `created`
// (when given) tells whether the key itself was new.
RegStatus reg_create_key(const RegKey& parent, std::string_view sub_key, RegKey& out,
                         bool* created = nullptr);

// Reads a value of any type.
RegStatus reg_query_value(const RegKey& key, std::string_view name, RegValue& out);

// Reads a String value; the text ends at its first NUL byte (data written
// with a terminator reads back without it).
RegStatus reg_query_string(const RegKey& key, std::string_view name, std::string& out);

// Reads a Binary value.
RegStatus reg_query_binary(const RegKey& key, std::string_view name,
                           std::vector<std::uint8_t>& out);

// Reads a Dword value (little-endian, exactly 4 bytes).
RegStatus reg_query_dword(const RegKey& key, std::string_view name, std::uint32_t& out);

// Creates or replaces a value with raw data of the given type.
RegStatus reg_set_value(const RegKey& key, std::string_view name, RegType type,
                        std::span<const std::uint8_t> data);
RegStatus reg_set_string(const RegKey& key, std::string_view name, std::string_view text);
RegStatus reg_set_binary(const RegKey& key, std::string_view name,
                         std::span<const std::uint8_t> data);
RegStatus reg_set_dword(const RegKey& key, std::string_view name, std::uint32_t value);

RegStatus reg_delete_value(const RegKey& key, std::string_view name);

// Deletes a key that has no sub-keys (its values go with it); HasSubkeys
// otherwise. Root keys cannot be deleted (InvalidName).
RegStatus reg_delete_key(const RegKey& parent, std::string_view sub_key);

// Deletes a key with everything below it. An empty `sub_key` deletes the
// sub-keys and values of `parent` but keeps `parent` itself.
RegStatus reg_delete_tree(const RegKey& parent, std::string_view sub_key);

// Names of the direct sub-keys, sorted ignoring case.
RegStatus reg_enum_keys(const RegKey& key, std::vector<std::string>& names);

// The key's values in the order they were first set.
RegStatus reg_enum_values(const RegKey& key, std::vector<RegValue>& values);

// Path of the registry file (under the current desktop root).
std::string registry_file_path();

} // namespace platform
